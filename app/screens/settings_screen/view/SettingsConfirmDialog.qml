import QtQuick
import QtQuick.Controls
import Orvane

// The confirmation dialogs of the settings page, which a tap outside does not
// close: "cleanUp" empties the cached-files folder and closes only when every
// entry went; "signOut" closes with "OK" and signs the account out.
Item {
    id: dialog
    objectName: "settingsConfirmDialog"

    property string mode: "cleanUp"
    property bool running: false

    implicitWidth: 400
    implicitHeight: content.implicitHeight + 24

    function confirm() {
        if (running)
            return
        if (mode === "cleanUp") {
            running = true
            SettingsActions.emptyApplicationDocumentsDirectory().then(done => {
                dialog.running = false
                if (done === true)
                    AppNavigator.popRoute(dialog)
            })
            return
        }
        AppNavigator.popRoute(dialog, "OK")
        SettingsActions.signOut()
    }

    Column {
        id: content
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 16
        Text {
            objectName: "confirmTitle"
            width: parent.width
            text: L.text("alert", "Alert")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.ScreenTitle)
            font.family: "Montserrat"
            font.pixelSize: 18
            font.weight: 600
        }
        Text {
            objectName: "confirmMessage"
            width: parent.width
            wrapMode: Text.Wrap
            text: dialog.mode === "cleanUp"
                  ? L.text("deleteCachedImages", "Do you want to delete all cached files?")
                  : L.text("areYouSureYouWantToSignOut", "Are you sure you want to sign out?")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.GrayText)
            font.family: "Montserrat"
            font.pixelSize: 14
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "confirmCancel"
                flat: true
                text: dialog.mode === "cleanUp" ? L.text("cancel", "Cancel") : L.text("cancel", "cancel")
                onClicked: AppNavigator.popRoute(dialog)
            }
            Button {
                objectName: "confirmOk"
                flat: true
                enabled: !dialog.running
                text: dialog.mode === "cleanUp" ? L.text("delete", "Delete") : L.text("ok", "Ok")
                onClicked: dialog.confirm()
            }
        }
    }
}
