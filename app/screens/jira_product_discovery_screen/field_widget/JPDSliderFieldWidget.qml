import QtQuick
import Orvane

// The slider's whole number in an area 130 wide; a tap edits.
JpdFieldRow {
    id: row
    objectName: "jpdSliderField"
    Item {
        objectName: "jpdSliderValue"
        TabStop.onActivated: row.editTap()
        width: row.valueWidth > 0 ? Math.min(130, row.valueWidth) : 130
        height: 35
        JpdText {
            objectName: "jpdSliderText"
            anchors.fill: parent
            text: row.cell.text || "0"
        }
        MouseArea { anchors.fill: parent; onClicked: row.editTap() }
    }
}
