import QtQuick
import QtQuick.Controls
import Orvane

// "Issue … created": a dialog that neither a tap outside nor Escape closes,
// with the two ways on: open the new issue (pops with "open") or start
// another one (pops with "another"); the form behind still holds the issue
// sent, so leaving without either would let it be sent twice.
Item {
    id: frame
    objectName: "createSuccessDialog"
    anchors.fill: parent

    property string title
    property string openLabel
    property string anotherLabel
    readonly property bool blocksEscape: true

    Rectangle { anchors.fill: parent; color: "#8A000000" }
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
                    onClicked: AppNavigator.popRoute(frame, "open")
                }
                Button {
                    objectName: "createSuccessCreateAnother"
                    flat: true
                    text: frame.anotherLabel
                    onClicked: AppNavigator.popRoute(frame, "another")
                }
            }
        }
    }
}
