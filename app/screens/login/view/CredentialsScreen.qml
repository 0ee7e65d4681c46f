import QtQuick
import QtQuick.Controls
import Orvane
import "login_icons.js" as Icons

// User-name and password sign-in. CredentialsBloc checks the pair against the
// site and stores the account; a portal-only service-desk customer is sent to
// the customer app.
Rectangle {
    id: screen
    objectName: "credentialsScreen"

    // The site's base URL; empty: the flavour's preset site.
    property string url
    // The stored account being signed in again; null for none.
    property var user: null

    readonly property var bloc: BlocRegistry.credentialsBloc
    readonly property string kind: bloc ? bloc.state.kind : "initial"

    color: "white"

    function signIn() {
        bloc.loginOnPressed(usernameField.text, passwordField.text, url)
    }

    function react() {
        if (!screen.visible)
            return
        const state = bloc.state
        switch (state.kind) {
        case "success":
            LoginCommonFunctions.handleMainNavigation(state.displayName, false, false)
            break
        case "checkUser":
            CommonFunctions.switchToHalveryDialog(state.customerAppAddress)
            break
        case "error":
            if (state.statusCode === 403)
                CommonFunctions.alertDialog(L.text("captchaTitle", "Captcha required"),
                    L.text("captchaError", "The site asks you to solve a captcha. Sign in once in your browser, then try again."),
                    function() { LoginCommonFunctions.showCaptchaHelp() }, "ok", "help", "Ok", "Help")
            else if (state.statusCode === 401)
                CommonFunctions.alertDialog(L.text("alert", "Alert"),
                    L.text("loginError", "Your user name or password is not correct."), null, "", "ok", "", "Ok")
            else
                CommonFunctions.alertDialog(L.text("alert", "Alert"),
                    state.reason || L.text("signInFailed", "The sign-in did not go through. Please try again later."),
                    null, "", "ok", "", "Ok")
            break
        case "empty":
            CommonFunctions.showToast(state.message)
            break
        }
    }

    // The page is drawn anew at its start and with every state it shows.
    Connections {
        target: screen.bloc
        function onStateChanged() {
            if (screen.visible)
                AnalyticsManager.logEvent("credentialPage")
            screen.react()
        }
    }

    Component.onCompleted: {
        AnalyticsManager.logEvent("credentialPage")
        Qt.callLater(function() { AnalyticsManager.logEvent("credentialScreenLoaded") })
    }

    LoginAppBar {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        showBack: AppBlocValues.activeConfig.canEditSiteUrl
        backName: "credentials.backButton"
        onBack: AppNavigator.pop()
    }

    Flickable {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: Math.max(height, form.implicitHeight + 48)
        clip: true

        Column {
            id: form
            width: Math.min(600, parent.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (parent.height - implicitHeight) / 3)
            spacing: 16

            LoginHeading {
                width: parent.width
                title: L.text("login", "Login")
                subtitle: L.text("loginDetails", "Enter your login details")
            }

            AppFormField {
                id: usernameField
                objectName: "credentials.usernameField"
                width: parent.width
                initialValue: screen.user && screen.user.username ? screen.user.username : ""
                hintText: L.text("username", "Username")
                textInputAction: Qt.EnterKeyNext
                icon: Icons.account
                iconSize: 25
                onEditingComplete: passwordField.input.forceActiveFocus()
            }

            AppFormField {
                id: passwordField
                objectName: "credentials.passwordField"
                width: parent.width
                hintText: L.text("password", "Password")
                keyboardType: Qt.ImhHiddenText | Qt.ImhSensitiveData
                obscureText: true
                icon: Icons.visibilityOff
                toggledIcon: Icons.visibility
                iconSize: 25
                onEditingComplete: {
                    CommonUtils.closeKeyboard(screen)
                    screen.signIn()
                }
            }

            SubmitButton {
                objectName: "credentials.signInButton"
                width: parent.width
                text: L.text("login", "Login")
                textSize: 16
                loading: screen.kind === "loading"
                pressAction: function() {
                    if (screen.kind !== "loading")
                        screen.signIn()
                }
            }

            LoginLinkButton {
                objectName: "credentials.howToLogin"
                width: parent.width
                text: L.text("howToLogin", "How to log in?")
                onClicked: {
                    CommonUtils.closeKeyboard(screen)
                    screen.bloc.howToLoginOnTap()
                }
            }
        }
    }
}
