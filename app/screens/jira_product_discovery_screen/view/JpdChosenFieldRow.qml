import QtQuick
import QtQuick.Controls
import Orvane

// A chosen field (group-by, sorter or filter): a 50-high underlined row with
// the field's icon and name and the buttons at its end.
Item {
    TabStop.onActivated: chosen.tapped()
    id: chosen
    property var row: ({})
    default property alias buttons: actions.data
    signal tapped()
    width: parent ? parent.width : 200
    height: 50
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.color(ColorKey.LightGrayText) }
    TapHandler { onTapped: chosen.tapped() }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        spacing: 10
        JpdFieldIconView { anchors.verticalCenter: parent.verticalCenter; icon: chosen.row.icon || ({kind: "none"}) }
        Text {
            textFormat: Text.PlainText
            width: chosen.width - actions.width - 40
            anchors.verticalCenter: parent.verticalCenter
            text: chosen.row.name || ""
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: "Montserrat"
            font.pixelSize: 14
            font.weight: 700
            color: Theme.color(ColorKey.GrayText)
        }
    }
    Row {
        id: actions
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }
}
