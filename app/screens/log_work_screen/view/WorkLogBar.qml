import QtQuick
import QtQuick.Controls
import Orvane

// The title bar of the work-log and Tempo token pages: an optional back
// arrow, the title and a text action that a progress indicator replaces
// while `busy`.
Rectangle {
    id: bar

    property string title
    property bool showBack: true
    property string actionText                 // empty: no action
    property bool actionEnabled: true
    property color actionColor: Theme.color(ColorKey.PrimaryColor)
    property bool busy: false
    property color busyColor: Theme.color(ColorKey.PrimaryColor)
    property var onBack: null                  // function()
    property var onAction: null                // function()

    implicitHeight: 56
    color: "white"

    CustomIconButton {
        id: back
        objectName: "backButton"
        visible: bar.showBack
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        onTapDown: if (typeof bar.onBack === "function") bar.onBack()
        SvgPicture {
            anchors.fill: parent
            rotation: AppBlocValues.isRightToLeft ? 180 : 0
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#434343" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
        }
    }

    Text {
        objectName: "pageTitle"
        anchors.left: bar.showBack ? back.right : parent.left
        anchors.leftMargin: bar.showBack ? 4 : 16
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        textFormat: Text.PlainText
        color: Theme.color(ColorKey.ScreenTitle)
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.weight: 500
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: bar.busy ? 20 : action.implicitWidth
        height: 24

        BusyIndicator {
            objectName: "pageBusy"
            visible: bar.busy
            running: bar.busy
            anchors.centerIn: parent
            width: 20
            height: 20
            palette.dark: bar.busyColor
        }
        Text {
            id: action
            objectName: "pageAction"
            TabStop.enabled: bar.actionEnabled && typeof bar.onAction === "function"
            TabStop.onActivated: bar.onAction()
            visible: !bar.busy && bar.actionText.length > 0
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            text: bar.actionText
            textFormat: Text.PlainText
            color: bar.actionColor
            opacity: bar.actionEnabled ? 1 : 0.5
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: 600
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                cursorShape: Qt.PointingHandCursor
                onClicked: if (bar.actionEnabled && typeof bar.onAction === "function") bar.onAction()
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.color(ColorKey.SelectedChip)
    }
}
