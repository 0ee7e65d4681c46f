import QtQuick
import Orvane

// One card slot of a column: the card, draggable with the mouse (press and
// move) through the shared draggable. While the board is in drag mode the
// slot is also a drop target: it asks the board where the dragged card sits
// in this column, takes the card only from another place of the same column,
// opens a gap on the side the card would land, and on a drop asks the board
// to rank it.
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
    // The payload index of an accepted hovering card, -1 when none.
    property int hoverIndex: -1

    width: 300
    height: topGap.height + draggable.height + bottomGap.height + 8

    Item {
        id: topGap
        objectName: "topGap"
        width: parent.width
        height: slot.hoverIndex >= 0 && slot.hoverIndex > slot.index ? cardLoader.height + 8 : 0
        Behavior on height { NumberAnimation { duration: 100 } }
    }
    // The card itself is the drag source: a press and a move pick it up, the
    // card's picture follows the pointer and a faint copy keeps its place.
    CustomDraggable {
        id: draggable
        objectName: "cardDraggable"
        y: topGap.height
        width: parent.width
        height: cardLoader.height
        keys: ["boardCard"]
        dragData: ({
            issueId: slot.cardData.issueId,
            index: slot.index,
            boardItem: slot,
            issueKey: slot.issueKey,
            statusId: slot.cardData.statusId
        })
        feedback: Component {
            Item {
                width: draggable.width
                height: draggable.height
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -2
                    radius: 6
                    color: "#33000000"
                }
                Loader {
                    width: parent.width
                    sourceComponent: slot.cardData.isSubTask === true ? subTaskLook : singleLook
                }
            }
        }
        childWhenDragging: Component {
            Loader {
                opacity: slot.dragMode ? 0.2 : 0.1
                sourceComponent: slot.cardData.isSubTask === true ? subTaskLook : singleLook
            }
        }
        onDragStarted: () => { if (slot.boardView) slot.boardView.dragStarted(draggable.dragData) }
        onDragUpdate: (scenePosition) => { if (slot.boardView) slot.boardView.dragMoved(scenePosition, slot.columnList) }
        onDraggableCanceled: () => { if (slot.boardView) slot.boardView.dragCancelled() }
        onDragCompleted: () => console.debug("onDragCompleted")
        onDragEnd: () => { if (slot.boardView) slot.boardView.dragEnded() }

        Loader {
            id: cardLoader
            width: draggable.width
            height: item ? item.implicitHeight : 0
            sourceComponent: slot.cardData.isSubTask === true ? subTask : single
        }
    }
    Item {
        id: bottomGap
        objectName: "bottomGap"
        y: draggable.y + draggable.height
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
    // The card's look without its actions: the picture that follows the
    // pointer and the copy left in place.
    Component {
        id: singleLook
        SingleBoardCard { cardData: slot.cardData; isBacklog: slot.isBacklog; enabled: false }
    }
    Component {
        id: subTaskLook
        SubTaskCard { cardData: slot.cardData; enabled: false }
    }

    DropArea {
        id: drop
        objectName: "cardDropArea"
        anchors.fill: parent
        enabled: slot.dragMode
        keys: ["boardCard"]
        onEntered: (drag) => {
            const payload = drag.source && drag.source.dragData ? drag.source.dragData : null
            const at = slot.bloc ? slot.bloc.getRankingData(slot.columnIndex) : -1
            const accept = payload !== null && payload.index !== slot.index && at >= 0
            drag.accepted = accept
            slot.hoverIndex = accept ? payload.index : -1
        }
        onExited: slot.hoverIndex = -1
        onDropped: (dropEvent) => {
            slot.hoverIndex = -1
            const payload = dropEvent.source && dropEvent.source.dragData ? dropEvent.source.dragData : null
            if (!payload || !slot.bloc || !slot.bloc.dropOnCard(slot.columnIndex, slot.index, payload.issueKey)) {
                dropEvent.accepted = false
                return
            }
            dropEvent.accept(Qt.MoveAction)
        }
    }
    onDragModeChanged: if (!dragMode) hoverIndex = -1
}
