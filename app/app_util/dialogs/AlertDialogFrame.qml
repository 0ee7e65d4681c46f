import QtQuick
import QtQuick.Controls
import Orvane

// A confirmation or message over a dimmed barrier that a tap outside closes:
// the title, the message and up to two buttons. Cancel pops without a value;
// submit pops with `submitValue`. Each button reads the translation of its
// value (the caller's English text where the table has none); an empty
// `cancelValue` or `submitValue` leaves the button out.
Item {
    id: frame
    objectName: "alertDialog"
    anchors.fill: parent

    property string title
    property string message
    property string cancelValue: "cancel"
    property string submitValue: "ok"
    // The English labels shown when the table lacks the value's key; empty:
    // the value itself.
    property string cancelFallback
    property string submitFallback

    readonly property alias box: box

    Rectangle { anchors.fill: parent; color: "#8A000000" }
    // keyboard: a backdrop: Escape closes the dialog as well
    MouseArea {
        objectName: "dialogBarrier"
        anchors.fill: parent
        onClicked: AppNavigator.popRoute(frame)
        // A wheel over the dialog never scrolls the page behind it.
        onWheel: function(wheel) { wheel.accepted = true }
    }

    Rectangle {
        id: box
        objectName: "dialogBox"
        anchors.centerIn: parent
        // As wide as the texts want, between 280 and 560.
        width: Math.min(Math.max(280, titleText.implicitWidth + 48, messageText.implicitWidth + 48,
                                 buttons.implicitWidth + 48), 560, frame.width - 80)
        height: Math.min(column.implicitHeight + 48, frame.height - 48)
        radius: 12
        color: "white"
        clip: true

        MouseArea { anchors.fill: parent }

        Column {
            id: column
            x: 24
            y: 24
            width: box.width - 48
            spacing: 16

            Text {
                id: titleText
                objectName: "dialogTitle"
                width: parent.width
                text: frame.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 20
                color: "black"
            }
            Text {
                id: messageText
                objectName: "dialogMessage"
                width: parent.width
                text: frame.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: "black"
            }
            Row {
                id: buttons
                anchors.right: parent.right
                spacing: 8
                visible: cancelButton.visible || submitButton.visible
                Button {
                    id: cancelButton
                    objectName: "dialogCancel"
                    flat: true
                    visible: frame.cancelValue.length > 0
                    text: L.text(frame.cancelValue, frame.cancelFallback.length > 0 ? frame.cancelFallback : frame.cancelValue)
                    contentItem: ControlText {}
                    onClicked: AppNavigator.popRoute(frame)
                }
                Button {
                    id: submitButton
                    objectName: "dialogSubmit"
                    flat: true
                    visible: frame.submitValue.length > 0
                    text: L.text(frame.submitValue, frame.submitFallback.length > 0 ? frame.submitFallback : frame.submitValue)
                    contentItem: ControlText {}
                    onClicked: AppNavigator.popRoute(frame, frame.submitValue)
                }
            }
        }
    }
}
