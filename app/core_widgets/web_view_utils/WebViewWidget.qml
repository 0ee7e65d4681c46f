import QtQuick
import QtQuick.Controls
import QtWebEngine
import Orvane

// An embedded browser for a page of the user's site: the first load carries the
// account's credential (to that site only), the linked client certificate
// answers the site's request for one, the caller's scripts run while the page
// loads and a thin bar shows the progress.
Item {
    id: root

    // The scripts to run in the page, in order; they run several times per load.
    property var scripts: []
    // The page to load.
    property string url: ""
    // function(url) → bool: whether a navigation the page starts may go on.
    property var navigationCallback: null

    readonly property alias controller: state
    readonly property alias view: browser

    WebViewWidgetController {
        id: state
        url: root.url
        scripts: root.scripts
        profile: browserProfile
        onRunScripts: (list) => {
            for (let i = 0; i < list.length; ++i)
                browser.runJavaScript(list[i])
        }
        onReloadRequested: (address) => browser.url = address
    }

    // Off the record: cookies and cache live as long as this view.
    WebEngineProfile {
        id: browserProfile
    }

    Rectangle {
        color: "white"
        width: root.Window.width
        height: root.Window.height
    }

    WebEngineView {
        id: browser
        anchors.fill: parent
        profile: browserProfile
        backgroundColor: "transparent"
        settings.playbackRequiresUserGesture: false
        settings.fullScreenSupportEnabled: true

        onLoadingChanged: (info) => {
            if (info.status === WebEngineView.LoadStartedStatus)
                state.handleLoadStarted(info.url)
            else
                state.handleLoadStopped(info.url)
        }
        onLoadProgressChanged: state.handleLoadProgress(loadProgress)
        onUrlChanged: state.handleHistoryUpdated(url)
        onNavigationRequested: (request) => {
            // Decided before the browser follows the redirect: the credential never goes to another origin.
            if (request.navigationType === WebEngineNavigationRequest.RedirectNavigation
                    && !state.acceptRedirect(request.url, request.isMainFrame)) {
                request.reject()
                return
            }
            // The first load is the view's own; the page's later navigations are the caller's to decide.
            if (request.navigationType === WebEngineNavigationRequest.TypedNavigation)
                return
            if (typeof root.navigationCallback === "function" && !root.navigationCallback(request.url))
                request.reject()
        }
        onSelectClientCertificate: (selection) => {
            const options = []
            for (let i = 0; i < selection.certificates.length; ++i) {
                const c = selection.certificates[i]
                options.push({ subject: c.subject, issuer: c.issuer,
                               effectiveDate: c.effectiveDate, expiryDate: c.expiryDate })
            }
            const choice = state.certificateChoice(options)
            if (choice >= 0)
                selection.select(choice)
        }
        onAuthenticationDialogRequested: (request) => {
            if (state.answerAuthentication()) {
                request.accepted = true
                request.dialogAccept("", "")
            }
        }
        onFullScreenRequested: (request) => request.accept()
        // The page's console stays out of the application's log.
        onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => {}

        Component.onCompleted: url = state.start()
    }

    ProgressBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 5
        from: 0
        to: 1
        value: state.progress
        visible: state.progressVisible
    }
}
