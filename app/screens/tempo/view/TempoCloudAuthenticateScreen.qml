import QtQuick
import Orvane

// Shown when Tempo Cloud refused a request for want of a valid API token:
// explains that a token is needed and leads to the token page.
Rectangle {
    id: page
    objectName: "tempoCloudAuthenticateScreen"
    color: "white"

    Component.onCompleted: AnalyticsManager.logEvent("tempoCloudAuthentication")

    WorkLogBar {
        id: bar
        width: parent.width
        title: L.text("authenticationRequired", "Authentication Required")
        onBack: () => AppNavigator.popRoute(page)
    }

    EmptyState {
        objectName: "tempoAuthenticationEmptyState"
        anchors.top: bar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        height: parent.height - bar.height
        vectorPath: "assets/svg/tempo_cloud_authentication_screen.svg"
        title: L.text("authenticationRequired", "Authentication Required")
        message: L.text("tempoAuthenticationText", "To unlock this feature, please add a Tempo API Token")
        actionText: L.text("authenticateNow", "Add API Token")
        action: () => AppNavigator.pushPage(
                    Qt.resolvedUrl("TempoGenerateCloudTokenScreen.qml"), { authenticatePage: page })
    }
}
