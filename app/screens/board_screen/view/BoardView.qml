import QtQuick
import QtQuick.Controls
import Orvane

// The board's columns side by side, with the drag of a card. A card's drag
// moves one board-level stand-in (`dragProxy`) rather than the card itself, so
// entering drag mode only changes the columns' look and the drag lives on.
// Releasing drops the stand-in: a target that takes it asks the bloc to rank
// or move the issue; nowhere to take it cancels the drag. While dragging, each
// pointer move may scroll the board and the card's own column one step.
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

    // The key of the card being dragged ("" when none).
    property string dragKey: ""
    readonly property alias dragProxy: proxy
    readonly property alias columnsList: columnsList
    readonly property real boxWidth: Math.max(280, Math.min(300, columnWidth))

    function beginDrag(cardItem, payload, grabPoint, scenePress, cardData) {
        const origin = cardItem.mapToItem(theBoard, 0, 0)
        proxy.start = origin
        proxy.pressScene = scenePress
        proxy.x = origin.x
        proxy.y = origin.y
        proxy.width = cardItem.width
        proxy.height = cardItem.height
        proxy.cardData = cardData
        proxy.payload = payload
        proxy.Drag.hotSpot.x = grabPoint.x
        proxy.Drag.hotSpot.y = grabPoint.y
        dragKey = payload.issueKey
        proxy.Drag.active = true
        console.debug("onDragStarted")
        if (bloc)
            bloc.startDragging(String(payload.issueId), String(payload.statusId), payload.issueKey)
    }

    function moveDrag(scenePosition, columnList) {
        proxy.x = proxy.start.x + scenePosition.x - proxy.pressScene.x
        proxy.y = proxy.start.y + scenePosition.y - proxy.pressScene.y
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

    function endDrag() {
        const action = proxy.Drag.drop()
        proxy.Drag.active = false
        dragKey = ""
        proxy.payload = null
        if (action === Qt.IgnoreAction) {
            console.debug("onDraggableCanceled")
            if (bloc)
                bloc.cancelDrag()
        } else {
            console.debug("onDragCompleted")
        }
        console.debug("onDragEnd")
    }

    ListView {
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

    Item {
        id: proxy
        objectName: "boardDragProxy"
        property point start
        property point pressScene
        property var payload: null
        property var cardData: ({})
        visible: Drag.active
        z: 1000
        Drag.dragType: Drag.Internal
        Drag.keys: ["boardCard"]
        Drag.source: proxy
        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            radius: 6
            color: "#33000000"
        }
        Loader {
            anchors.fill: parent
            active: proxy.visible
            sourceComponent: proxy.cardData && proxy.cardData.isSubTask === true ? subTaskLook : singleLook
        }
        Component {
            id: singleLook
            SingleBoardCard { cardData: proxy.cardData; enabled: false }
        }
        Component {
            id: subTaskLook
            SubTaskCard { cardData: proxy.cardData; enabled: false }
        }
    }
}
