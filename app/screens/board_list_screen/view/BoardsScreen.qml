import QtQuick
import QtQuick.Controls
import Orvane

// The site's agile boards as the home page: the boards viewed recently on the
// site, then all boards, searched by name from the app bar; a row opens its
// board in the home shell.
Rectangle {
    id: screen
    objectName: "boardsScreen"

    readonly property BoardListBloc bloc: BlocRegistry.boardListBloc
    readonly property var st: bloc ? bloc.state : ({ kind: "BoardListInitial" })
    readonly property var recent: st.recentBoards || []
    readonly property var boards: st.kind === "BoardListFiltered" ? (st.boards || []) : (st.allBoards || [])
    // What the body shows: "loading", "empty" (the no-boards text), "none"
    // (the empty view without text) or "list".
    readonly property string face: {
        switch (st.kind) {
        case "BoardListLoading": return "loading"
        case "BoardListError": return "error"
        case "BoardListLoaded": return boards.length > 0 ? "list" : "empty"
        case "AllBoardListFiltered":
        case "BoardListFiltered": return boards.length > 0 ? "list" : "none"
        default: return "empty"
        }
    }
    readonly property bool showRecent: st.kind !== "BoardListFiltered" && recent.length > 0
    readonly property int recentHeaderSize: st.kind === "AllBoardListFiltered" ? 22 : 18
    readonly property int allHeaderSize: st.kind === "AllBoardListFiltered" ? 24 : (st.kind === "BoardListFiltered" ? 22 : 18)

    color: "white"

    Component.onCompleted: {
        AnalyticsManager.logEvent("boardListPage")
        bloc.saveAsHomePage()
        bloc.requestBoardList()
    }

    Item {
        id: appBar
        objectName: "boardsAppBar"
        width: parent.width
        height: 56
        Item {
            TabStop.onActivated: BlocRegistry.homeScreenBloc.showHomeBottomSheet(screen)
            id: titleBox
            objectName: "boardsTitle"
            x: 16
            visible: !searchBar.open
            width: titleRow.implicitWidth
            height: 40
            anchors.verticalCenter: parent.verticalCenter
            Row {
                id: titleRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L.text("boards", "Boards")
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: Theme.color(ColorKey.PrimaryText)
                }
                HomeBottomSheetIcon { anchors.verticalCenter: parent.verticalCenter }
            }
            TapHandler { onTapped: BlocRegistry.homeScreenBloc.showHomeBottomSheet(screen) }
        }
        AnimSearchBar {
            id: searchBar
            objectName: "boardsSearch"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            openWidth: Math.max(200, screen.width - 24)
            width: open ? openWidth : 48
            debounceChanges: true
            hintText: L.text("searchHere", "Search here...")
            hintColor: Theme.color(ColorKey.Hint)
            onOpened: AnalyticsManager.logEvent("topNavigationSearchButton")
            onChanged: (text) => screen.bloc.searchBoardList(text)
            onClosed: {
                searchBar.text = ""
                screen.bloc.searchBoardList("")
            }
        }
    }

    FailureState {
        objectName: "boardsFailure"
        namePrefix: "boardsFailure"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: screen.face === "error"
        title: L.text("boardsNotLoaded", "The boards could not be loaded.")
        message: visible ? (screen.st.message || "") : ""
        onRetry: screen.bloc.requestBoardList()
    }

    // The items of the reply that could not be read, named under the list.
    UnreadableItemsLine {
        id: unreadableLine
        objectName: "boardsUnreadable"
        anchors.bottom: parent.bottom
        names: screen.bloc ? screen.bloc.unreadable : []
        oneKey: "oneBoardNotShown"
        oneFallback: "1 board could not be shown: %1"
        manyKey: "boardsNotShown"
        manyFallback: "%1 boards could not be shown: %2"
    }

    AppListView {
        id: list
        objectName: "boardsList"
        visible: screen.face !== "error"
        anchors.top: appBar.bottom
        anchors.bottom: unreadableLine.top
        x: 16
        width: parent.width - 32
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -60) screen.bloc.requestBoardList()
        model: screen.face === "list" ? rows() : [{ type: screen.face }]

        function rows() {
            const out = []
            if (screen.showRecent) {
                out.push({ type: "header", text: L.text("recentlyViewed", "Recently viewed"), size: screen.recentHeaderSize })
                for (const r of screen.recent)
                    out.push({ type: "board", board: r, recent: true })
            }
            out.push({ type: "header", text: L.text("allBoards", "All boards"), size: screen.allHeaderSize })
            for (const b of screen.boards)
                out.push({ type: "board", board: b, recent: false })
            return out
        }

        delegate: Loader {
            required property var modelData
            width: list.width
            sourceComponent: {
                switch (modelData.type) {
                case "header": return header
                case "board": return boardRow
                case "loading": return shimmer
                case "none": return emptyView
                default: return noBoards
                }
            }
            property var entry: modelData
        }
    }

    Component {
        id: header
        Text {
            textFormat: Text.PlainText
            objectName: "boardsHeader"
            topPadding: 12
            bottomPadding: 12
            text: parent.entry.text
            font.family: Theme.fontFamily
            font.pixelSize: parent.entry.size
            font.weight: Font.Medium
            color: Theme.color(ColorKey.DashboardTitle)
        }
    }
    Component {
        id: boardRow
        BoardListDesign {
            objectName: (parent.entry.recent ? "recentBoardRow_" : "boardRow_") + parent.entry.board.id
            name: parent.entry.board.name || ""
            boardId: parent.entry.board.id
            sprintSupportEnabled: parent.entry.board.sprintSupportEnabled === true
        }
    }
    Component {
        id: noBoards
        NoResults {
            height: screen.height - appBar.height
            message: L.text("noBoardsAtTheMoment", "No boards at the moment")
        }
    }
    Component {
        id: emptyView
        NoResults { height: screen.height - appBar.height }
    }
    Component {
        id: shimmer
        Column {
            objectName: "boardsLoading"
            spacing: 10
            property color tone: "#EFEFEF"
            SequentialAnimation on tone {
                loops: Animation.Infinite; running: visible
                ColorAnimation { to: "#E0DFDF"; duration: 750 }
                ColorAnimation { to: "#EFEFEF"; duration: 750 }
            }
            Repeater {
                model: 2
                Column {
                    required property int index
                    spacing: 10
                    Text {
                        textFormat: Text.PlainText
                        text: index === 0 ? L.text("recentlyViewed", "Recently viewed") : L.text("allBoards", "All boards")
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        color: Theme.color(ColorKey.DashboardTitle)
                    }
                    Repeater {
                        model: [0.5, 0.6, 0.7, 0.5, 0.6, 0.7, 0.8]
                        Rectangle {
                            required property var modelData
                            width: screen.width * modelData
                            height: 15
                            radius: 4
                            color: parent.parent.parent.tone
                        }
                    }
                }
            }
        }
    }
}
