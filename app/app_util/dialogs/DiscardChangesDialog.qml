import QtQuick
import QtQuick.Controls
import Orvane

// Asks before a page's unsaved input is dropped: "Alert", "Discard all
// changes?", "cancel" (pops without a value: the page and its input stay)
// and "ok" (pops with "discard": the page drops its input and closes). A tap
// outside or Escape is the cancel.
Item {
    id: frame
    objectName: "editDiscardDialog"
    anchors.fill: parent

    Rectangle { anchors.fill: parent; color: "#8A000000" }
    // keyboard: a backdrop: Escape closes the dialog as well
    MouseArea {
        objectName: "dialogBarrier"
        anchors.fill: parent
        onClicked: AppNavigator.popRoute(frame)
    }

    Rectangle {
        id: box
        objectName: "dialogBox"
        anchors.centerIn: parent
        width: Math.min(frame.width - 48, 360)
        height: column.implicitHeight + 40
        radius: 8
        color: "white"

        MouseArea { anchors.fill: parent }

        Column {
            id: column
            x: 20
            y: 20
            width: box.width - 40
            spacing: 16
            Text {
                objectName: "editDiscardTitle"
                width: parent.width
                text: L.text("alert", "Alert")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: 600
                color: Theme.color(ColorKey.PrimaryText)
            }
            Text {
                objectName: "editDiscardMessage"
                width: parent.width
                wrapMode: Text.Wrap
                text: L.text("discardAllChanges", "Discard all changes?")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: Theme.color(ColorKey.GrayText)
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                Button {
                    objectName: "editDiscardCancel"
                    text: L.text("cancel", "cancel")
                    flat: true
                    onClicked: AppNavigator.popRoute(frame)
                }
                Button {
                    objectName: "editDiscardOk"
                    text: L.text("ok", "ok")
                    flat: true
                    onClicked: AppNavigator.popRoute(frame, "discard")
                }
            }
        }
    }
}
