import QtQuick
import QtQuick.Controls
import Orvane

// Shown instead of the app when the desktop's key store held the key to the
// stored sign-ins and cannot give it now. Retry asks the key store again;
// "Start with a new store" moves the unreadable file aside (it is kept) and
// starts with no accounts.
Rectangle {
    id: screen
    objectName: "keyStoreUnavailableScreen"
    color: Theme.color(ColorKey.Background)

    readonly property string problem: DatabaseKeyGate.problem

    function problemText() {
        switch (problem) {
        case "locked":
            return L.text("keyStoreLocked", "The key store is locked. Unlock it, for example by signing in to your desktop again, then choose Retry.")
        case "missing":
            return L.text("keyStoreKeyMissing", "The key store no longer holds the key to your stored sign-ins.")
        case "unreadable":
            return L.text("keyStoreKeyUnreadable", "The key from the key store does not open your stored sign-ins.")
        case "keyFileUnreadable":
            return L.text("keyFileUnreadable", "The key file beside your stored sign-ins does not open them.")
        case "moveFailed":
            return L.text("keyStoreMoveFailed", "The stored sign-ins could not be moved aside. Check that the app's data folder can be written to, then try again.")
        default:
            return L.text("keyStoreFailed", "The key store did not answer. Check that it runs and is unlocked, then choose Retry.")
        }
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 48)
        spacing: 16

        Text {
            objectName: "keyStore.title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: L.text("keyStoreUnavailableTitle", "Your stored sign-ins cannot be opened")
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.color(ColorKey.PrimaryText)
        }
        Text {
            textFormat: Text.PlainText
            objectName: "keyStore.problem"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: screen.problemText()
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color(ColorKey.PrimaryText)
        }
        SubmitButton {
            objectName: "keyStore.retryButton"
            width: parent.width
            text: L.text("retry", "Retry")
            textSize: 16
            loading: DatabaseKeyGate.busy
            pressAction: function() { DatabaseKeyGate.retry() }
        }
        SubmitButton {
            objectName: "keyStore.startNewButton"
            width: parent.width
            text: L.text("keyStoreStartNew", "Start with a new store")
            textSize: 16
            backgroundColor: Theme.color(ColorKey.Background)
            textColor: Theme.color(ColorKey.AccentColor)
            pressAction: DatabaseKeyGate.busy ? null : function() { DatabaseKeyGate.startWithNewStore() }
        }
        Text {
            objectName: "keyStore.startNewHint"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: L.text("keyStoreStartNewHint", "A new store begins with no accounts: you sign in again. The old file is kept beside it.")
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: "#9E9E9E"
        }
    }
}
