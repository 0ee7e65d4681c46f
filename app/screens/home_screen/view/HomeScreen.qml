import QtQuick
import QtQuick.Controls
import Orvane

// The shell a signed-in user lives in: the home tab (whatever page the home
// bloc holds), the search page and the settings page, switched by a side
// rail on wide windows and a bottom bar on narrow ones.
Rectangle {
    id: shell
    objectName: "homeScreen"

    // The page shown first (HomeShell.Home, AdvancedSearch or Settings).
    property int page: HomeShell.Home
    // Run once after the first frame.
    property var onFirstFrame: null

    property int currentPage: HomeShell.Home

    // The input the screen shown holds (asked before signing out, switching
    // the account or closing the window drops it).
    // The home tab and the settings tab (its profile form) each keep their page
    // while another tab is shown.
    function holdsChanges() { return [homePage.item, settingsTab.item].some(shown => AppNavigator.holdsChangesOf(shown)) }
    function discardChanges() {
        for (const shown of [homePage.item, settingsTab.item])
            AppNavigator.discardChangesOf(shown)
    }
    readonly property var homeBloc: BlocRegistry.homeScreenBloc
    readonly property var homeState: homeBloc.state
    readonly property bool wide: HomeShell.isWide(width, height)
    // The project of the home tab's page (a project's list, an issue shown beside it),
    // which the create button preselects.
    readonly property string projectInView: homeTab.visible && homePage.item && homePage.item.projectInView
                                            ? homePage.item.projectInView : ""

    // The tracker of the last loaded state, kept while the bloc loads.
    property var tracker: null
    property bool isTrackerRunning: false
    property string trackerIssueKey: ""
    property string trackerDescription: ""

    color: Theme.color(ColorKey.Background)
    focus: true

    function onItemTapped(position) {
        const next = HomeShell.itemTapped(position)
        if (next === HomeShell.Home && currentPage === HomeShell.Home)
            HomeShell.showHomePage()
        currentPage = next
    }

    function goBack() {
        currentPage = HomeShell.back(currentPage)
    }

    function copyTracker() {
        const s = homeState
        if (s.kind !== "HomeScreenLoadedState")
            return
        tracker = s.tracker || null
        isTrackerRunning = s.isTrackerRunning === true
        trackerIssueKey = s.trackerIssueKey || ""
        trackerDescription = s.trackerDescription || ""
    }

    Keys.onBackPressed: event => { goBack(); event.accepted = true }

    // The rail slides in over 400 ms when the window becomes wide.
    property real railProgress: wide ? 1 : 0
    Behavior on railProgress { NumberAnimation { duration: 400; easing.type: Easing.InOutQuad } }

    HomeRail {
        id: rail
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        progress: shell.railProgress
        currentPage: shell.currentPage
        onTapped: position => shell.onItemTapped(position)
        onCreateClicked: HomeShell.openCreateForm(shell.projectInView)
    }

    Rectangle {
        id: surface
        objectName: "homeSurface"
        // Placed by value, not by left/right anchors, so a right-to-left layout keeps its width.
        x: rail.x + rail.width
        width: parent.width - rail.width
        anchors.top: parent.top
        anchors.bottom: bottomBar.top
        color: Theme.color(ColorKey.Background)

        // The home tab.
        Item {
            id: homeTab
            objectName: "homeTab"
            anchors.fill: parent
            visible: HomeShell.fromPageToIndex(shell.currentPage) === 0

            BusyIndicator {
                objectName: "homeTabLoading"
                anchors.centerIn: parent
                visible: shell.homeState.kind !== "HomeScreenLoadedState"
                running: visible
            }

            Loader {
                id: homePage
                objectName: "homePage"
                anchors.fill: parent
                property string loadedKey: ""

                function build() {
                    const s = shell.homeState
                    if (s.kind !== "HomeScreenLoadedState") {
                        loadedKey = ""
                        setSource("")
                        return
                    }
                    const page = s.homePage
                    let source = page.source
                    let properties = page.properties
                    if (page.kind === "issueList") {
                        const opened = IssueListOpener.open(page.properties, shell.wide)
                        source = opened.source
                        properties = opened.properties
                    }
                    const key = page.kind + "|" + source + "|" + page.key
                    if (key === loadedKey)
                        return
                    loadedKey = key
                    setSource("")
                    setSource(source, properties)
                }
            }
        }

        Loader {
            objectName: "searchPage"
            anchors.fill: parent
            visible: HomeShell.fromPageToIndex(shell.currentPage) === 1
            source: HomeShell.pageExists(HomeShell.advancedSearchPage()) ? HomeShell.advancedSearchPage() : ""
        }

        Loader {
            id: settingsTab
            objectName: "settingsPage"
            anchors.fill: parent
            visible: HomeShell.fromPageToIndex(shell.currentPage) === 2
            source: HomeShell.pageExists(HomeShell.settingsPage()) ? HomeShell.settingsPage() : ""
        }
    }

    KestronaBottomBar {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        isVisible: !shell.wide
        tracker: shell.tracker
        isTrackerRunning: shell.isTrackerRunning
        trackerIssueKey: shell.trackerIssueKey
        trackerDescription: shell.trackerDescription
        currentIndex: HomeShell.fromPageToIndex(shell.currentPage)
        onTapped: position => shell.onItemTapped(position)
        onCreateClicked: HomeShell.openCreateForm(shell.projectInView)
        onPauseClicked: shell.homeBloc.pauseIssueTracking(shell.trackerIssueKey, shell.trackerDescription)
        onTrackerStripClicked: HomeShell.openTrackers()
    }

    Connections {
        target: shell.homeBloc
        function onStateChanged() {
            shell.copyTracker()
            homePage.build()
        }
    }
    onWideChanged: homePage.build()

    Component.onCompleted: {
        currentPage = page
        HomeShell.checkTimezone()
        homeBloc.getHomePageSelection(false)
        forceActiveFocus()
        if (onFirstFrame)
            Qt.callLater(onFirstFrame)
    }
}
