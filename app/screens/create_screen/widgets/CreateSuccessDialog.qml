import QtQuick
import QtQuick.Controls
import Orvane

// "Issue … created": a dialog that a tap outside does not close, with the
// two ways on: open the new issue (pops with "open") or start another one
// (pops with "another"). Escape closes it as any dialog (pops with nothing):
// the form behind then starts afresh, so the issue sent cannot be sent twice.
Item {
    id: frame
    objectName: "createSuccessDialog"
    anchors.fill: parent

    property string title
    property string openLabel
    property string anotherLabel

    Rectangle { anchors.fill: parent; color: "#8A000000" }
    // keyboard: a tap outside does nothing; Escape closes the dialog
    MouseArea { objectName: "createSuccessBarrier"; anchors.fill: parent }

    Rectangle {
        id: box
        anchors.centerIn: parent
        width: Math.min(Math.max(300, titleText.implicitWidth + 48, buttons.implicitWidth + 48), 560, frame.width - 80)
        height: column.implicitHeight + 48
        radius: 12
        color: "white"

        Column {
            id: column
            x: 24
            y: 24
            width: box.width - 48
            spacing: 20
            Text {
                id: titleText
                objectName: "createSuccessTitle"
                width: parent.width
                text: frame.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 18
                color: "black"
            }
            Row {
                id: buttons
                anchors.right: parent.right
                spacing: 8
                Button {
                    objectName: "createSuccessOpenIssue"
                    flat: true
                    text: frame.openLabel
                    contentItem: ControlText {}
                    onClicked: AppNavigator.popRoute(frame, "open")
                }
                Button {
                    objectName: "createSuccessCreateAnother"
                    flat: true
                    text: frame.anotherLabel
                    contentItem: ControlText {}
                    onClicked: AppNavigator.popRoute(frame, "another")
                }
            }
        }
    }
}
