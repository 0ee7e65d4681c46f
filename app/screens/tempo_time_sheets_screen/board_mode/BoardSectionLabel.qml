import QtQuick
import Orvane

// A section title between two thin rules: "WORKLOGS" or "PLANS".
Item {
    id: label
    property string text: ""
    property bool accent: false
    property bool wide: false
    height: title.implicitHeight + 4

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: title.left
        height: 1
        color: Theme.color(ColorKey.ShadowGrey)
    }
    Text {
        textFormat: Text.PlainText
        id: title
        anchors.centerIn: parent
        text: "      " + label.text.toUpperCase() + "      "
        font.pixelSize: label.accent && label.wide ? 16 : 14
        font.bold: label.accent
        color: label.accent ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.GrayText)
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: title.right
        anchors.right: parent.right
        height: 1
        color: Theme.color(ColorKey.ShadowGrey)
    }
}
