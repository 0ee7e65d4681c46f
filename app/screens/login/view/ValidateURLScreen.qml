import QtQuick
import QtQuick.Controls
import Orvane

// The first sign-in screen: the user types the address of a Jira site and
// chooses to sign in. ValidateUrlBloc checks the site; on its answer this
// screen opens the token, password or web-view sign-in.
Rectangle {
    id: screen
    objectName: "validateUrlScreen"

    // A back arrow (the account list opens this screen to add an account or
    // to sign a stored one in again).
    property bool showBack: false
    // A stored account to sign in again ({baseUrl, username, emailAddress, …}); null for none.
    property var user: null

    readonly property var bloc: BlocRegistry.validateUrlBloc
    readonly property var config: AppBlocValues.activeConfig
    readonly property string kind: bloc ? bloc.state.kind : "initial"
    readonly property bool presetFixed: config.defaultJiraUrl !== "" && !config.canEditSiteUrl
    readonly property string firstUrl: user && user.baseUrl ? user.baseUrl : config.defaultJiraUrl
    // The client certificate the probe presents ({id, tag, fileName}); null for none.
    property var chosenCertificate: null
    readonly property var chosenId: chosenCertificate ? chosenCertificate.id : 0

    color: "white"

    function pageUrl(file) { return Qt.resolvedUrl(file) }

    function signIn() {
        if (kind === "basicLoading")
            return
        certificateFailure(bloc.basicLoginButtonPressedWith(urlField.text, chosenId))
    }

    // A chosen certificate that does not load (a wrong password) is told, not sent.
    function certificateFailure(text) {
        if (text)
            CommonFunctions.showToast(L.text("certificatesNotLoaded", "The client certificates could not be loaded"))
    }

    // The site answered at its https address for the http one typed: the
    // field shows the address the sign-in goes on with.
    function showAddressTaken(url) {
        const typed = urlField.text.trim().toLowerCase()
        if (typed.startsWith("http://") && url.toLowerCase().startsWith("https://"))
            urlField.text = url
    }

    function detectCertificate(text) {
        const found = CertificatesManagerUI.certificateForUrl(text)
        if (found.id === undefined || found.id === chosenId)
            return
        chosenCertificate = found
        CertificatesManagerUI.showDetectedToast()
    }

    function openCertificatePicker() {
        CertificatesManagerUI.showCertificatesListPicker(true, chosenId).then(function(result) {
            if (result && result.id !== undefined)
                screen.chosenCertificate = result.id ? result : null
        })
    }

    Connections {
        target: CertificatesManagerUI
        function onConfigureRequested() { if (screen.visible) screen.openCertificatePicker() }
    }

    function showHelp() {
        CommonUtils.closeKeyboard(screen)
        LoginCommonFunctions.showLoginStepsWebView()
    }

    function react() {
        // Only the screen on top answers the app-wide bloc.
        if (!screen.visible)
            return
        const state = bloc.state
        switch (state.kind) {
        case "brandUrl":
            urlField.text = state.url
            if (state.isCloud)
                AppNavigator.pushPageAndRemoveAll(pageUrl("GenerateTokenScreen.qml"),
                    { url: state.url, user: screen.user, isPAT: false, fromUrlScreen: true, customDomain: "" })
            else
                AppNavigator.pushPageAndRemoveAll(pageUrl("CredentialsScreen.qml"), { url: state.url, user: screen.user })
            break
        case "goToCredentials":
            screen.showAddressTaken(state.url)
            AppNavigator.pushPage(pageUrl("CredentialsScreen.qml"), { url: state.url, user: screen.user })
            break
        case "goToGenerateToken":
            screen.showAddressTaken(state.url)
            AppNavigator.pushPage(pageUrl("GenerateTokenScreen.qml"),
                { url: state.url, user: screen.user, isPAT: state.isPAT, fromUrlScreen: true,
                  customDomain: state.customDomain })
            break
        case "redirected":
            // Another site answered: the sign-in goes there only when the user says so.
            CommonFunctions.alertDialog(L.text("siteRedirectsTitle", "This address sends you elsewhere"), state.text,
                function() {
                    urlField.text = state.target
                    screen.signIn()
                }, "cancel", "continue", "Cancel", "Continue")
            break
        case "goToWebView":
            AppNavigator.pushPage(pageUrl("LoginWebViewScreen.qml"),
                { title: L.text("ssoLoginUsingWeb", "Sign in using the web"), url: state.url, isApiService: false,
                  certificateId: screen.chosenId })
            break
        case "empty":
            CommonFunctions.showToast(L.text("pleaseEnterUrl", "Please enter a URL"))
            break
        case "error":
            // The words say what happened; the address typed stays in the field.
            if (state.message === "sslCertError") {
                CommonFunctions.alertDialog(state.title, state.text, function() { screen.openCertificatePicker() },
                    "ok", "configureClientCertificate", "Ok", "Configure client certificate")
            } else if (state.message === "loginThroughSSO" && screen.config.loginType !== LoginType.BASIC) {
                CommonFunctions.alertDialog(state.title, state.text, function() {
                    screen.certificateFailure(screen.bloc.ssoLoginButtonPressedWith(urlField.text, screen.chosenId))
                }, "ok", "ssoLoginUsingWeb", "Ok", "Sign in using the web")
            } else if (state.message === "notJira") {
                CommonFunctions.alertDialog(state.title, state.text, function() {
                    AnalyticsManager.logEvent("howToLogin")
                    LoginCommonFunctions.showLoginStepsWebView()
                }, "ok", "help", "Ok", "Help")
            } else {
                CommonFunctions.alertDialog(state.title, state.text, function() {}, "", "ok", "", "Ok")
            }
            break
        }
    }

    Connections {
        target: screen.bloc
        function onStateChanged() { screen.react() }
    }

    Component.onCompleted: {
        Qt.callLater(function() {
            screen.bloc.reset()
            if (screen.presetFixed)
                screen.certificateFailure(screen.bloc.validateGivenUrlWith(screen.config.defaultJiraUrl, screen.chosenId))
        })
    }

    // A check still running after 3 s says it is waiting and offers Cancel.
    Timer {
        id: waitTimer
        property bool fired: false
        interval: 3000
        // Repeats so that it keeps running (and the notice up) while the check does.
        repeat: true
        running: screen.kind === "basicLoading" || screen.kind === "ssoLoading"
        onRunningChanged: if (running) fired = false
        onTriggered: fired = true
    }
    Rectangle {
        objectName: "validateUrlWaiting"
        visible: waitTimer.fired && waitTimer.running
        z: 2
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 24, waitRow.implicitWidth + 32)
        height: waitRow.implicitHeight + 16
        radius: 8
        color: "white"
        border.color: "#dfe1e6"
        Row {
            id: waitRow
            anchors.centerIn: parent
            spacing: 16
            Text {
                objectName: "validateUrlWaitingText"
                anchors.verticalCenter: parent.verticalCenter
                text: L.text("stillWaiting", "Still waiting for the site…")
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
            Button {
                objectName: "validateUrlWaitCancel"
                text: L.text("cancel", "Cancel")
                onClicked: screen.bloc.cancel()
            }
        }
    }

    LoginAppBar {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        showBack: screen.showBack
        backName: "validateUrl.backButton"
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
                titleName: "validateUrlTitle"
                title: L.text("login", "Login")
                subtitle: L.text("selectLoginMethod", "Enter your Jira site URL and select a login method")
            }

            AppFormField {
                id: urlField
                objectName: "validateUrl.urlField"
                width: parent.width
                initialValue: screen.firstUrl
                hintText: L.text("yourWebsiteUrl", "Your Jira site URL")
                keyboardType: Qt.ImhUrlCharactersOnly
                enabled: !(screen.kind !== "error" && screen.presetFixed)
                icon: 59397
                iconSize: 25
                iconActs: true
                onIconPressed: screen.showHelp()
                onTextChanged: screen.detectCertificate(text)
                onEditingComplete: {
                    CommonUtils.closeKeyboard(screen)
                    screen.signIn()
                }
            }

            SubmitButton {
                objectName: "validateUrl.continueButton"
                width: parent.width
                visible: screen.config.loginType !== LoginType.SSO
                text: L.text("login", "Login")
                textSize: 14
                loading: screen.kind === "basicLoading"
                pressAction: function() { screen.signIn() }
            }

            SubmitButton {
                objectName: "validateUrl.ssoButton"
                width: parent.width
                visible: screen.config.loginType !== LoginType.BASIC
                text: L.text("ssoLoginUsingWeb", "Sign in using the web")
                loading: screen.kind === "ssoLoading"
                pressAction: function() { screen.certificateFailure(screen.bloc.ssoLoginButtonPressedWith(urlField.text, screen.chosenId)) }
            }

            LoginLinkButton {
                objectName: "validateUrl.certificateButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: (screen.chosenCertificate ? "\u2714 " : "\u2699 ")
                      + L.text("configureClientCertificate", "Configure client certificate")
                      + (screen.chosenCertificate ? " (" + screen.chosenCertificate.tag + ")" : "")
                onClicked: screen.openCertificatePicker()
            }

            LoginLinkButton {
                objectName: "validateUrl.notAbleToLogin"
                anchors.horizontalCenter: parent.horizontalCenter
                text: L.text("notAbleToLogin", "Not able to login?")
                onClicked: {
                    AnalyticsManager.logEvent("notAbleToLogin")
                    CommonFunctions.contactSupportFunctionality(true)
                }
            }
        }
    }
}
