import QtQuick
import Orvane

// A field row of the filter, sort and group-by sheets: the field's icon and
// name; a tap anywhere on it calls `tapped`.
Item {
    TabStop.onActivated: tile.tapped()
    id: tile
    property var row: ({})
    property real iconBox: 30
    signal tapped()
    width: parent ? parent.width : 200
    height: 40
    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: AppBlocValues.isRightToLeft ? 0 : 0
        spacing: 5
        Item {
            width: tile.iconBox
            height: 24
            JpdFieldIconView { anchors.centerIn: parent; icon: tile.row.icon || ({kind: "none"}) }
        }
        Text {
            textFormat: Text.PlainText
            width: tile.width - tile.iconBox - 10
            anchors.verticalCenter: parent.verticalCenter
            text: tile.row.name || ""
            elide: Text.ElideRight
            font.family: "Montserrat"
            font.pixelSize: 14
            color: Theme.color(ColorKey.GrayText)
        }
    }
    TapHandler { onTapped: tile.tapped() }
}
