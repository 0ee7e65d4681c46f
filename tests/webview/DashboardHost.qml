import QtQuick
import Orvane

// Holds one dashboard web view for a test.
Item {
    id: host
    width: 800
    height: 600

    property string viewUrl: ""
    readonly property alias dashboard: page

    DashboardWebView {
        id: page
        anchors.fill: parent
        title: "Team overview"
        viewUrl: host.viewUrl
    }
}
