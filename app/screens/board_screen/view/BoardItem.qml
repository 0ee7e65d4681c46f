import QtQuick
import Orvane

// One card slot of a column: the card, draggable with the mouse (press and
// move). While the board is in drag mode the slot is also a drop target: it
// asks the board where the dragged card sits in this column, takes the card
// only from another place of the same column, opens a gap on the side the
// card would land, and on a drop asks the board to rank it.
Item {
    id: slot
    objectName: "boardItem_" + issueKey

    required property int index
    property var cardData: ({})
    property var boardView: null
    property var bloc: null
    property int columnIndex: 0
    property var columnList: null
    property var columnItems: []
    property bool isBacklog: false
    property BoardCardActions actions: null

    readonly property string issueKey: cardData.issueKey !== undefined ? cardData.issueKey : ""
    readonly property bool dragMode: boardView ? boardView.isDragging : false
    readonly property bool isDraggedCard: boardView !== null && boardView.dragKey === issueKey && boardView.dragKey.length > 0
    // The payload index of an accepted hovering card, -1 when none.
    property int hoverIndex: -1

    width: 300
    height: topGap.height + cardLoader.height + bottomGap.height + 8

    Item {
        id: topGap
        objectName: "topGap"
        width: parent.width
        height: slot.hoverIndex >= 0 && slot.hoverIndex > slot.index ? cardLoader.height + 8 : 0
        Behavior on height { NumberAnimation { duration: 100 } }
    }
    Loader {
        id: cardLoader
        y: topGap.height
        width: parent.width
        height: item ? item.implicitHeight : 0
        opacity: slot.isDraggedCard ? (slot.dragMode ? 0.2 : 0.1) : 1
        sourceComponent: slot.cardData.isSubTask === true ? subTask : single
    }
    Item {
        id: bottomGap
        objectName: "bottomGap"
        y: cardLoader.y + cardLoader.height
        width: parent.width
        height: slot.hoverIndex >= 0 && slot.hoverIndex < slot.index ? cardLoader.height + 8 : 0
        Behavior on height { NumberAnimation { duration: 100 } }
    }

    Component {
        id: single
        SingleBoardCard {
            cardData: slot.cardData
            columnItems: slot.columnItems
            isBacklog: slot.isBacklog
            actions: slot.actions
            selectedIssueKey: slot.bloc ? slot.bloc.selectedIssueKey : ""
        }
    }
    Component {
        id: subTask
        SubTaskCard {
            cardData: slot.cardData
            columnItems: slot.columnItems
            actions: slot.actions
            selectedIssueKey: slot.bloc ? slot.bloc.selectedIssueKey : ""
        }
    }

    DragHandler {
        id: dragHandler
        objectName: "cardDragHandler"
        target: null
        acceptedButtons: Qt.LeftButton
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: {
            if (!slot.boardView)
                return
            if (active) {
                slot.boardView.beginDrag(cardLoader, {
                    issueId: slot.cardData.issueId,
                    index: slot.index,
                    boardItem: slot,
                    issueKey: slot.issueKey,
                    statusId: slot.cardData.statusId
                }, centroid.pressPosition, centroid.scenePressPosition, slot.cardData)
            } else {
                slot.boardView.endDrag()
            }
        }
        onCentroidChanged: {
            if (active && slot.boardView)
                slot.boardView.moveDrag(centroid.scenePosition, slot.columnList)
        }
    }

    DropArea {
        id: drop
        objectName: "cardDropArea"
        anchors.fill: parent
        enabled: slot.dragMode
        keys: ["boardCard"]
        onEntered: (drag) => {
            const payload = drag.source && drag.source.payload ? drag.source.payload : null
            const at = slot.bloc ? slot.bloc.getRankingData(slot.columnIndex) : -1
            const accept = payload !== null && payload.index !== slot.index && at >= 0
            drag.accepted = accept
            slot.hoverIndex = accept ? payload.index : -1
        }
        onExited: slot.hoverIndex = -1
        onDropped: (dropEvent) => {
            slot.hoverIndex = -1
            const payload = dropEvent.source && dropEvent.source.payload ? dropEvent.source.payload : null
            if (!payload || !slot.bloc || !slot.bloc.dropOnCard(slot.columnIndex, slot.index, payload.issueKey)) {
                dropEvent.accepted = false
                return
            }
            dropEvent.accept(Qt.MoveAction)
        }
    }
    onDragModeChanged: if (!dragMode) hoverIndex = -1
}
