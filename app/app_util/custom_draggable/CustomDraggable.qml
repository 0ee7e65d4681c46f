import QtQuick
import Orvane

// Makes its child (a board or backlog card) draggable with the mouse. While
// dragging, `childWhenDragging` stands in its place and `feedback` follows the
// pointer at the offset where it grabbed the child. Releasing over a drop
// target that accepts runs onDragCompleted, anywhere else onDraggableCanceled;
// onDragEnd runs in both cases. Drop targets find the data in
// `drag.source.dragData`; `keys` names the drag for drop areas that filter.
Item {
    id: draggable

    default property alias child: childHolder.data
    property Component feedback
    property var dragData
    property Component childWhenDragging
    property var keys: []
    property var onDragStarted: null           // function()
    property var onDragUpdate: null            // function(scenePosition), every pointer move while dragging
    property var onDraggableCanceled: null     // function()
    property var onDragEnd: null               // function(accepted)
    property var onDragCompleted: null         // function()

    readonly property bool dragging: handler.active
    readonly property alias feedbackItem: feedbackHolder

    implicitWidth: childHolder.childrenRect.width
    implicitHeight: childHolder.childrenRect.height

    function call(callback, value) {
        if (typeof callback === "function")
            callback(value)
    }

    Item {
        id: childHolder
        anchors.fill: parent
        visible: !draggable.dragging || !draggable.childWhenDragging
    }

    Loader {
        anchors.fill: parent
        active: draggable.dragging && draggable.childWhenDragging !== null
        sourceComponent: draggable.childWhenDragging
    }

    // Lives in the window's root item, so it is drawn over everything.
    Item {
        id: feedbackHolder
        objectName: "dragFeedback"
        parent: draggable.Window.contentItem ? draggable.Window.contentItem : draggable
        visible: draggable.dragging
        z: 1000
        width: feedbackLoader.item ? feedbackLoader.item.width : draggable.width
        height: feedbackLoader.item ? feedbackLoader.item.height : draggable.height
        property var dragData: draggable.dragData
        property point start
        Drag.dragType: Drag.Internal
        Drag.source: feedbackHolder
        Drag.keys: draggable.keys

        Loader {
            id: feedbackLoader
            active: draggable.dragging
            sourceComponent: draggable.feedback
        }
    }

    DragHandler {
        id: handler
        objectName: "draggableHandler"
        target: null
        acceptedButtons: Qt.LeftButton
        // Once the drag runs, nothing else takes the pointer from it.
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: {
            if (active) {
                const origin = draggable.mapToItem(feedbackHolder.parent, 0, 0)
                feedbackHolder.start = origin
                feedbackHolder.x = origin.x
                feedbackHolder.y = origin.y
                feedbackHolder.Drag.hotSpot.x = centroid.pressPosition.x
                feedbackHolder.Drag.hotSpot.y = centroid.pressPosition.y
                feedbackHolder.Drag.active = true
                draggable.call(draggable.onDragStarted)
            } else {
                const action = feedbackHolder.Drag.drop()
                feedbackHolder.Drag.active = false
                const accepted = action !== Qt.IgnoreAction
                if (accepted)
                    draggable.call(draggable.onDragCompleted)
                else
                    draggable.call(draggable.onDraggableCanceled)
                draggable.call(draggable.onDragEnd, accepted)
            }
        }
        onTranslationChanged: {
            if (!active)
                return
            feedbackHolder.x = feedbackHolder.start.x + translation.x
            feedbackHolder.y = feedbackHolder.start.y + translation.y
            draggable.call(draggable.onDragUpdate, centroid.scenePosition)
        }
    }
}
