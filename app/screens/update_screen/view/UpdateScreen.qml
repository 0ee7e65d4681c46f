import QtQuick
import QtQuick.Controls
import Orvane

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
    readonly property string title: isRequired ? L.text("updateRequired", "Update Required")
                                   : showAppUpdate ? L.text("newVersion", "New Version")
                                   : L.text("newAddOnVersion", "New Add-on Version")

    signal updateRequested()
    signal whatsNewRequested()
    signal addonUpdateGuideRequested(string url, string title)
    signal backRequested()

    // The add-on update guide, as a web page.
    function onAddonUpdate() {
        addonUpdateGuideRequested(addonGuideUrl, L.text("howToUpdateVelmoraAddOn", "How to Update Velmora Add-on?"))
    }

    color: Theme.color(ColorKey.Background)

    Rectangle {
        id: titleBar
        width: parent.width
        height: 56
        color: Theme.color(ColorKey.BottomSheetBackground)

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
            font.family: Theme.fontFamily
            font.weight: Font.Medium
            color: Theme.color(ColorKey.PrimaryText)
        }
        Button {
            objectName: "whatsNewButton"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            flat: true
            text: L.text("whatsNew", "What's new")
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
            title: L.text("platformApp", "%1 App").arg(screen.platformLabel)
            subtitle: L.text("newVersionNumber", "New Version %1").arg(screen.latestVersionText)
            hasUpdateAction: true
            updateLabel: L.text("update", "Update")
            iconSource: screen.appIconSource
            onUpdateClicked: screen.updateRequested()
        }

        AppUpdateCard {
            objectName: "addonCard"
            width: parent.width
            visible: screen.showAddonUpdate
            title: L.text("productJiraAddon", "%1 Jira Addon").arg(screen.productLabel)
            subtitle: L.text("newVersion", "New Version") + " " + screen.addonVersionText
            warningText: L.text("youNeedToInformYourJiraAdminToUpdate", "You need to inform your Jira admin to update")
            linkText: L.text("howToUpdateVelmoraAddOn", "How to Update Velmora Add-on?")
            hasLinkAction: true
            iconSource: screen.appIconSource
            onLinkClicked: screen.onAddonUpdate()
        }
    }
}
