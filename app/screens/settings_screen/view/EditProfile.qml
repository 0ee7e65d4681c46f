import QtQuick
import QtQuick.Controls
import Orvane

// The profile page: the display name and e-mail address (Data Center only)
// sent to the site with the password, the comment signature kept on this
// device, and the way to the password change (Data Center only). A Cloud
// account changes its profile on the account's own pages: here it holds the
// signature alone, saved on this device without a password or a request.
Rectangle {
    id: page
    objectName: "editProfile"

    property bool isSecondPane: false
    readonly property var bloc: BlocRegistry.editProfileBloc
    readonly property var account: SettingsActions.profileValues()
    readonly property bool isCloud: account.isCloud === true
    // Set while this page's request is out; its outcome is reported at once.
    property bool pending: false

    color: "white"
    focus: !isSecondPane

    // What the fields held when the page opened: anything else is input the
    // user has not saved (asked before the back arrow, a pane change, signing
    // out or closing the window drops it).
    property var opened: ({ name: "", email: "", signature: "" })
    function holdsChanges() {
        return nameField.text !== opened.name || emailField.text !== opened.email
            || signatureField.text !== opened.signature || passwordField.text !== ""
    }
    function discardChanges() {
        nameField.text = opened.name
        emailField.text = opened.email
        signatureField.text = opened.signature
        passwordField.text = ""
    }

    function goHome() {
        AppNavigator.confirmDiscard(page).then(ok => {
            if (ok)
                AppNavigator.pushPageAndRemoveAll(Qt.resolvedUrl("../../home_screen/view/HomeScreen.qml"), { page: HomeShell.Settings })
        })
    }

    function showAlert(key, fallback) {
        CommonFunctions.alertDialog(L.text("alert", "Alert"), L.text(key, fallback), null, "", undefined)
    }

    function update() {
        if (isSecondPane)
            AnalyticsManager.logEvent("updateProfileButton")
        if (pending)
            return
        if (isCloud) {
            SettingsActions.storeSignature(signatureField.text)
            page.opened = { name: nameField.text, email: emailField.text, signature: signatureField.text }
            page.showAlert("signatureSavedOnDevice", "Signature saved on this device")
            return
        }
        if (SettingsActions.isProfileFieldMissing(nameField.text, emailField.text, passwordField.text)) {
            page.showAlert("fillAllRequiredField", "Please fill all the required fields")
            return
        }
        SettingsActions.storeSignature(signatureField.text)
        pending = true
        bloc.requestEditProfile(emailField.text, nameField.text, passwordField.text)
    }

    Connections {
        target: page.bloc
        function onStateChanged() {
            const state = page.bloc.state
            if (state.kind === "UpdatedEditProfile" && state.late === true) {
                // The site answered after the wait was stopped: it holds the
                // change now. Fields still showing it are saved input.
                CommonFunctions.showToast(L.text("lateAnswerChangeHeld", "The site has answered now: it holds your change."))
                if (nameField.text === state.displayName && emailField.text === state.emailAddress) {
                    page.opened = { name: nameField.text, email: emailField.text, signature: page.opened.signature }
                    passwordField.text = ""
                }
                return
            }
            if (!page.pending)
                return
            const kind = page.bloc.state.kind
            if (kind === "UpdatedEditProfile") {
                page.pending = false
                // Saved: what the fields hold now is what "unchanged" means.
                page.opened = { name: nameField.text, email: emailField.text, signature: signatureField.text }
                passwordField.text = ""
                if (page.isSecondPane)
                    page.showAlert("profileUpdated", "Profile updated")
            } else if (kind === "UpdatedEditProfileError") {
                page.pending = false
                // What did not change (the signature is stored before the
                // request goes), the reason under it; the input stays, and
                // Retry sends it again.
                const reason = page.bloc.state.error || ""
                const headline = page.bloc.state.unknown
                    ? L.text("profileChangeUnknownSignatureSaved",
                             "The name and e-mail address may have changed; the signature was saved on this device")
                    : L.text("profileNotChangedSignatureSaved",
                             "The name and e-mail address were not changed; the signature was saved on this device")
                CommonFunctions.alertDialog(L.text("alert", "Alert"), headline + (reason.length ? "\n" + reason : ""),
                                            () => page.update(), "cancel", "retry", "Cancel", "Retry")
            }
        }
    }

    // Outside the second pane a system back goes home the same way.
    Keys.onBackPressed: event => { page.goHome(); event.accepted = true }

    Component.onCompleted: {
        AnalyticsManager.logEvent("editProfilePage")
        nameField.text = account.displayName || ""
        emailField.text = account.emailAddress || ""
        signatureField.text = account.signature || ""
        opened = { name: nameField.text, email: emailField.text, signature: signatureField.text }
        if (!isSecondPane)
            forceActiveFocus()
    }

    SettingsPageBar {
        id: bar
        width: parent.width
        title: L.text("editProfile", "Edit Profile")
        actionText: L.text("update", "Update").toUpperCase()
        onBack: () => page.goHome()
        onAction: () => page.update()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: form.height
        clip: true

        Column {
            id: form
            x: 15
            width: parent.width - 30
            topPadding: page.height * 0.08

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 130
                height: 130
                radius: 65
                color: "white"
                border.color: "#1F000000"
                Rectangle {
                    anchors.centerIn: parent
                    width: 100
                    height: 100
                    radius: 50
                    color: Theme.color(ColorKey.PrimaryColor)
                    clip: true
                    Image {
                        objectName: "editProfileAvatar"
                        anchors.fill: parent
                        source: page.account.avatarUrl ? SiteImages.source(page.account.avatarUrl, { circle: true, cover: true }) : ""
                        fillMode: Image.PreserveAspectCrop
                    }
                }
            }
            Item { width: 1; height: 30 }

            EditProfileTextField {
                id: nameField
                objectName: "profileNameField"
                visible: !page.isCloud
                width: parent.width
                label: L.text("username", "Username")
            }
            EditProfileTextField {
                id: emailField
                objectName: "profileEmailField"
                visible: !page.isCloud
                width: parent.width
                label: L.text("email", "Email")
            }
            EditProfileTextField {
                id: signatureField
                objectName: "profileSignatureField"
                width: parent.width
                label: L.text("signature", "Signature")
                tooltip: L.text("signatureTooltip", "Added to the end of your comments; kept on this device only")
                multiline: true
            }
            EditProfileTextField {
                id: passwordField
                objectName: "profilePasswordField"
                visible: !page.isCloud
                width: parent.width
                label: L.text("password", "Password")
                required: true
                password: true
            }
            Item { width: 1; height: 16; visible: !page.isCloud }
            Button {
                objectName: "changePasswordButton"
                visible: !page.isCloud
                width: parent.width
                height: 50
                text: L.text("changePassword", "Change Password")
                palette.button: Theme.color(ColorKey.SelectedChip)
                palette.buttonText: Theme.color(ColorKey.AccentColor)
                font.weight: 500
                onClicked: AppNavigator.pushPage(Qt.resolvedUrl("ChangePassword.qml"), {})
            }
            Item { width: 1; height: 30 }
        }
    }

    // A change still waiting after 3 s: the fields stay, and Cancel stops the
    // wait (not the change); the site's user is then read back.
    WriteWaitNotice {
        namePrefix: "editProfile"
        waiting: page.pending && page.bloc.waiting
        // Under the bar: the page's buttons are at its foot.
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: bar.bottom
        anchors.topMargin: 12
        onCancelled: page.bloc.stopWaiting()
    }
}
