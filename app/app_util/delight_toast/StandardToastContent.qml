import QtQuick
import Orvane

// The toast of CommonFunctions.showToast: the message beside the app icon on
// light grey, the larger of 0.3 of the window and 400 pixels wide, at most
// the window's width.
Item {
    id: content
    objectName: "standardToast"

    property var toastBar
    property real windowWidth
    property string message

    width: CommonFunctions.toastWidth(windowWidth)
    height: card.implicitHeight

    ToastCard {
        id: card
        width: parent.width
        height: implicitHeight
        color: "#EEEEEE"
        leading: Component {
            Image {
                objectName: "toastIcon"
                width: 36
                height: 36
                source: PageElements.assetUrl("assets/Icons/desktop_app_icon.png")
                sourceSize: Qt.size(72, 72)
                fillMode: Image.PreserveAspectFit
            }
        }
        title: Component {
            Text {
                objectName: "toastMessage"
                text: content.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: 500
                color: Qt.rgba(0, 0, 0, 0.87)
            }
        }
    }
}
