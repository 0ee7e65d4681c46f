import QtQuick
import QtQuick.Controls
import Orvane

// The start pane of the settings page: the profile header, the two buttons
// and the setting rows in one scrolling list.
Item {
    id: pane

    // The settings page (SettingsScreen).
    property var page
    readonly property var s: page.shown
    readonly property bool wide: page.wide
    readonly property string pagesDir: Qt.resolvedUrl(".")

    SettingsIcons { id: icons }

    Column {
        visible: pane.s.kind === "ErrorRefreshingSettings"
        anchors.centerIn: parent
        spacing: 14
        Text {
            objectName: "settingsError"
            anchors.horizontalCenter: parent.horizontalCenter
            text: L.text("requestTimeout", "The request timed out, try again")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.LightGrayText)
            font.family: "Montserrat"
            font.pixelSize: 14
        }
        Button {
            objectName: "settingsErrorRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: L.text("retry", "Retry")
            onClicked: pane.page.bloc.refreshLocalDataBase()
        }
    }

    Flickable {
        id: flick
        objectName: "settingsList"
        visible: pane.s.kind === "RefreshSettingsDone"
        anchors.fill: parent
        contentHeight: column.height + 40
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            y: 20
            width: pane.wide ? Math.min(400, flick.width - 32) : flick.width - 32
            x: pane.wide && AppBlocValues.isRightToLeft ? flick.width - width - 16 : 16
            spacing: 10

            // The profile header.
            Row {
                objectName: "settingsHeader"
                width: parent.width
                spacing: 14
                Rectangle {
                    width: pane.wide ? 100 : 70
                    height: width
                    radius: width / 2
                    color: Theme.color(ColorKey.SelectedChip)
                    clip: true
                    Image {
                        objectName: "settingsAvatar"
                        anchors.fill: parent
                        source: pane.s.avatar ? SiteImages.source(pane.s.avatar, { circle: true, cover: true, updateUrl: false }) : ""
                        fillMode: Image.PreserveAspectCrop
                        sourceSize.width: width * 2
                        sourceSize.height: height * 2
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (pane.wide ? 100 : 70) - 14
                    spacing: 4
                    Text {
                        objectName: "settingsDisplayName"
                        width: parent.width
                        text: pane.s.displayName || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.color(ColorKey.PrimaryText)
                        font.family: "Montserrat"
                        font.pixelSize: 20
                        font.weight: 600
                    }
                    Text {
                        objectName: "settingsProfileText"
                        width: parent.width
                        text: pane.s.profileText || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.WrapAnywhere
                        color: Theme.color(ColorKey.LightGrayText)
                        font.family: "Montserrat"
                        font.pixelSize: 12
                    }
                }
            }

            Item { width: 1; height: 6 }

            Row {
                width: parent.width
                spacing: 10
                Button {
                    objectName: "editProfileButton"
                    width: (parent.width - 10) / 2
                    text: L.text("editProfile", "Edit Profile")
                    onClicked: {
                        const url = pane.pagesDir + "EditProfile.qml"
                        if (pane.wide)
                            pane.page.openInSecondPane(url, { isSecondPane: true })
                        else
                            pane.page.replaceHome(url, { isSecondPane: false })
                    }
                }
                Button {
                    objectName: "manageAccountButton"
                    width: (parent.width - 10) / 2
                    text: L.text("manageAccount", "Manage Accounts")
                    onClicked: pane.page.replaceHome(Qt.resolvedUrl("../../manage_accounts/view/ManageAccountsScreen.qml"),
                                                     { fromSettings: true })
                }
            }

            Item { width: 1; height: 6 }

            ClientCertificateSettingsRow {
                width: parent.width
                iconSize: 20
            }
            ChangeLanguageSettingsRow {
                width: parent.width
                wide: pane.wide
                openInSecondPane: (url, properties) => pane.page.openInSecondPane(url, properties)
            }
            SingleSettingsRow {
                objectName: "homeSettingsRow"
                width: parent.width
                icon: icons.house
                title: L.text("homeSettings", "Home Settings")
                onTap: () => {
                    const url = pane.pagesDir + "HomePageSettings.qml"
                    if (pane.wide)
                        pane.page.openInSecondPane(url, { isSecondPane: true })
                    else
                        pane.page.replaceHome(url, { isSecondPane: false })
                }
            }
            SingleSettingsRow {
                objectName: "deleteCachedFilesRow"
                width: parent.width
                icon: icons.wasteBin
                title: L.text("deleteCachedImageSettings", "Delete cached files")
                onTap: () => CommonFunctions.openScreen(pane.pagesDir + "SettingsConfirmDialog.qml",
                                                        { mode: "cleanUp" }, { barrierDismissible: false })
            }
            SingleSettingsRow {
                objectName: "whatsNewRow"
                visible: UpdateManager.hasReleaseNotes
                height: visible ? implicitHeight : 0
                width: parent.width
                icon: icons.seal
                title: L.text("whatsNew", "What's new")
                onTap: () => {
                    const url = pane.pagesDir + "whats_new_screen/WhatsNewScreen.qml"
                    if (pane.wide)
                        pane.page.openInSecondPane(url, { isSecondPane: true })
                    else
                        CommonFunctions.openScreen(url, { isSecondPane: false })
                }
            }
            SingleSettingsRow {
                objectName: "checkForUpdatesRow"
                width: parent.width
                icon: icons.upwardArrow
                iconSize: 20
                title: L.text("checkForUpdates", "Check for updates")
                onTap: () => UpdateManager.startCheckForUpdate(true, true)
            }
            ContactSupportSettingsRow { width: parent.width }
            AboutSettingsRow {
                width: parent.width
                isTablet: pane.wide
                openInSecondPane: (url, properties) => pane.page.openInSecondPane(url, properties)
            }
            SingleSettingsRow {
                objectName: "signOutRow"
                width: parent.width
                icon: icons.exitArrow
                title: L.text("signOut", "Sign out")
                titleColor: Theme.color(ColorKey.RedColor)
                onTap: () => CommonFunctions.openScreen(pane.pagesDir + "SettingsConfirmDialog.qml",
                                                        { mode: "signOut" }, { barrierDismissible: false })
            }
        }
    }
}
