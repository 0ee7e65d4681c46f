import QtQuick
import QtQuick.Controls
import QtWebEngine
import Orvane

// The web sign-in: the site's own login pages in an embedded browser. Once
// the site's cookies show a Jira login the controller checks them, stores the
// account and hands over to the greeting (or, after an expired login, to the
// home screen).
Rectangle {
    id: screen
    objectName: "loginWebViewScreen"

    property string title: ""
    property string url: ""
    // The address the recovery after an expired login passes.
    property string baseUrl: ""
    property string customDomain: ""
    property bool isApiService: false
    // The certificate chosen on the site-URL screen (its stored id); 0: the current account's.
    property var certificateId: 0

    color: "white"

    LoginWebViewController {
        id: controller
        url: screen.url !== "" ? screen.url : screen.baseUrl
        isApiService: screen.isApiService
        certificateId: screen.certificateId
        profile: browserProfile
        onRunScripts: (list) => {
            for (let i = 0; i < list.length; ++i)
                browser.runJavaScript(list[i])
        }
        onReloadRequested: (address) => browser.url = address
    }

    // Off the record: the sign-in's cookies live as long as this page. No HTTP
    // cache either, so no page from an earlier visit is shown and nothing has
    // to be cleared: clearing a cache while the first page loads stalls that
    // load for good.
    WebEngineProfile {
        id: browserProfile
        httpCacheType: WebEngineProfile.NoCache
        httpUserAgent: controller.userAgent !== "" ? controller.userAgent : httpUserAgent
    }

    Item {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: screen.isApiService ? 106 : 56

        CustomIconButton {
            objectName: "loginWebView.backButton"
            anchors.left: parent.left
            anchors.leftMargin: 4
            y: 16
            onTapDown: controller.back()
            SvgPicture {
                anchors.fill: parent
                rotation: AppBlocValues.isRightToLeft ? 180 : 0
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#434343" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "loginWebView.title"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 16
            text: screen.title
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.color(ColorKey.PrimaryText)
        }
        Text {
            textFormat: Text.PlainText
            objectName: "loginWebView.subtitle"
            visible: screen.isApiService
            anchors.horizontalCenter: parent.horizontalCenter
            y: 66
            height: 30
            text: controller.url
            elide: Text.ElideMiddle
            font.pixelSize: 13
            color: "#757575"
        }
    }

    Rectangle {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: "white"

        WebEngineView {
            id: browser
            objectName: "loginWebView.browser"
            anchors.fill: parent
            profile: browserProfile
            backgroundColor: "transparent"
            settings.playbackRequiresUserGesture: false
            settings.fullScreenSupportEnabled: true

            onLoadingChanged: (info) => {
                if (info.status === WebEngineView.LoadStartedStatus)
                    controller.handleLoadStarted()
                else
                    controller.handleLoadStopped(info.url)
            }
            onLoadProgressChanged: controller.handleLoadProgress(loadProgress)
            // The sign-in pages are laid out for this view: a zoom in springs
            // back to the page's own scale.
            onZoomFactorChanged: if (zoomFactor > 1.0) zoomFactor = 1.0
            // Every navigation is allowed; it only tells the controller where the page goes.
            onNavigationRequested: (request) => controller.handleNavigationRequested(request.url)
            // No page gets the camera, the microphone or any other device.
            onFeaturePermissionRequested: (securityOrigin, feature) =>
                grantFeaturePermission(securityOrigin, feature, false)
            onSelectClientCertificate: (selection) => {
                const options = []
                for (let i = 0; i < selection.certificates.length; ++i) {
                    const c = selection.certificates[i]
                    options.push({ subject: c.subject, issuer: c.issuer })
                }
                const choice = controller.certificateChoice(selection.host, options)
                if (choice >= 0)
                    selection.select(choice)
            }
            onAuthenticationDialogRequested: (request) => {
                if (controller.clientCertificateLinked) {
                    request.accepted = true
                    request.dialogAccept("", "")
                }
            }
            onFullScreenRequested: (request) => request.accept()
            onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => {}

            Component.onCompleted: {
                controller.handleCreated()
                url = controller.startUrl()
            }
        }

        FullPageLoader {
            objectName: "loginWebView.loader"
            anchors.fill: parent
            visible: controller.isLoading
        }
    }
}
