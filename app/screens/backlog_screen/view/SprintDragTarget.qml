import QtQuick
import Orvane

// Where a dragged backlog card can be dropped to move it: onto the backlog
// ("Add to backlog") or into a sprint ("Add to sprint"). It takes every card,
// turns green while one hovers it and on a drop asks the backlog to move the
// issue.
Item {
    id: dropTarget
    objectName: isBacklogList ? "sprintDragTarget_backlog" : "sprintDragTarget_" + sprintId

    property bool isBacklogList: false
    property string sprintId: "null"
    property var bloc: BlocRegistry.backlogBoardBloc
    readonly property bool hovered: drop.containsDrag

    readonly property color restBorder: Theme.color(ColorKey.PrimaryColor)
    readonly property color borderColor: hovered ? "green" : restBorder
    readonly property color fillColor: hovered ? "#C0FFC0"
                                               : Qt.rgba(restBorder.r, restBorder.g, restBorder.b, 0.26)

    Canvas {
        id: box
        anchors.fill: parent
        anchors.margins: 6
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = 20, w = width, h = height
            ctx.beginPath()
            ctx.moveTo(0, h)
            ctx.lineTo(0, r)
            ctx.arcTo(0, 0, r, 0, r)
            ctx.lineTo(w - r, 0)
            ctx.arcTo(w, 0, w, r, r)
            ctx.lineTo(w, h)
            ctx.closePath()
            ctx.fillStyle = dropTarget.fillColor
            ctx.fill()
            ctx.lineWidth = 1.5
            ctx.strokeStyle = dropTarget.borderColor
            ctx.stroke()
        }
        Connections {
            target: dropTarget
            function onHoveredChanged() { box.requestPaint() }
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "sprintDragTargetText"
        anchors.centerIn: parent
        text: dropTarget.isBacklogList ? L.text("addToBacklog", "Add to backlog") : L.text("addToSprint", "Add to sprint")
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: dropTarget.borderColor
    }

    DropArea {
        id: drop
        objectName: "sprintDropArea"
        anchors.fill: parent
        keys: ["boardCard"]
        onEntered: (drag) => drag.accepted = true
        onDropped: (dropEvent) => {
            const payload = dropEvent.source && dropEvent.source.dragData ? dropEvent.source.dragData : null
            if (!payload || !dropTarget.bloc) {
                dropEvent.accepted = false
                return
            }
            dropTarget.bloc.applyBacklogDrag(payload.issueKey, dropTarget.isBacklogList, dropTarget.sprintId)
            dropEvent.accept(Qt.MoveAction)
        }
    }
}
