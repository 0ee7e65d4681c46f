import QtQuick
import QtQuick.Controls
import Orvane
import "login_icons.js" as Icons

// Token sign-in: an e-mail address and an API token on Jira Cloud, a user
// name and a personal access token on Data Center. GenerateTokenBloc checks
// them against the site and stores the account. The REST client also opens
// this screen, alone, when the site refuses a stored personal access token.
Rectangle {
    id: screen
    objectName: "generateTokenScreen"

    property string url
    // The stored account being signed in again ({username, emailAddress, …}); null for none.
    property var user: null
    // A personal access token (Data Center); false: e-mail address and API token (Cloud).
    property bool isPAT: false
    // Opened by the site-URL screen; false when an expired token opened it.
    property bool fromUrlScreen: false
    // The Cloud site's display URL, stored with the account.
    property string customDomain

    readonly property var bloc: BlocRegistry.generateTokenBloc
    readonly property string kind: bloc ? bloc.state.kind : "initial"
    readonly property string firstText: !user ? "" : (isPAT ? (user.username || "") : (user.emailAddress || ""))

    color: "white"

    function signIn() {
        bloc.loginOnPressed(url, emailField.text, tokenField.text, isPAT, customDomain)
    }

    function react() {
        if (!screen.visible)
            return
        const state = bloc.state
        switch (state.kind) {
        case "invalidData":
            CommonFunctions.showToast(screen.isPAT
                ? L.text("enterValidUsernameAndPersonalAccessToken", "Please enter your user name and a personal access token.")
                : L.text("enterValidEmailAndToken", "Please enter a valid e-mail address and token."))
            break
        case "success":
            LoginCommonFunctions.handleMainNavigation(state.displayName, false, false)
            break
        case "error":
            // Anything but a refused token says what happened instead.
            if (state.reason) {
                CommonFunctions.alertDialog(L.text("alert", "Alert"), state.reason, null, "", "ok", "", "Ok")
                break
            }
            CommonFunctions.alertDialog(L.text("alert", "Alert"),
                screen.isPAT
                    ? L.text("yourUsernameOrPersonalAccessTokenIsNotCorrect", "Your user name or personal access token is not correct.")
                    : L.text("yourEmailOrTokenIsNotCorrect", "Your e-mail address or token is not correct."),
                null, "", "ok", "", "OK")
            break
        case "goToWebView":
            LoginCommonFunctions.openTokenPage(screen.url, screen.isPAT)
            break
        }
    }

    Connections {
        target: screen.bloc
        function onStateChanged() { screen.react() }
    }

    // The onboarding highlights of the two fields, one after the other, when
    // the onboarding tips are on.
    function startShowcase() {
        if (LoginCommonFunctions.showOnboardingTips())
            emailField.startShowcase()
    }
    Component.onCompleted: Qt.callLater(screen.startShowcase)

    LoginAppBar {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        showBack: AppBlocValues.activeConfig.canEditSiteUrl && screen.fromUrlScreen
        backName: "generateToken.backButton"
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
                id: emailField
                objectName: "generateToken.emailField"
                width: parent.width
                initialValue: screen.firstText
                hintText: screen.isPAT ? L.text("username", "Username") : L.text("email", "E-mail address")
                keyboardType: screen.isPAT ? Qt.ImhNone : Qt.ImhEmailCharactersOnly
                textInputAction: Qt.EnterKeyNext
                icon: Icons.account
                iconSize: 32
                showcaseKey: "generateToken.emailShowcase"
                showcaseDescription: screen.isPAT
                    ? L.text("usernameShowcase", "Enter the user name you sign in to Jira with.")
                    : L.text("emailShowcase", "Enter the e-mail address of your Atlassian account.")
                onShowcaseFinished: tokenField.startShowcase()
                onEditingComplete: tokenField.input.forceActiveFocus()
            }

            AppFormField {
                id: tokenField
                objectName: "generateToken.tokenField"
                width: parent.width
                hintText: screen.isPAT ? L.text("personalAccessToken", "Personal access token") : L.text("token", "Token")
                obscureText: true
                icon: Icons.key
                iconSize: 32
                showcaseKey: "generateToken.tokenShowcase"
                showcaseDescription: screen.isPAT
                    ? L.text("patShowcase", "Paste a personal access token made in your Jira profile.")
                    : L.text("apiTokenShowcase", "Paste an API token made in your Atlassian account.")
                onEditingComplete: {
                    CommonUtils.closeKeyboard(screen)
                    screen.signIn()
                }
            }

            LoginLinkButton {
                objectName: "generateToken.generateTokenLink"
                anchors.right: parent.right
                linkColor: Theme.color(ColorKey.AccentColor)
                text: L.text("generateToken", "Generate a token")
                onClicked: screen.bloc.generateTokenOnPress(screen.url, emailField.text)
            }

            SubmitButton {
                objectName: "generateToken.signInButton"
                width: parent.width
                text: L.text("loginButton", "Login")
                textSize: 16
                loading: screen.kind === "loading"
                pressAction: function() { screen.signIn() }
            }

            LoginLinkButton {
                objectName: "generateToken.howTo"
                width: parent.width
                text: L.text("howToGenerateATokenAndLogin", "How to generate a token and log in?")
                onClicked: {
                    CommonUtils.closeKeyboard(screen)
                    LoginCommonFunctions.showLoginStepsWebView()
                }
            }
        }
    }
}
