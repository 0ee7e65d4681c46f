import QtQuick
import QtQuick.Controls
import Orvane

// A notice that stays until closed: white text on the secondary colour, at
// most 640 wide, with an optional action button and a close button. The
// action asks the toast's owner to act ("action"); either button closes it.
Item {
    id: content
    objectName: "noticeToast"

    property var toastBar
    property real windowWidth
    property string message
    property string actionText
    property bool showActionButton: actionText.length > 0

    width: Math.min(windowWidth, 640)
    height: card.implicitHeight

    ToastCard {
        id: card
        width: parent.width
        height: implicitHeight
        radius: 5
        color: Theme.color(ColorKey.SecondaryColor)
        title: Component {
            Text {
                objectName: "toastMessage"
                text: content.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: "white"
            }
        }
        trailing: Component {
            Row {
                spacing: 4
                Button {
                    id: action
                    objectName: "toastAction"
                    visible: content.showActionButton
                    flat: true
                    anchors.verticalCenter: parent.verticalCenter
                    // The label as the button's own text too, for screen readers.
                    text: content.actionText
                    contentItem: Text {
                        text: action.text
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: 600
                        color: "white"
                    }
                    background: Item {}
                    onClicked: {
                        const bar = content.toastBar
                        bar.remove()
                        bar.triggerAction("action")
                    }
                }
                ToolButton {
                    objectName: "toastClose"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    background: Item {}
                    contentItem: Item {
                        CloseCrossIcon { anchors.centerIn: parent; size: 24; color: "white" }
                    }
                    onClicked: content.toastBar.remove()
                }
            }
        }
    }
}
