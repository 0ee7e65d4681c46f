import QtQuick
import QtQuick.Controls
import Orvane

// The password change of a Data Center account: the current password, the new
// one and its confirmation. After a change the account is signed out here and
// the user signs in again.
Rectangle {
    id: page
    objectName: "changePassword"

    readonly property bool wide: Math.min(Window.width, Window.height) > 600

    color: Theme.color(ColorKey.PrimaryColor)

    function showAlert(key, fallback) {
        CommonFunctions.alertDialog(L.text("alert", "Alert"), L.text(key, fallback), null, "", undefined)
    }

    function update() {
        if (SettingsActions.changingPassword)
            return
        const check = SettingsActions.passwordChangeAlert(currentField.text, newField.text, confirmField.text)
        if (check === "fillAllRequiredField")
            return page.showAlert(check, "Please fill all the required fields")
        if (check === "theOldPasswordSimilar")
            return page.showAlert(check, "The new password is the same as the current one")
        if (check === "theNewPassNotSameConfirmPass")
            return page.showAlert(check, "The new password and its confirmation differ")
        CommonFunctions.alertDialog(L.text("alert", "Alert"),
                                    L.text("confirmChangePassword", "Do you want to change your password?"),
                                    () => page.send(), "no", "yes", "No", "Yes")
    }

    function send() {
        SettingsActions.changePassword(currentField.text, newField.text).then(error => {
            if (typeof error === "string" && error.length > 0)
                CommonFunctions.showToast(error)
        })
    }

    Component.onCompleted: AnalyticsManager.logEvent("chanePasswordPage")

    SettingsPageBar {
        id: bar
        width: parent.width
        title: L.text("changePassword", "Change Password")
        actionText: SettingsActions.changingPassword ? "" : L.text("update", "Update").toUpperCase()
        onBack: () => AppNavigator.popRoute(page)
        onAction: () => page.update()
    }

    Rectangle {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: "transparent"

        // A white panel whose top-left corner is rounded.
        Rectangle { anchors.fill: parent; radius: 50; color: "white" }
        Rectangle { x: parent.width / 2; width: parent.width / 2; height: parent.height; color: "white" }
        Rectangle { y: parent.height / 2; width: parent.width; height: parent.height / 2; color: "white" }

        // keyboard: a tap on empty space takes the focus off a field; Tab does that for keys
        MouseArea {
            anchors.fill: parent
            onClicked: page.forceActiveFocus()
        }

        Column {
            x: 15
            y: 30
            width: parent.width - 30
            EditProfileTextField {
                id: currentField
                objectName: "currentPasswordField"
                width: parent.width
                label: L.text("currentPassword", "Current password")
                required: true
                password: true
            }
            EditProfileTextField {
                id: newField
                objectName: "newPasswordField"
                width: parent.width
                label: L.text("newPassword", "New password")
                required: true
                password: true
            }
            EditProfileTextField {
                id: confirmField
                objectName: "confirmPasswordField"
                width: parent.width
                label: L.text("confirmPassword", "Confirm password")
                required: true
                password: true
            }
            Item { width: 1; height: 50 }
        }

        BusyIndicator {
            objectName: "changePasswordBusy"
            anchors.centerIn: parent
            visible: SettingsActions.changingPassword
            running: visible
        }
    }
}
