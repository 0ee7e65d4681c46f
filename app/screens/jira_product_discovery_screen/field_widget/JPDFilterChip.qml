import QtQuick
import Orvane

// A chip of the board's header row: accent when primary, the selected or
// unselected ground otherwise; a count badge, or a down arrow for a chip that
// opens a list and has no count; half opacity when disabled (it still taps).
Item {
    id: chip
    objectName: "jpdFilterChip"
    property string label
    property bool selected: false
    property bool arrow: false
    property bool primary: false
    property bool disabled: false
    property var maxLabelWidth: undefined
    property int count: 0
    property string icon: ""
    signal tapped()

    readonly property color labelColor: primary ? "white" : (selected ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.GrayText))
    readonly property bool showsArrow: arrow && count === 0
    opacity: disabled ? 0.5 : 1
    implicitWidth: box.width + 8
    implicitHeight: box.height

    Rectangle {
        id: shadow
        x: box.x + 1
        y: box.y + 2
        width: box.width
        height: box.height
        radius: box.radius
        color: "#22000000"
    }
    Rectangle {
        TabStop.onActivated: chip.tapped()
        id: box
        objectName: "jpdFilterChipBox"
        x: AppBlocValues.isRightToLeft ? 8 : 0
        width: content.implicitWidth + 16
        height: content.implicitHeight + (chip.arrow ? 16 : 22)
        radius: 8
        color: chip.primary ? Theme.color(ColorKey.AccentColor)
                            : (chip.selected ? Theme.color(ColorKey.SelectedChip) : Theme.color(ColorKey.UnselectedChip))
        Row {
            id: content
            anchors.centerIn: parent
            Text {
                textFormat: Text.PlainText
                objectName: "jpdFilterChipLabel"
                visible: chip.label !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                width: chip.maxLabelWidth !== undefined && chip.maxLabelWidth !== null
                       ? Math.min(implicitWidth, chip.maxLabelWidth) : implicitWidth
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: "Montserrat"
                font.weight: 600
                font.pixelSize: 14
                color: chip.labelColor
            }
            Text {
                textFormat: Text.PlainText
                objectName: "jpdFilterChipIcon"
                visible: chip.icon !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: chip.icon
                font.family: "Material Icons"
                font.pixelSize: 18
                color: chip.labelColor
            }
            Item { width: chip.count !== 0 || chip.arrow ? 5 : 0; height: 1 }
            Text {
                objectName: "jpdFilterChipArrow"
                visible: chip.showsArrow
                anchors.verticalCenter: parent.verticalCenter
                text: "keyboard_arrow_down"
                font.family: "Material Icons"
                font.pixelSize: 18
                color: chip.selected ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.GrayText)
            }
            Rectangle {
                objectName: "jpdFilterChipBadge"
                visible: chip.count !== 0
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                radius: 8
                color: "white"
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: chip.count
                    font.family: "Montserrat"
                    font.pixelSize: 10
                    font.weight: 500
                    color: Theme.color(ColorKey.AccentColor)
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: chip.tapped()
        }
    }
}
