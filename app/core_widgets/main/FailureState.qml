import QtQuick
import QtQuick.Controls
import Orvane

// What a page or sheet shows when its data could not be loaded: the title of
// what failed, the reason in words, Retry and, where the page has one, the way
// out. `namePrefix` prefixes the objectNames ("<prefix>Message",
// "<prefix>Retry", "<prefix>Close") so that each page's state can be found.
Item {
    id: root

    property string title: L.text("couldNotLoad", "This could not be loaded.")
    property string message
    property string namePrefix: "failure"
    property bool showClose: false
    property string closeText: L.text("close", "Close")

    signal retry()
    signal close()

    implicitHeight: column.implicitHeight + 48
    implicitWidth: 360

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 460)
        spacing: 14

        Text {
            objectName: root.namePrefix + "Title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.title
            color: Theme.color(ColorKey.PrimaryText)
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: 600
        }
        Text {
            objectName: root.namePrefix + "Message"
            visible: text.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.message
            color: Theme.color(ColorKey.GrayText)
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Button {
                objectName: root.namePrefix + "Close"
                visible: root.showClose
                text: root.closeText
                contentItem: ControlText {}
                flat: true
                onClicked: root.close()
            }
            RetryButton {
                objectName: root.namePrefix + "Retry"
                onRetry: root.retry()
            }
        }
    }
}
