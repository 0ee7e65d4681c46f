import QtQuick
import Orvane

// The text in the rest of the row (kept 8 in from every side while empty); a tap edits.
JpdFieldRow {
    id: row
    objectName: "jpdTextField"
    readonly property string value: cell.text || ""
    Item {
        TabStop.onActivated: row.editTap()
        width: row.valueWidth > 0 ? row.valueWidth : Math.max(text.implicitWidth, 16) + (row.value === "" ? 16 : 0)
        height: 35
        JpdText {
            id: text
            objectName: "jpdTextFieldText"
            anchors.fill: parent
            anchors.margins: row.value === "" ? 8 : 0
            text: row.value
            horizontalAlignment: AppBlocValues.isRightToLeft ? Text.AlignRight : Text.AlignLeft
        }
        MouseArea { anchors.fill: parent; onClicked: row.editTap() }
    }
}
