import QtQuick
import Orvane

// The about row: on a wide settings page the about page opens in the second
// pane (through `openInSecondPane(url, properties)`), otherwise it is pushed
// on the root navigator.
SingleSettingsRow {
    id: row
    objectName: "aboutRow"

    property bool isTablet: false
    property var openInSecondPane: null        // function(url, properties)

    SettingsIcons { id: icons }
    icon: icons.information
    title: L.text("about", "About")
    onTap: () => {
        const page = Qt.resolvedUrl("../AboutScreen.qml")
        if (isTablet && typeof openInSecondPane === "function") {
            openInSecondPane(page, { isSecondPane: true })
            return
        }
        AppNavigator.pushPage(page, { isSecondPane: false })
    }
}
