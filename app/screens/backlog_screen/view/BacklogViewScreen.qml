import QtQuick
import QtQuick.Controls
import Orvane

// The backlog of one scrum board as the home page: the app bar ("Backlog - "
// and the board's name, refresh, create sprint, search and menu), the quick
// filter chips, and the backlog list and one list per sprint side by side,
// with the issue opened from a card beside them on wide windows. Back (the
// button or the system's) switches the home page to the board itself.
Rectangle {
    id: screen
    objectName: "backlogViewScreen"

    property var boardId: 0
    property var title: ""

    readonly property BacklogBoardBloc bloc: BlocRegistry.backlogBoardBloc
    readonly property var st: bloc ? bloc.state : ({ kind: "BacklogBoardInitial" })
    readonly property bool loaded: st.kind === "BacklogBoardLoaded"
    readonly property bool isDragging: loaded && st.isDragging === true
    readonly property string titleText: title === undefined || title === null ? "" : String(title)
    readonly property bool wide: Window.window ? CommonUtils.isTablet(Window.window.width, Window.window.height) : false
    property bool searchOpen: false
    property real paneShare: AppBlocValues.isRightToLeft ? 0.4 : 0.6
    property int paneRevision: 0

    color: Theme.color(ColorKey.Background)
    focus: true

    function load(showLoading) { bloc.getBacklogData(Number(screen.boardId), showLoading) }
    function backToBoard() {
        BlocRegistry.homeScreenBloc.setHomeScreen(BoardHomePages.page(Number(screen.boardId), screen.titleText, true))
    }
    function openSprintForm() { bloc.openCreateSprint() }

    Keys.onBackPressed: (event) => { event.accepted = true; screen.backToBoard() }

    Component.onCompleted: {
        AnalyticsManager.logEvent("boardViewPage")
        BacklogHomePages.saveAsHomePage(Number(screen.boardId), screen.titleText)
        Qt.callLater(() => screen.load(true))
    }
    Connections {
        target: screen.bloc
        function onStateChanged() {
            const s = screen.bloc.state
            if (s.kind === "BacklogBoardLoaded" && s.showSecondPane)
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
    SprintMenu { id: sprintMenu }

    // --- the app bar ---
    Item {
        id: appBar
        objectName: "backlogAppBar"
        width: parent.width
        height: 56

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Item {
                width: 40
                height: 40
                ToolButton {
                    objectName: "backlogBack"
                    anchors.fill: parent
                    visible: !screen.searchOpen
                    contentItem: SvgPicture { svg: BoardCardLook.arrowBack; tint: Theme.color(ColorKey.PrimaryText) }
                    onClicked: screen.backToBoard()
                }
            }
            Item {
                TabStop.onActivated: BlocRegistry.homeScreenBloc.showHomeBottomSheet(screen)
                id: titleBox
                objectName: "backlogTitle"
                visible: !screen.searchOpen
                readonly property real maxText: Math.max(50, appBar.width - trailing.width - 130)
                width: titleLabel.width + 36
                height: 40
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text {
                        textFormat: Text.PlainText
                        id: titleLabel
                        objectName: "backlogTitleText"
                        width: Math.min(implicitWidth, titleBox.maxText)
                        anchors.verticalCenter: parent.verticalCenter
                        text: L.text("backlogOf", "Backlog - %1").arg(screen.titleText.replace(/\n/g, " "))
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
                    objectName: "backlogTitleTip"
                    visible: titleHover.hovered
                    delay: 500
                    timeout: 4000
                    text: L.text("backlogOf", "Backlog - %1").arg(screen.titleText)
                }
                TapHandler { onTapped: BlocRegistry.homeScreenBloc.showHomeBottomSheet(screen) }
            }
        }

        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            visible: screen.loaded
            ToolButton {
                objectName: "backlogRefresh"
                visible: !screen.searchOpen
                width: 40
                height: 40
                contentItem: SvgPicture { svg: ShellIcons.svg("refresh"); tint: Theme.color(ColorKey.PrimaryText) }
                onClicked: screen.load(true)
            }
            ToolButton {
                objectName: "backlogCreateSprint"
                visible: !screen.searchOpen
                width: 40
                height: 40
                contentItem: SvgPicture {
                    svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z"/></svg>'
                    tint: Theme.color(ColorKey.PrimaryColor)
                }
                onClicked: screen.openSprintForm()
            }
            AnimSearchBar {
                id: searchBar
                objectName: "backlogSearch"
                openWidth: Math.max(200, Math.min(screen.width * (screen.loaded && screen.st.showSecondPane && screen.wide ? screen.paneShare : 1) - 120, 600))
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
                    screen.bloc.setSearchText("")
                }
                onClosed: {
                    screen.searchOpen = false
                    searchBar.text = ""
                    screen.bloc.setSearchText("")
                }
            }
            ToolButton {
                id: menuButton
                objectName: "backlogMenu"
                visible: !screen.searchOpen
                width: 40
                height: 40
                contentItem: SvgPicture { svg: BoardCardLook.moreVertical; tint: Theme.color(ColorKey.PrimaryText) }
                onClicked: headerMenu.popup(menuButton, 0, menuButton.height)
            }
        }
        Menu {
            id: headerMenu
            objectName: "backlogHeaderMenu"
            MenuItem {
                objectName: "backlogMenuQr"
                height: visible ? 48 : 0
                text: L.text("generateQrCode", "Generate QR Code")
                // On Cloud the address needs a project key from the backlog's first issue.
                visible: screen.bloc.firstIssueKey.length >= 0 && screen.bloc.boardId >= 0
                         && screen.bloc.backlogWebLink().length > 0
                onTriggered: screen.bloc.openBacklogQrCode(screen.titleText)
            }
            MenuItem {
                objectName: "backlogMenuFilter"
                height: 48
                text: L.text("filter", "Filter")
                onTriggered: screen.bloc.showFilterDialog()
            }
        }
    }

    // --- the quick-filter chips ---
    AppListView {
        id: filterRow
        objectName: "backlogFilterRow"
        anchors.top: appBar.bottom
        x: 15
        width: parent.width - 30
        height: visible ? 62 : 0
        visible: screen.loaded && screen.bloc.hasFilters
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screen.bloc.filterChips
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
            active: screen.st.kind === "BacklogBoardLoading" || screen.st.kind === "BacklogBoardInitial"
            sourceComponent: placeholders
        }

        AppListView {
            id: errorView
            objectName: "backlogError"
            anchors.fill: parent
            visible: screen.st.kind === "BacklogBoardLoadingError"
            boundsBehavior: Flickable.DragOverBounds
            model: visible ? 1 : 0
            onDragEnded: if (contentY < -60) screen.load(true)
            delegate: NoResults {
                width: errorView.width
                height: errorView.height
                interactive: false
                message: screen.st.message
                footer: Item {
                    width: ListView.view ? ListView.view.width : 0
                    height: 72
                    Button {
                        objectName: "backlogErrorRetry"
                        anchors.centerIn: parent
                        text: L.text("retry", "Retry")
                        onClicked: screen.load(true)
                    }
                }
            }
        }

        CustomTwoPane {
            objectName: "backlogPanes"
            anchors.fill: parent
            visible: screen.loaded
            paneProportion: screen.paneShare
            allowedOverrides: ["proportion"]
            onProportionChange: (share) => screen.paneShare = share
            startPane: backlogPane
            endPane: screen.loaded && screen.st.showSecondPane === true && screen.wide ? detailsPane : null
        }
    }

    Component {
        id: backlogPane
        Item {
            id: refresher
            objectName: "backlogRefresher"
            HoverHandler { cursorShape: screen.isDragging ? Qt.SizeAllCursor : Qt.ArrowCursor }
            BoardView {
                objectName: "backlogBoardView"
                width: refresher.width
                height: refresher.height
                bloc: screen.bloc
                columnsModel: screen.bloc.lists
                columnWidth: (Window.window ? Window.window.width : screen.width) * 0.46
                isDragging: screen.isDragging
                isBacklog: true
                actions: cardActions
                sprintDropTarget: Component { SprintDragTarget {} }
                onRefreshRequested: screen.load(true)
                onSprintMenuPressed: (listIndex, p) => {
                    sprintMenu.sprintIndex = listIndex - 1
                    sprintMenu.parent = Overlay.overlay
                    sprintMenu.popup(Overlay.overlay, p.x, p.y)
                }
            }
        }
    }
    Component {
        id: detailsPane
        Item {
            objectName: "backlogSecondPane"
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
            objectName: "backlogLoading"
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
