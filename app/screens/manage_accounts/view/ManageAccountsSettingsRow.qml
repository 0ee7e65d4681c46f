import QtQuick
import Orvane

// The settings row that opens "My Accounts" (with its back arrow).
SingleSettingsRow {
    objectName: "manageAccountsRow"
    icon: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#ffffff" d="M16 11a3 3 0 1 0 0-6 3 3 0 0 0 0 6zm-8 0a3 3 0 1 0 0-6 3 3 0 0 0 0 6zm0 2c-2.33 0-7 1.17-7 3.5V19h14v-2.5C15 14.17 10.33 13 8 13zm8 0c-.29 0-.62.02-.97.05A4.22 4.22 0 0 1 17 16.5V19h6v-2.5c0-2.33-4.67-3.5-7-3.5z"/></svg>'
    title: L.text("myAccounts", "My Accounts")
    onTap: () => AppNavigator.pushPage(Qt.resolvedUrl("ManageAccountsScreen.qml"), { fromSettings: true })
}
