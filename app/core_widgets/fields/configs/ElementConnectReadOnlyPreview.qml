import QtQuick
import QtQuick.Controls
import QtWebEngine
import Orvane

// The preview page of a read-only Elements Connect field's HTML display. The
// document is shown as a document only: no scripts, no local files, no
// permissions; a link opens in the browser. Its server-relative resources
// resolve against the account's site.
Rectangle {
    id: page
    objectName: "elementConnectReadOnlyPreview"

    property string title: ""
    property string html: ""
    property url baseUrl

    implicitWidth: 640
    implicitHeight: 660
    color: "white"

    function close() { AppNavigator.popRoute(page) }

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: "white"
        Row {
            anchors.fill: parent
            anchors.leftMargin: 8
            spacing: 8
            ToolButton {
                objectName: "readOnlyPreviewBack"
                anchors.verticalCenter: parent.verticalCenter
                text: "\u2190"
                font.pixelSize: 22
                onClicked: page.close()
            }
            Text {
                objectName: "readOnlyPreviewTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: page.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                width: page.width - 80
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: 600
                color: Theme.color(ColorKey.ScreenTitle)
            }
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#E1E4E8" }
    }

    WebEngineProfile {
        id: previewProfile
    }

    WebEngineView {
        id: browser
        objectName: "readOnlyPreviewView"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        profile: previewProfile
        settings.javascriptEnabled: false
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        settings.pluginsEnabled: false
        onNavigationRequested: (request) => {
            if (request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation) {
                request.reject()
                WebLinkLauncher.openInBrowser(request.url.toString())
            }
        }
        onFeaturePermissionRequested: (origin, feature) => grantFeaturePermission(origin, feature, false)
        Component.onCompleted: loadHtml(page.html, page.baseUrl)
    }
}
