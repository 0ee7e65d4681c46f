import QtQuick
import Orvane

// Holds one embedded web view for a test. The test's server certificate comes
// from a CA the browser does not know, so this host (not the view) accepts it.
Item {
    id: host
    width: 640
    height: 480

    property string pageUrl: ""
    property var pageScripts: []
    readonly property alias widget: web

    WebViewWidget {
        id: web
        anchors.fill: parent
        url: host.pageUrl
        scripts: host.pageScripts
        navigationCallback: function (url) { return String(url).indexOf("blocked") < 0 }
    }

    Connections {
        target: web.view
        function onCertificateError(error) { error.acceptCertificate() }
    }
}
