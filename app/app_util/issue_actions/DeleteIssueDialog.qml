import QtQuick
import QtQuick.Controls
import Orvane

// Asks before an issue is deleted. No and a click outside pop without a
// value; Yes hands over to the controller, which pops with the response.
Item {
    id: frame
    objectName: "deleteIssueDialog"
    anchors.fill: parent

    property IssueDeletionController controller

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
        width: Math.min(420, frame.width - 80)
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
                objectName: "deleteIssueTitle"
                width: parent.width
                text: L.text("deleteIssueTitle", "Delete this issue?")
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 20
                color: "black"
            }
            Text {
                textFormat: Text.PlainText
                objectName: "deleteIssueContent"
                width: parent.width
                text: L.text("deleteIssueContent",
                             "Deleting permanently erases the issue, including all subtasks and attachments")
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: "black"
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                Button {
                    objectName: "deleteIssueNo"
                    flat: true
                    text: L.text("No", "No")
                    onClicked: AppNavigator.popRoute(frame)
                }
                Button {
                    objectName: "deleteIssueYes"
                    flat: true
                    text: L.text("Yes", "Yes")
                    onClicked: if (frame.controller) frame.controller.confirm(frame)
                }
            }
        }
    }
}
