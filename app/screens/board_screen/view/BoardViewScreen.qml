import QtQuick
import QtQuick.Controls
import Orvane

// One agile board as the home page: the app bar with the board's name, its
// refresh, backlog, search and menu; the row of the sprint selector and the
// quick-filter chips; and the board's columns, with the issue opened from a
// card beside them on wide windows.
Rectangle {
    id: screen
    objectName: "boardViewScreen"

    property var boardId: 0
    property var title: ""
    property bool sprintSupportEnabled: false

    readonly property BoardScreenBloc bloc: BlocRegistry.boardScreenBloc
    readonly property var st: bloc ? bloc.state : ({ kind: "BoardScreenInitial" })
    readonly property bool loaded: st.kind === "BoardScreenLoaded"
    readonly property bool isDragging: loaded && st.isDragging === true
    readonly property var activeSprints: loaded && st.activeSprints ? st.activeSprints : []
    readonly property string titleText: title === undefined || title === null ? "" : String(title)
    readonly property bool wide: Window.window ? CommonUtils.isTablet(Window.window.width, Window.window.height) : false
    readonly property bool showFilterRow: (bloc.filtersLoaded && bloc.filterChips.length > 0) || activeSprints.length >= 2
    property bool searchOpen: false
    property real paneShare: 0.6
    property int paneRevision: 0

    color: Theme.color(ColorKey.Background)

    function load(showLoading, withSprint) {
        bloc.getBoardData(Number(screen.boardId), showLoading, withSprint && loaded ? st.activeSprint : undefined, false)
    }
    function sprintName() {
        if (loaded && st.activeSprint && st.activeSprint.name && st.activeSprint.id !== undefined && st.activeSprint.id !== null)
            return st.activeSprint.name
        return L.text("allSprints", "All Sprints")
    }
    function goHome(kind) {
        const page = BoardHomePages.otherPage(kind, Number(screen.boardId), screen.titleText, screen.sprintSupportEnabled)
        if (page.kind === undefined) {
            CommonFunctions.showToast(L.text("screenNotAvailable", "This action is not available in this version yet."))
            return
        }
        BlocRegistry.homeScreenBloc.setHomeScreen(page)
    }

    Component.onCompleted: {
        AnalyticsManager.logEvent("boardViewPage")
        BoardHomePages.saveAsHomePage(Number(screen.boardId), screen.titleText, screen.sprintSupportEnabled)
        Qt.callLater(() => screen.load(true, false))
    }
    Connections {
        target: screen.bloc
        function onStateChanged() {
            const s = screen.bloc.state
            if (s.kind === "BoardScreenInitial")
                screen.load(true, false)
            if (s.kind === "BoardScreenLoaded" && s.hasSecondPane)
                screen.paneRevision++
        }
    }

    BoardCardActions {
        id: cardActions
        host: screen.bloc
        selectionHolder: screen
    }
    // The issue view in the second pane, while one is shown.
    property Item secondPaneView: null
    // The input the second pane holds (a comment typed and not sent): a click
    // on another card asks before it is dropped.
    function holdsChanges() { return secondPaneView !== null && secondPaneView.holdsChanges() }
    function discardChanges() {
        if (secondPaneView !== null)
            secondPaneView.discardChanges()
    }

    // --- the app bar ---
    Item {
        id: appBar
        objectName: "boardAppBar"
        width: parent.width
        height: 56

        Row {
            id: leading
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            ToolButton {
                objectName: "boardBack"
                visible: !screen.searchOpen
                width: 40
                height: 40
                contentItem: SvgPicture { svg: BoardCardLook.arrowBack; tint: Theme.color(ColorKey.PrimaryText) }
                onClicked: screen.goHome("boards")
            }
            Item {
                TabStop.onActivated: BlocRegistry.homeScreenBloc.showHomeBottomSheet(screen)
                id: titleBox
                objectName: "boardTitle"
                visible: !screen.searchOpen
                readonly property real maxText: Math.max(50, appBar.width - trailing.width - 130)
                width: titleLabel.width + 36
                height: 40
                Row {
                    id: titleRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text {
                        textFormat: Text.PlainText
                        id: titleLabel
                        objectName: "boardTitleText"
                        width: Math.min(implicitWidth, titleBox.maxText)
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.titleText.replace(/ /g, "\u00a0")
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                    HomeBottomSheetIcon { anchors.verticalCenter: parent.verticalCenter }
                }
                HoverHandler { id: titleHover }
                PlainToolTip {
                    objectName: "boardTitleTip"
                    visible: titleHover.hovered && screen.titleText.length > 0
                    delay: 500
                    timeout: 4000
                    text: screen.titleText
                }
                TapHandler {
                    objectName: "boardTitleTap"
                    onTapped: BlocRegistry.homeScreenBloc.showHomeBottomSheet(screen)
                }
            }
        }

        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            layoutDirection: Qt.LeftToRight
            ToolButton {
                objectName: "boardRefresh"
                visible: !screen.searchOpen
                width: 40
                height: 40
                contentItem: SvgPicture { svg: ShellIcons.svg("refresh"); tint: Theme.color(ColorKey.PrimaryText) }
                onClicked: screen.load(true, true)
            }
            ToolButton {
                objectName: "boardBacklog"
                visible: screen.sprintSupportEnabled && !screen.searchOpen
                width: 40
                height: 40
                contentItem: SvgPicture { svg: BoardCardLook.backlog; tint: Theme.color(ColorKey.PrimaryColor); width: 20; height: 20 }
                onClicked: screen.goHome("SingleBacklog")
            }
            AnimSearchBar {
                id: searchBar
                objectName: "boardSearch"
                // It searches the board shown: not offered while one loads or failed
                // (an open search stays usable through a refresh).
                enabled: screen.loaded || screen.searchOpen
                opacity: enabled ? 1 : 0.4
                openWidth: Math.max(200, Math.min(screen.width * (screen.loaded && screen.st.hasSecondPane && screen.wide ? screen.paneShare : 1) - 120, 600))
                width: open ? openWidth : 48
                hintText: L.text("searchHere", "Search here...")
                hintColor: Theme.color(ColorKey.Hint)
                onOpened: {
                    AnalyticsManager.logEvent("topNavigationSearchButton")
                    screen.searchOpen = true
                }
                onChanged: (text) => screen.bloc.setSearchText(text)
                onCloseIconTap: {
                    searchBar.text = ""
                    screen.bloc.clearSearchText()
                }
                onClosed: {
                    screen.searchOpen = false
                    searchBar.text = ""
                    screen.bloc.clearSearchText()
                }
            }
            ToolButton {
                id: menuButton
                objectName: "boardMenu"
                visible: !screen.searchOpen
                // Its entries act on the board shown: none while it loads or failed.
                enabled: screen.loaded
                opacity: enabled ? 1 : 0.4
                width: 40
                height: 40
                contentItem: SvgPicture { svg: BoardCardLook.moreVertical; tint: Theme.color(ColorKey.PrimaryText) }
                onClicked: {
                    const p = menuButton.mapToItem(null, width / 2, height / 2)
                    screen.bloc.openHeaderMenu(Qt.point(p.x, p.y), screen.titleText)
                }
            }
        }
    }

    // --- the sprint selector and the quick-filter chips ---
    AppListView {
        id: filterRow
        objectName: "boardFilterRow"
        anchors.top: appBar.bottom
        x: 12
        width: parent.width - 24
        height: visible ? 62 : 0
        visible: screen.loaded && screen.showFilterRow
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
        header: Item {
            width: sprintChip.visible ? sprintChip.width + 8 : 0
            height: 62
            Rectangle {
                TabStop.onActivated: sprintMenu.popup(sprintChip, 0, sprintChip.height)
                id: sprintChip
                objectName: "boardSprintSelector"
                visible: screen.activeSprints.length >= 2
                anchors.verticalCenter: parent.verticalCenter
                width: sprintRow.implicitWidth + 24
                height: 32
                radius: 16
                color: "white"
                border.color: "#1F000000"
                Row {
                    id: sprintRow
                    anchors.centerIn: parent
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        objectName: "boardSprintName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.sprintName()
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.color(ColorKey.AccentColor)
                    }
                    SvgPicture {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        svg: BoardCardLook.arrowDown
                        tint: Theme.color(ColorKey.AccentColor)
                    }
                }
                TapHandler { onTapped: sprintMenu.popup(sprintChip, 0, sprintChip.height) }
                Menu {
                    id: sprintMenu
                    objectName: "boardSprintMenu"
                    Repeater {
                        model: [{ id: -1, name: L.text("allSprints", "All Sprints") }].concat(screen.activeSprints)
                        MenuItem {
                            required property var modelData
                            required property int index
                            objectName: "sprintItem" + index
                            height: 48
                            text: modelData.name
                            contentItem: ControlText { alignment: Qt.AlignLeft }
                            onTriggered: screen.bloc.chooseSprint(modelData.id === undefined || modelData.id === null ? -1 : modelData.id)
                        }
                    }
                }
            }
        }
        model: screen.bloc.filtersLoaded ? screen.bloc.filterChips : []
        delegate: Item {
            required property var modelData
            required property int index
            width: chip.width
            height: 62
            AppFilterChip {
                id: chip
                anchors.verticalCenter: parent.verticalCenter
                filterId: parent.modelData.id
                label: parent.modelData.label
                isSelected: parent.modelData.isSelected
                onTapped: screen.bloc.toggleFilter(parent.index)
            }
        }
    }

    // --- the body ---
    Item {
        id: body
        anchors.top: filterRow.visible ? filterRow.bottom : appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Loader {
            anchors.fill: parent
            active: screen.st.kind === "BoardScreenLoading" || screen.st.kind === "BoardScreenInitial"
            sourceComponent: placeholders
        }

        AppListView {
            id: errorView
            objectName: "boardError"
            anchors.fill: parent
            visible: screen.st.kind === "BoardScreenLoadingError"
            boundsBehavior: Flickable.DragOverBounds
            model: visible ? 1 : 0
            onDragEnded: if (contentY < -60) screen.load(true, false)
            delegate: NoResults {
                width: errorView.width
                height: errorView.height
                interactive: false
                message: screen.st.message
                footer: Item {
                    width: ListView.view ? ListView.view.width : 0
                    height: 72
                    Button {
                        objectName: "boardErrorRetry"
                        anchors.centerIn: parent
                        text: L.text("retry", "Retry")
                        onClicked: screen.load(true, false)
                    }
                }
            }
        }

        CustomTwoPane {
            id: panes
            objectName: "boardPanes"
            anchors.fill: parent
            visible: screen.loaded
            paneProportion: screen.paneShare
            allowedOverrides: ["proportion"]
            onProportionChange: (share) => screen.paneShare = share
            startPane: boardPane
            endPane: screen.loaded && screen.st.hasSecondPane === true && screen.wide ? detailsPane : null
        }
    }

    Component {
        id: boardPane
        Item {
            HoverHandler { cursorShape: screen.isDragging ? Qt.SizeAllCursor : Qt.ArrowCursor }
            BoardView {
                anchors.fill: parent
                bloc: screen.bloc
                columnsModel: screen.bloc.columns
                columnWidth: 280
                isDragging: screen.isDragging
                isBacklog: false
                actions: cardActions
                onRefreshRequested: screen.load(true, true)
            }
        }
    }
    Component {
        id: detailsPane
        Item {
            objectName: "boardSecondPane"
            Repeater {
                model: [screen.paneRevision]
                IssueDetailsScreen {
                    id: paneView
                    width: parent ? parent.width : 0
                    height: parent ? parent.height - 2 : 0
                    issue: ({ key: screen.st.secondPaneIssueKey, id: screen.st.secondPaneIssueId })
                    Component.onCompleted: screen.secondPaneView = paneView
                }
            }
        }
    }
    Component {
        id: placeholders
        Item {
            objectName: "boardLoading"
            clip: true
            property color tone: "#EEEEEE"
            SequentialAnimation on tone {
                loops: Animation.Infinite; running: visible
                ColorAnimation { to: "#F5F5F5"; duration: 750 }
                ColorAnimation { to: "#EEEEEE"; duration: 750 }
            }
            Row {
                y: 20
                x: 12
                spacing: 1
                height: 45
                Repeater {
                    model: 7
                    Rectangle { width: 100; height: 40; radius: 20; color: parent.parent.tone }
                }
            }
            Row {
                y: 70
                x: 12
                spacing: 1
                Repeater {
                    model: 7
                    Rectangle { width: 280; height: screen.height; color: parent.parent.tone }
                }
            }
        }
    }
}
