import QtQuick
import QtQuick.Controls
import Orvane

// The home settings: the current account's switch for showing resolved
// issues. Leaving it rebuilds the home page from the stored selection.
Rectangle {
    id: page
    objectName: "homePageSettings"

    property bool isSecondPane: false
    // The stored value, read when the page is created.
    property bool showResolved: false

    color: "white"
    focus: !isSecondPane

    function back() {
        BlocRegistry.homeScreenBloc.getHomePageSelection(false)
        if (isSecondPane) {
            BlocRegistry.settingsBloc.hideSecondPane()
            return
        }
        AppNavigator.pushPageAndRemoveAll(Qt.resolvedUrl("../../home_screen/view/HomeScreen.qml"), { page: HomeShell.Settings })
    }

    // A system back rebuilds the home page and leaves this page where it is.
    Keys.onBackPressed: event => { BlocRegistry.homeScreenBloc.getHomePageSelection(false); event.accepted = true }

    Component.onCompleted: {
        showResolved = SettingsActions.showResolvedIssues()
        if (!isSecondPane)
            forceActiveFocus()
    }

    SettingsPageBar {
        id: bar
        width: parent.width
        title: L.text("homeSettings", "Home Settings")
        onBack: () => page.back()
    }

    Item {
        objectName: "showResolvedIssuesRow"
        anchors.top: bar.bottom
        anchors.topMargin: 12
        x: 16
        width: parent.width - 32
        height: 48
        Text {
            anchors.left: parent.left
            anchors.right: box.left
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("showResolvedIssues", "Show resolved issues")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.PrimaryText)
            font.family: "Montserrat"
            font.pixelSize: 16
        }
        Rectangle {
            TabStop.onActivated: page.showResolved = SettingsActions.toggleShowResolvedIssues(page.showResolved)
            id: box
            objectName: "showResolvedIssuesCheckbox"
            property bool checked: page.showResolved
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            radius: 4
            color: checked ? Theme.color(ColorKey.AccentColor) : "white"
            border.color: checked ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.LightGrayText)
            border.width: 2
            SvgPicture {
                anchors.centerIn: parent
                visible: box.checked
                width: 16
                height: 16
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#ffffff" d="M9 16.2 4.8 12l-1.4 1.4L9 19 21 7l-1.4-1.4z"/></svg>'
            }
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                cursorShape: Qt.PointingHandCursor
                // Every change toggles the value on screen.
                onClicked: page.showResolved = SettingsActions.toggleShowResolvedIssues(page.showResolved)
            }
        }
    }
}
