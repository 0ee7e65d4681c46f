import QtQuick
import Orvane

// The change-language row: from a sign-in screen, or on a narrow window, the
// languages page is pushed on the root navigator; on a wide settings page it
// opens in the second pane (through `openInSecondPane(url, properties)`).
SingleSettingsRow {
    id: row
    objectName: "changeLanguageRow"

    property bool wide: false
    property bool isLogin: false
    property var openInSecondPane: null        // function(url, properties)

    SettingsIcons { id: icons }
    icon: icons.translation
    title: L.text("changeLanguage", "Change language")
    onTap: () => {
        const page = Qt.resolvedUrl("../LanguagesScreen.qml")
        if (wide && !isLogin && typeof openInSecondPane === "function") {
            openInSecondPane(page, { isSecondPane: true })
            return
        }
        AppNavigator.pushPage(page, { isSecondPane: false })
    }
}
