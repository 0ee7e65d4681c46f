import QtQuick
import Orvane

// A filter chip of the objects list: the label and a down arrow, in the
// accent colour on the selected-chip ground while a filter is applied.
Item {
    id: chip
    property string label
    property bool selected: false
    signal tapped()

    implicitWidth: body.width + 8
    implicitHeight: 36

    Rectangle {
        TabStop.onActivated: chip.tapped()
        id: body
        objectName: "chipBody"
        width: content.implicitWidth + 24
        height: 34
        anchors.verticalCenter: parent.verticalCenter
        radius: 17
        color: Theme.color(chip.selected ? ColorKey.SelectedChip : ColorKey.UnselectedChip)
        border.color: Qt.rgba(0, 0, 0, 0.08)
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 4
            Text {
                textFormat: Text.PlainText
                objectName: "chipLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color(chip.selected ? ColorKey.AccentColor : ColorKey.LightGrayText)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "keyboard_arrow_down"
                font.family: "Material Icons"
                font.pixelSize: 18
                color: Theme.color(chip.selected ? ColorKey.AccentColor : ColorKey.LightGrayText)
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: chip.tapped()
        }
    }
}
