import QtQuick
import QtQuick.Controls
import Orvane

// Shown while the start-up waits for the desktop's key store, which may be
// asking the user to unlock it: the key to the stored sign-ins is there.
Rectangle {
    id: screen
    objectName: "keyStoreWaitingScreen"
    color: Theme.color(ColorKey.Background)

    Column {
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 48)
        spacing: 16

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: screen.visible
        }
        Text {
            objectName: "keyStoreWaiting.title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: L.text("keyStoreWaitingTitle", "Waiting for the key store to be unlocked")
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.color(ColorKey.PrimaryText)
        }
        Text {
            objectName: "keyStoreWaiting.reason"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: L.text("keyStoreWaitingReason", "Your stored sign-ins are locked with a key kept in your desktop's key store. Unlock it in the prompt your desktop shows to go on.")
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color(ColorKey.PrimaryText)
        }
    }
}
