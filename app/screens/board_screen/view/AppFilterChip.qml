import QtQuick
import Orvane

// One quick filter of the board as a raised chip; a tap flips it and applies
// the board's selection.
Rectangle {
    TabStop.onActivated: chip.tapped()
    id: chip
    objectName: "filterChip_" + filterId

    property var filterId
    property string label
    property bool isSelected: false
    signal tapped()

    height: 32
    width: chipText.implicitWidth + 24
    radius: 16
    color: isSelected ? Theme.color(ColorKey.SelectedChip) : Theme.color(ColorKey.UnselectedChip)

    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: parent.radius
        color: "#26000000"
    }
    Text {
        textFormat: Text.PlainText
        id: chipText
        anchors.centerIn: parent
        text: chip.label
        font.family: Theme.fontFamily
        font.pixelSize: 10
        color: chip.isSelected ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.ActionsGray)
    }
    TapHandler {
        objectName: "filterChipTap"
        onTapped: chip.tapped()
    }
}
