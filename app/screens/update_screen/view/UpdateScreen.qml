import QtQuick
import QtQuick.Controls

// Tells the user that the client, the server add-on or both have a newer
// version. Built from UpdateScreenRequest's map (isRequired, showAppUpdate,
// showAddonUpdate, latestVersionText, addonVersionText, addonGuideUrl); the
// page that shows it connects the signals.
Rectangle {
    id: screen

    property bool isRequired: false
    property bool showAppUpdate: false
    property bool showAddonUpdate: false
    property string latestVersionText
    property string addonVersionText
    property string addonGuideUrl
    // Pushed over another page: the title bar offers the way back.
    property bool canGoBack: false
    property url appIconSource

    readonly property string platformLabel: "Windows"
    readonly property string productLabel: "ORVD"
    readonly property string title: isRequired ? tr_("updateRequired", "Update Required")
                                   : showAppUpdate ? tr_("newVersion", "New Version")
                                   : tr_("newAddOnVersion", "New Add-on Version")

    signal updateRequested()
    signal whatsNewRequested()
    signal addonUpdateGuideRequested(string url, string title)
    signal backRequested()

    // Texts by key with their English fallback.
    function tr_(key, fallback) { return fallback }

    // The add-on update guide, as a web page.
    function onAddonUpdate() {
        addonUpdateGuideRequested(addonGuideUrl, tr_("howToUpdateVelmoraAddOn", "How to Update Velmora Add-on?"))
    }

    color: "#F4F5F7"

    Rectangle {
        id: titleBar
        width: parent.width
        height: 56
        color: "#FFFFFF"

        ToolButton {
            id: back
            objectName: "backButton"
            visible: screen.canGoBack
            anchors { left: parent.left; verticalCenter: parent.verticalCenter; leftMargin: 4 }
            text: "\u2190"
            onClicked: screen.backRequested()
        }
        Text {
            textFormat: Text.PlainText
            objectName: "titleText"
            anchors { left: back.visible ? back.right : parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            text: screen.title
            font.pixelSize: 18
            font.family: "MontserratMedium"
            color: "#172B4D"
        }
        Button {
            objectName: "whatsNewButton"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            flat: true
            text: screen.tr_("whatsNew", "What's new")
            onClicked: screen.whatsNewRequested()
        }
    }

    Column {
        anchors { top: titleBar.bottom; left: parent.left; right: parent.right; margins: 16 }
        spacing: 16

        AppUpdateCard {
            objectName: "appCard"
            width: parent.width
            visible: screen.showAppUpdate
            title: screen.platformLabel + " App"
            subtitle: "New Version " + screen.latestVersionText
            hasUpdateAction: true
            updateLabel: screen.tr_("update", "Update")
            iconSource: screen.appIconSource
            onUpdateClicked: screen.updateRequested()
        }

        AppUpdateCard {
            objectName: "addonCard"
            width: parent.width
            visible: screen.showAddonUpdate
            title: screen.productLabel + " Jira Addon"
            subtitle: screen.tr_("newVersion", "New Version") + " " + screen.addonVersionText
            warningText: screen.tr_("youNeedToInformYourJiraAdminToUpdate", "You need to inform your Jira admin to update")
            linkText: screen.tr_("howToUpdateVelmoraAddOn", "How to Update Velmora Add-on?")
            hasLinkAction: true
            iconSource: screen.appIconSource
            onLinkClicked: screen.onAddonUpdate()
        }
    }
}
