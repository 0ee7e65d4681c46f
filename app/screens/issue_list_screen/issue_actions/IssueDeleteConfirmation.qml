import QtQuick
import QtQuick.Controls
import Orvane

// Asks before an issue is deleted: "Delete" closes with true; "Cancel" and a
// tap outside close without a value.
Item {
    id: frame
    objectName: "issueDeleteConfirmation"
    anchors.fill: parent

    Rectangle { anchors.fill: parent; color: "#8A000000" }
    // keyboard: a backdrop: Escape closes the dialog as well
    MouseArea {
        objectName: "issueDeleteBarrier"
        anchors.fill: parent
        onClicked: AppNavigator.popRoute(frame)
    }

    Rectangle {
        id: box
        anchors.centerIn: parent
        width: Math.min(420, frame.width - 80)
        height: column.implicitHeight + 48
        radius: 12
        color: "white"
        MouseArea { anchors.fill: parent }

        Column {
            id: column
            x: 24
            y: 24
            width: box.width - 48
            spacing: 16
            Text {
                width: parent.width
                text: L.text("deleteIssueTitle", "Delete this issue?")
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 20
                color: Theme.color(ColorKey.GrayText)
            }
            Text {
                width: parent.width
                text: L.text("deleteIssueContent", "Deleting permanently erases the issue, including all subtasks and attachments")
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color(ColorKey.LightGrayText)
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                Button {
                    objectName: "issueDeleteCancel"
                    flat: true
                    contentItem: Text {
                        text: L.text("cancel", "Cancel")
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.color(ColorKey.AccentColor)
                    }
                    onClicked: AppNavigator.popRoute(frame)
                }
                Button {
                    objectName: "issueDeleteConfirm"
                    flat: true
                    contentItem: Text {
                        text: L.text("delete", "Delete")
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.color(ColorKey.RedColor)
                    }
                    onClicked: AppNavigator.popRoute(frame, true)
                }
            }
        }
    }
}
