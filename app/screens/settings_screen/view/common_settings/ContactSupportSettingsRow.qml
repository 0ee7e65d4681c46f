import QtQuick
import Orvane

// The contact-support row: logs the tap and starts the support mail with the
// application's facts (`isLogin`: from a sign-in screen, before any account).
SingleSettingsRow {
    id: row
    objectName: "contactSupportRow"

    property bool isLogin: false

    SettingsIcons { id: icons }
    icon: icons.telephone
    title: L.text("contactSupportViaEmail", "Contact support via e-mail")
    onTap: () => {
        AnalyticsManager.logEvent("contactSupportByEmailButton", { isLogin: row.isLogin })
        CommonFunctions.contactSupportFunctionality(row.isLogin)
    }
}
