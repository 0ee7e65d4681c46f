import QtQuick
import Orvane

// One row of a board card's actions sheet: an accent icon and label.
Item {
    TabStop.onActivated: row.activated()
    id: row
    property string glyph: ""
    property string text: ""
    signal activated()
    width: parent ? parent.width : 300
    height: visible ? 36 : 0

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Text {
            textFormat: Text.PlainText
            text: row.glyph
            font.pixelSize: 24
            color: Theme.color(ColorKey.AccentColor)
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: row.text
            font.pixelSize: 18
            font.weight: Font.Medium
            color: Theme.color(ColorKey.AccentColor)
        }
    }
    MouseArea { anchors.fill: parent; onClicked: row.activated() }
}
