import QtQuick
import Orvane

// The update screen as a page of the navigator: built from the update
// manager's request map, its update button starts the platform update, the
// add-on guide opens as a web page and the back button leaves.
Item {
    id: page
    objectName: "updateScreenPage"

    property var screen: ({})
    property bool canGoBack: false

    UpdateScreen {
        anchors.fill: parent
        isRequired: !!page.screen.isRequired
        showAppUpdate: !!page.screen.showAppUpdate
        showAddonUpdate: !!page.screen.showAddonUpdate
        latestVersionText: page.screen.latestVersionText || ""
        addonVersionText: page.screen.addonVersionText || ""
        addonGuideUrl: page.screen.addonGuideUrl || ""
        canGoBack: page.canGoBack
        appIconSource: PageElements.assetUrl("assets/Icons/desktop_app_icon.png")
        onUpdateRequested: UpdateManager.startUpdate()
        onAddonUpdateGuideRequested: (url, title) => CommonFunctions.showWebView(url, title)
        onBackRequested: AppNavigator.popRoute(page)
        onWhatsNewRequested: CommonFunctions.openScreen(
            Qt.resolvedUrl("../../settings_screen/view/whats_new_screen/WhatsNewScreen.qml"), { isSecondPane: false })
    }
}
