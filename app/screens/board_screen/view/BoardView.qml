import QtQuick
import QtQuick.Controls
import Orvane

// The board's columns side by side, with the drag of a card. Each card is
// its own drag source (the shared draggable); entering drag mode only changes
// the columns' look. Releasing drops the card's picture: a target that takes
// it asks the bloc to rank or move the issue; nowhere to take it cancels the
// drag. While dragging, each pointer move may scroll the board and the card's
// own column one step. A downward pull that starts off the cards, where a
// column shows its first cards, loads the board again.
Item {
    id: theBoard
    objectName: "boardView"

    property var bloc: null
    property var columnsModel: null   // a BoardColumnsModel
    property real columnWidth: 280
    property bool isDragging: false
    property bool isBacklog: false
    property BoardCardActions actions: null
    // The backlog's sprint drop target, handed to every list.
    property Component sprintDropTarget: null
    // A sprint list's menu button was pressed (backlog).
    signal sprintMenuPressed(int listIndex, point windowPosition)
    // The board was pulled down far enough to load again.
    signal refreshRequested()
    // How far a pull must go before it refreshes.
    readonly property real pullDistance: 70

    // The key of the card being dragged ("" when none).
    property string dragKey: ""
    readonly property alias columnsList: columnsList
    readonly property real boxWidth: Math.max(280, Math.min(300, columnWidth))

    // The cards' draggables report here: the drag's start (the card's data),
    // every pointer move, and its end. A drop that no target takes cancels it.
    function dragStarted(data) {
        dragKey = data.issueKey
        console.debug("onDragStarted")
        if (bloc)
            bloc.startDragging(String(data.issueId), String(data.statusId), data.issueKey)
    }

    function dragMoved(scenePosition, columnList) {
        if (!isDragging)
            return
        const topLeft = columnsList.mapToItem(null, 0, 0)
        const maxX = Math.max(0, columnsList.contentWidth - columnsList.width)
        columnsList.contentX = BoardAutoScroll.horizontal(scenePosition.x, topLeft.x, columnsList.width,
                                                          columnsList.contentX, maxX, AppBlocValues.isRightToLeft,
                                                          isBacklog)
        if (columnList && columnList.visible) {
            const top = columnList.mapToItem(null, 0, 0)
            const maxY = Math.max(0, columnList.contentHeight - columnList.height)
            const step = BoardAutoScroll.vertical(scenePosition.y, top.y, columnList.height, columnList.contentY, maxY)
            if (step.offset !== columnList.contentY)
                columnList.autoScrollTo(step.offset, step.animate)
        }
    }

    function dragCancelled() {
        console.debug("onDraggableCanceled")
        if (bloc)
            bloc.cancelDrag()
    }

    function dragEnded() {
        dragKey = ""
        console.debug("onDragEnd")
    }

    AppListView {
        id: columnsList
        objectName: "boardColumns"
        anchors.fill: parent
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        interactive: false
        clip: true
        spacing: 0
        model: theBoard.columnsModel
        footer: Item { width: 15; height: 1 }
        ScrollBar.horizontal: ScrollBar { objectName: "boardScrollBar"; policy: ScrollBar.AsNeeded }
        WheelHandler {
            acceptedModifiers: Qt.ShiftModifier
            onWheel: (event) => {
                const max = Math.max(0, columnsList.contentWidth - columnsList.width)
                columnsList.contentX = Math.max(0, Math.min(max, columnsList.contentX - event.angleDelta.y))
            }
        }
        delegate: Item {
            readonly property alias list: boardList
            required property int index
            required property string name
            required property string countText
            required property var cards
            required property bool showZones
            required property var zones
            required property var model
            width: theBoard.boxWidth + 10
            height: columnsList.height
            BoardList {
                id: boardList
                x: 10
                y: 10
                width: theBoard.boxWidth
                height: parent.height - 24
                bloc: theBoard.bloc
                boardView: theBoard
                columnIndex: index
                name: parent.name
                countText: parent.countText
                cards: parent.cards
                showZones: parent.showZones
                zones: parent.zones
                isBacklog: theBoard.isBacklog
                isDragging: theBoard.isDragging
                actions: theBoard.actions
                sprintDropTarget: theBoard.sprintDropTarget
                sprintId: parent.model.sprintId !== undefined ? parent.model.sprintId : null
                dateLine: parent.model.dateLine !== undefined ? parent.model.dateLine : ""
                activeSprint: parent.model.active === true
                sprintMenu: parent.model.isSprint === true
                onSprintMenuPressed: (p) => theBoard.sprintMenuPressed(index, p)
            }
        }
    }

    // Whether the column under a point of the board shows its first cards
    // (a pull there refreshes rather than scrolling the column back).
    function columnAtTop(x, y) {
        const column = columnsList.itemAt(x + columnsList.contentX, y + columnsList.contentY)
        return !column || !column.list || column.list.cardList.contentY <= 0
    }

    // Pull-to-refresh: a downward drag that starts anywhere but on a card
    // being dragged. It never takes the pointer from a card (a card's own drag
    // handler sees the press first and keeps it), and it is off in drag mode.
    DragHandler {
        id: pull
        objectName: "boardPull"
        target: null
        xAxis.enabled: false
        acceptedButtons: Qt.LeftButton
        enabled: !theBoard.isDragging
        grabPermissions: PointerHandler.ApprovesTakeOverByAnything
        property bool armed: false
        readonly property real distance: armed && active ? Math.max(0, translation.y) : 0
        onActiveChanged: {
            if (active) {
                armed = theBoard.dragKey.length === 0
                        && theBoard.columnAtTop(centroid.pressPosition.x, centroid.pressPosition.y)
                return
            }
            const pulled = armed && translation.y >= theBoard.pullDistance && theBoard.dragKey.length === 0
            armed = false
            if (pulled)
                theBoard.refreshRequested()
        }
    }
    Rectangle {
        objectName: "boardPullIndicator"
        visible: pull.distance > 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(pull.distance, theBoard.pullDistance + 20) - height / 2
        z: 900
        width: 36
        height: 36
        radius: 18
        color: "white"
        border.color: "#1F000000"
        SvgPicture {
            anchors.centerIn: parent
            width: 20
            height: 20
            rotation: Math.min(1, pull.distance / theBoard.pullDistance) * 270
            opacity: pull.distance >= theBoard.pullDistance ? 1 : 0.5
            svg: ShellIcons.svg("refresh")
            tint: Theme.color(ColorKey.PrimaryColor)
        }
    }
}
