import QtQuick
import Orvane

// A worklog or plan card on the board. A tap edits a worklog or logs time
// from a plan; holding the pointer for 500 ms picks the card up: the board's
// drag proxy then follows the pointer from the point it was grabbed at, and
// the card stays behind at 20 % opacity until the drop is handled.
Item {
    TabStop.onActivated: if (!armed) card.tapped()
    id: card
    property var entry: ({})
    property bool isCloud: false
    property bool wide: false
    // The board's drag proxy (an Item with Drag attached and a `card` property).
    property Item proxy: null

    signal tapped()
    signal moreRequested()
    signal dragStarted()
    signal dragCancelled()
    // Every pointer move while dragging, in the proxy's parent's coordinates.
    signal dragMoved(real x, real y)

    readonly property bool held: area.armed
    implicitHeight: face.implicitHeight
    opacity: held ? 0.2 : 1

    WorklogPlanBoardCard {
        id: face
        width: parent.width
        entry: card.entry
        isCloud: card.isCloud
        wide: card.wide
        onMoreRequested: card.moreRequested()
    }

    MouseArea {
        id: area
        objectName: "boardCardTapArea"
        anchors.fill: parent
        // The "more" button keeps its own taps.
        anchors.rightMargin: 30
        pressAndHoldInterval: 500
        property bool armed: false
        property point grab: Qt.point(0, 0)

        function placeProxy(mx, my) {
            const p = card.mapToItem(card.proxy.parent, mx, my)
            card.proxy.x = p.x - grab.x
            card.proxy.y = p.y - grab.y
            card.dragMoved(p.x, p.y)
        }

        onPressAndHold: mouse => {
            if (!card.proxy)
                return
            armed = true
            preventStealing = true
            // The grab point, kept inside the drag image.
            grab = Qt.point(Math.min(mouse.x, card.proxy.width - 1), Math.min(mouse.y, card.proxy.height - 1))
            card.proxy.card = card.entry
            card.proxy.Drag.hotSpot.x = grab.x
            card.proxy.Drag.hotSpot.y = grab.y
            placeProxy(mouse.x, mouse.y)
            card.proxy.visible = true
            card.proxy.Drag.active = true
            card.dragStarted()
        }
        onPositionChanged: mouse => {
            if (armed)
                placeProxy(mouse.x, mouse.y)
        }
        onReleased: {
            if (!armed)
                return
            const action = card.proxy.Drag.drop()
            card.proxy.Drag.active = false
            card.proxy.visible = false
            armed = false
            preventStealing = false
            if (action === Qt.IgnoreAction)
                card.dragCancelled()
        }
        onCanceled: {
            if (!armed)
                return
            card.proxy.Drag.active = false
            card.proxy.visible = false
            armed = false
            preventStealing = false
            card.dragCancelled()
        }
        onClicked: if (!armed) card.tapped()
    }
}
