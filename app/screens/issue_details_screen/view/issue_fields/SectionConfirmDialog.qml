import QtQuick
import QtQuick.Controls
import Orvane

// Asks before a section deletes something: "Yes" emits `confirmed`; "No", a
// tap outside and Escape close it without an answer.
Popup {
    id: dialog
    objectName: "sectionConfirmDialog"

    property string title: ""
    property string message: ""
    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(400, (parent ? parent.width : 400) - 40)
    padding: 24
    background: Rectangle { radius: 12; color: "white" }

    contentItem: Column {
        width: dialog.availableWidth
        spacing: 16
        Text {
            visible: dialog.title.length > 0
            width: dialog.availableWidth
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.color(ColorKey.GrayText)
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "confirmMessage"
            visible: dialog.message.length > 0
            width: dialog.availableWidth
            text: dialog.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.color(ColorKey.GrayText)
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "confirmNo"
                flat: true
                text: L.text("no", "No")
                onClicked: dialog.close()
            }
            Button {
                objectName: "confirmYes"
                flat: true
                text: L.text("yes", "Yes")
                onClicked: { dialog.close(); dialog.confirmed() }
            }
        }
    }
}
