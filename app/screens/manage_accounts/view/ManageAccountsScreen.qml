import QtQuick
import QtQuick.Controls
import Orvane

// "My Accounts": every stored account, the most recently used first. A
// signed-in row switches the app to that account; a signed-out one opens the
// site-URL screen to sign it in again; "+" adds an account; the cross deletes
// one after a confirmation.
Rectangle {
    id: screen
    objectName: "manageAccountsScreen"
    // Opened from the settings (false when it is the first screen).
    property bool fromSettings: false
    readonly property var accountsState: bloc.state
    readonly property bool showBack: fromSettings && accountsState.kind === "ManageAccountsUsersLoaded" && accountsState.showBack === true
    readonly property url urlScreen: Qt.resolvedUrl("../../login/view/ValidateURLScreen.qml")
    color: Theme.color(ColorKey.Background)
    focus: true

    ManageAccountsBloc { id: bloc }

    function goBack() {
        BlocRegistry.homeScreenBloc.getHomePageSelection(false)
        AppNavigator.pushPageAndRemoveAll(Qt.resolvedUrl("../../home_screen/view/HomeScreen.qml"), { page: HomeShell.Settings })
    }

    function tapped(userId, isLoggedIn) {
        if (isLoggedIn) {
            bloc.switchAccountTo(userId)
            return
        }
        bloc.pauseUpdates()
        AppNavigator.pushPage(urlScreen, { showBack: true, user: bloc.accountValues(userId) })
            .then(function() { bloc.resumeUpdates() })
    }

    function confirmDelete(userId) {
        CommonFunctions.alertDialog(L.text("alert", "Alert"),
                                    L.text("confirmDeleteAccount", "Are you sure you want to delete this account?"),
                                    function() { bloc.deleteAccount(userId) }, "cancel", "delete", "Cancel", "Delete")
    }

    Keys.onBackPressed: event => { if (screen.showBack) screen.goBack(); event.accepted = true }

    Component.onCompleted: bloc.requestAllUsers()

    Connections {
        target: bloc
        function onSwitched() { AppNavigator.pushPageAndRemoveAll(Qt.resolvedUrl("../../../main/AppHome.qml"), { appBloc: BlocRegistry.appBloc }) }
        function onListEmptiedChanged() {
            if (bloc.listEmptied)
                AppNavigator.pushPageAndRemoveAll(screen.urlScreen, { showBack: false, user: null })
        }
    }

    // The app bar: title, the hint under it and, from the settings, a back arrow.
    Item {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 72

        CustomIconButton {
            objectName: "manageAccounts.backButton"
            visible: screen.showBack
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            onTapDown: screen.goBack()
            SvgPicture {
                anchors.fill: parent
                rotation: AppBlocValues.isRightToLeft ? 180 : 0
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#434343" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
            }
        }
        Column {
            anchors.centerIn: parent
            spacing: 4
            Text {
                objectName: "manageAccounts.title"
                anchors.horizontalCenter: parent.horizontalCenter
                text: L.text("myAccounts", "My Accounts")
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: Theme.color(ColorKey.PrimaryText)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: L.text("selectAccount", "Select an account to log in")
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: "#9E9E9E"
            }
        }
    }

    // Where the desktop offers no key store, the stored sign-ins are keyed
    // with a key in a file only the user can read: said once, above the list.
    Text {
        id: keyStoreNotice
        objectName: "manageAccounts.keyStoreNotice"
        anchors.top: appBar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(650, parent.width) - 32
        visible: DatabaseKeyGate.withoutKeyStore
        height: visible ? implicitHeight + 8 : 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: L.text("signInsWithoutKeyStore", "Sign-ins are stored without the desktop's key store")
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: "#757575"
    }

    Item {
        id: body
        anchors.top: keyStoreNotice.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(650, parent.width)

        BusyIndicator {
            objectName: "manageAccounts.loading"
            anchors.centerIn: parent
            visible: screen.accountsState.kind === "ManageAccountsLoading"
            running: visible
        }

        Text {
            textFormat: Text.PlainText
            objectName: "manageAccounts.error"
            anchors.centerIn: parent
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: screen.accountsState.kind === "ManageAccountsError"
            text: screen.accountsState.message || ""
            color: Theme.color(ColorKey.PrimaryText)
        }

        AppListView {
            id: list
            objectName: "manageAccounts.list"
            anchors.fill: parent
            clip: true
            visible: screen.accountsState.kind === "ManageAccountsUsersLoaded" || screen.accountsState.kind === "ManageAccountsSwitchLoading"
            model: bloc.accounts
            footer: Item { width: list.width; height: 96 }
            delegate: Rectangle {
                TabStop.onActivated: screen.tapped(row.userId, row.isLoggedIn)
                id: row
                required property int index
                required property var userId
                required property string emailAddress
                required property string site
                required property string avatarUrl
                required property bool isLoggedIn
                required property bool isCurrent
                objectName: "manageAccounts.row." + index
                width: list.width
                height: 72
                color: tap.pressed ? Qt.darker(Theme.color(ColorKey.Background), 1.05) : "transparent"
                readonly property bool switching: screen.accountsState.kind === "ManageAccountsSwitchLoading"
                                                  && screen.accountsState.switchingUserId === row.userId

                TapHandler {
                    id: tap
                    onTapped: screen.tapped(row.userId, row.isLoggedIn)
                }

                Rectangle {
                    id: avatar
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    radius: 20
                    color: "#E0E0E0"
                    SvgPicture {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        visible: picture.status !== Image.Ready
                        svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#9E9E9E" d="M12 12a4 4 0 1 0 0-8 4 4 0 0 0 0 8zm0 2c-2.67 0-8 1.34-8 4v2h16v-2c0-2.66-5.33-4-8-4z"/></svg>'
                    }
                    Image {
                        id: picture
                        objectName: "manageAccounts.avatar." + row.index
                        anchors.fill: parent
                        sourceSize: Qt.size(80, 80)
                        source: row.avatarUrl.length ? SiteImages.source(row.avatarUrl, { circle: true, cover: true, account: row.userId, updateUrl: false }) : ""
                    }
                }

                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 16
                    anchors.right: currentMark.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        objectName: "manageAccounts.email." + row.index
                        width: parent.width
                        text: row.emailAddress
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.Medium
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "manageAccounts.site." + row.index
                        width: parent.width
                        text: row.site
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: "#757575"
                    }
                }

                // The account the app works in now: an accent bar and a tick.
                Rectangle {
                    visible: row.isCurrent
                    width: 4
                    height: parent.height
                    color: Theme.color(ColorKey.AccentColor)
                }
                SvgPicture {
                    id: currentMark
                    objectName: "manageAccounts.current." + row.index
                    visible: row.isCurrent
                    anchors.right: trailing.left
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: visible ? 22 : 0
                    height: 22
                    svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="' + Theme.color(ColorKey.AccentColor) + '" d="M9 16.17 4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z"/></svg>'
                }

                Item {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    BusyIndicator {
                        objectName: "manageAccounts.switching." + row.index
                        anchors.fill: parent
                        visible: row.switching
                        running: visible
                    }
                    CustomIconButton {
                        objectName: "manageAccounts.delete." + row.index
                        anchors.centerIn: parent
                        visible: !row.switching
                        onTapDown: screen.confirmDelete(row.userId)
                        SvgPicture {
                            anchors.fill: parent
                            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#757575" d="M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm5 13.59L15.59 17 12 13.41 8.41 17 7 15.59 10.59 12 7 8.41 8.41 7 12 10.59 15.59 7 17 8.41 13.41 12 17 15.59z"/></svg>'
                        }
                    }
                }
            }
        }
    }

    // Adds an account: the site-URL screen with its back arrow.
    Rectangle {
        id: addButton
        objectName: "manageAccounts.addButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: 56
        height: 56
        radius: 28
        color: addTap.pressed ? Qt.darker(Theme.color(ColorKey.AccentColor), 1.1) : Theme.color(ColorKey.AccentColor)
        Text {
            anchors.centerIn: parent
            text: "+"
            color: "white"
            font.pixelSize: 30
        }
        function addAccount() {
            bloc.prepareNewAccount()
            AppNavigator.pushPage(screen.urlScreen, { showBack: true, user: null })
        }
        // A tab stop: Enter and Space add an account as a tap does.
        TabStop.onActivated: addAccount()
        TapHandler {
            id: addTap
            onTapped: parent.addAccount()
        }
    }
}
