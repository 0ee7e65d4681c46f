import QtQuick
import Orvane

// What a screen shows when it has nothing: a picture, the title, the message
// and a tappable action text, centred in a box of the window's size.
Item {
    id: root

    property var title
    property var message
    property var actionText
    property var action: null
    property string imagePath: ""
    property string vectorPath: ""

    readonly property var picture: PageElements.emptyStatePicture(imagePath, vectorPath, ScreenUtil.sh(1))
    readonly property alias pictureItem: picture

    width: ScreenUtil.sw(1)
    height: ScreenUtil.sh(1)

    Column {
        anchors.centerIn: parent
        width: parent.width

        Image {
            id: picture
            objectName: "picture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.picture.width
            height: root.picture.height
            source: root.picture.source
            sourceSize: Qt.size(Math.ceil(width), Math.ceil(height))
            fillMode: root.picture.kind === "image" ? Image.Stretch : Image.PreserveAspectCrop
            clip: true
            smooth: true
        }
        Item { width: 1; height: 20 }
        AppBodyText {
            objectName: "title"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: root.title
            fontWeight: 700
            textSize: 18
            color: Theme.color(ColorKey.GrayText)
        }
        Item { width: 1; height: 10 }
        AppBodyText {
            objectName: "message"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: root.message
            leftPadding: 20
            rightPadding: 20
            color: Theme.color(ColorKey.LightGrayText)
        }
        Item { width: 1; height: 10 }
        AppBodyText {
            objectName: "actionText"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: root.actionText
            fontWeight: 500
            color: Theme.color(ColorKey.AccentColor)
            pressAction: typeof root.action === "function" ? root.action : () => {}
        }
    }
}
