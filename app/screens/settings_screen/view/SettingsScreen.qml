import QtQuick
import QtQuick.Controls
import Orvane

// The settings page of the home shell: the signed-in account, the profile and
// account buttons and the setting rows. On a wide window the chosen settings
// page opens in a second pane beside the rows.
Rectangle {
    id: screen
    objectName: "settingsScreen"

    readonly property var bloc: BlocRegistry.settingsBloc
    readonly property var settingsState: bloc.state
    // The window is wide when its shortest side is above 600.
    readonly property bool wide: Math.min(Window.width, Window.height) > 600
    // The page of the second pane ({source, properties}) or null; kept while
    // the window is narrow.
    property var secondPane: null
    // The state shown: the latest one that is not the error (which keeps the pane).
    property var shown: ({ kind: "SettingsInitial" })

    color: "white"

    // The page the second pane shows (null when none).
    property Item secondPage: null
    // The page in the second pane asks before another one replaces its input.
    function openInSecondPane(source, properties) {
        AppNavigator.confirmDiscard(secondPage).then(ok => { if (ok) bloc.setSecondPane(source, properties) })
    }
    function holdsChanges() { return AppNavigator.holdsChangesOf(secondPage) }
    function discardChanges() { AppNavigator.discardChangesOf(secondPage) }
    function replaceHome(source, properties) { AppNavigator.pushPageAndRemoveAll(source, properties) }

    // Bumped on every state that sets the pane; the end pane reloads its page.
    property int paneGeneration: 0

    function follow() {
        const s = settingsState
        if (s.kind === "SettingsInitial" && shown.kind === "RefreshSettingsDone")
            return
        shown = s
        if (s.kind === "RefreshSettingsDone") {
            secondPane = s.secondPane ? s.secondPane : null
            paneGeneration++
        }
    }

    Connections {
        target: screen.bloc
        function onStateChanged() { screen.follow() }
    }
    Component.onCompleted: {
        bloc.refreshLocalDataBase()
        follow()
    }

    // After a sign-out the page watches the stored accounts until it goes:
    // each list that arrives leaves for the site-URL screen or the accounts.
    SignOutWatch { id: signOutWatch }
    Connections {
        target: SettingsActions
        function onSignedOut() { signOutWatch.start() }
    }
    readonly property bool watchingAccounts: signOutWatch.watching

    CustomTwoPane {
        id: panes
        objectName: "settingsTwoPane"
        anchors.fill: parent
        paneProportion: 0.4
        isDraggable: false
        hideDivider: screen.secondPane === null
        panePriority: screen.wide ? TwoPaneProportion.Both : TwoPaneProportion.Start
        startPane: Component { SettingsRowsPane { page: screen } }
        // The page of the second pane, or an empty white panel. Built again
        // when the window becomes wide, from the page the state keeps.
        endPane: Component {
            Rectangle {
                objectName: "settingsSecondPane"
                color: "white"
                Loader {
                    id: paneLoader
                    objectName: "secondPanePage"
                    anchors.fill: parent
                    function load() {
                        setSource("")
                        const pane = screen.secondPane
                        if (pane)
                            setSource(pane.source, pane.properties)
                    }
                    Component.onCompleted: load()
                    onItemChanged: screen.secondPage = item
                    Component.onDestruction: if (screen.secondPage === item) screen.secondPage = null
                    Connections {
                        target: screen
                        function onPaneGenerationChanged() { paneLoader.load() }
                    }
                }
            }
        }
    }
}
