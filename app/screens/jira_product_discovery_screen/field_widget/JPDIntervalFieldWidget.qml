import QtQuick
import Orvane

// The period of an interval field as one short text ("Jan-Mar, 2027"); a tap
// opens the dialog that picks a day, a month or a quarter.
JpdFieldRow {
    id: row
    objectName: "jpdIntervalField"
    readonly property string displayText: JpdIntervalField.displayText(cell.value)
    Item {
        TabStop.onActivated: if (row.controller) JpdIntervalField.open(row.controller.bloc, row.cell.ideaKey, row.cell.fieldKey)
        width: row.valueWidth > 0 ? row.valueWidth : Math.max(text.implicitWidth, 16) + 16
        height: 35
        JpdText {
            id: text
            objectName: "jpdIntervalFieldText"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            verticalAlignment: Text.AlignVCenter
            text: row.displayText
            fallbackSize: 14
        }
        MouseArea {
            anchors.fill: parent
            onClicked: if (row.controller) JpdIntervalField.open(row.controller.bloc, row.cell.ideaKey, row.cell.fieldKey)
        }
    }
}
