import QtQuick
import Orvane

// The app bar of the settings pages: a back arrow, the title and an optional
// text action at the trailing end.
Rectangle {
    id: bar

    property string title
    property string actionText                 // empty: no action
    property var onBack: null                  // function()
    property var onAction: null                // function()

    implicitHeight: 56
    color: "white"

    CustomIconButton {
        id: back
        objectName: "backButton"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        onTapDown: if (typeof bar.onBack === "function") bar.onBack()
        SvgPicture {
            anchors.fill: parent
            // Points to the leading side.
            rotation: AppBlocValues.isRightToLeft ? 180 : 0
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#434343" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
        }
    }

    Text {
        objectName: "pageTitle"
        anchors.left: back.right
        anchors.leftMargin: 4
        anchors.right: action.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        textFormat: Text.PlainText
        color: Theme.color(ColorKey.ScreenTitle)
        font.family: "Montserrat"
        font.pixelSize: 18
        font.weight: 500
        elide: Text.ElideRight
    }

    Text {
        id: action
        objectName: "pageAction"
        TabStop.onActivated: if (typeof bar.onAction === "function") bar.onAction()
        visible: bar.actionText.length > 0
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: bar.actionText
        textFormat: Text.PlainText
        color: Theme.color(ColorKey.AccentColor)
        font.family: "Montserrat"
        font.pixelSize: 14
        font.weight: 600
        MouseArea {
            anchors.fill: parent
            anchors.margins: -8
            cursorShape: Qt.PointingHandCursor
            onClicked: if (typeof bar.onAction === "function") bar.onAction()
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.color(ColorKey.SelectedChip)
    }
}
