import QtQuick
import Orvane

// One choice of the greeting: a full-width pill with the icon, the title and
// a double chevron; a tap anywhere chooses it.
Rectangle {
    TabStop.onActivated: item.tapped()
    id: item
    property string title
    property string icon
    signal tapped()

    implicitHeight: 56
    radius: height / 2
    color: tap.pressed ? Qt.darker(Theme.color(ColorKey.ManageAccountsItem), 1.05) : Theme.color(ColorKey.ManageAccountsItem)
    border.width: 1
    border.color: Qt.rgba(0, 0, 0, 0.06)

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16
        SvgPicture {
            width: 26
            height: 26
            anchors.verticalCenter: parent.verticalCenter
            svg: item.icon
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: item.title
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Medium
            color: Theme.color(ColorKey.LoginScreenMain)
        }
    }
    Text {
        textFormat: Text.PlainText
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        text: AppBlocValues.isRightToLeft ? "\u00AB" : "\u00BB"
        font.pixelSize: 22
        color: Theme.color(ColorKey.LoginScreenMain)
    }
    TapHandler {
        id: tap
        onTapped: item.tapped()
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
