import QtQuick
import Orvane

// A bottom sheet over a dimmed backdrop that snaps at fractions of the
// available height (`snaps`, e.g. [0.6, 1.0]), opens at `initialSnap` and
// follows drags of its header; a release settles at a snap (SlidingSheetLogic)
// or closes it. A tap on the backdrop closes it when `dismissible`.
// Use: put it over the window (anchors.fill), set `content`, call open().
Item {
    id: sheet
    objectName: "slidingSheet"

    property var snaps: [0.6, 1.0]
    property real initialSnap: snaps.length ? snaps[0] : 1
    property int duration: 300
    property real dimOpacity: 0.54
    property real cornerRadius: 16
    property bool dismissible: true
    // The page that answers the navigator's `holdsChanges` for the sheet's
    // input (its route's item): Escape and the backdrop then ask through the
    // navigator before the input is dropped.
    property var changesHolder: null
    property Component content: null
    // The header above the content; the drag handle by default.
    property Component header: dragHandle
    property color sheetColor: "white"
    // The panel's widest; centred when the sheet is wider.
    property real maxWidth: Number.POSITIVE_INFINITY
    // A release stays where the drag left the sheet (up to the highest
    // snap) instead of settling at a snap; below half of the lowest it closes.
    property bool freeDrag: false

    // The sheet's height as a fraction of the available height.
    property real position: 0
    property bool dragging: false
    readonly property bool isOpen: position > 0 || opening
    property bool opening: false
    readonly property alias contentItem: contentLoader.item

    signal closed()

    // While it is open its first control takes the keys, Tab stays inside,
    // and the control that had them before gets them back when it closes.
    readonly property bool keyboardLayer: true

    function open() {
        opening = true
        visible = true
        forceActiveFocus()
        animateTo(initialSnap)
    }
    function close() { animateTo(0) }
    // A way out the user takes: asks first while the sheet holds input.
    function dismiss() {
        if (!sheet.dismissible)
            return
        if (sheet.changesHolder && sheet.changesHolder.holdsChanges())
            AppNavigator.requestClose(sheet.changesHolder)
        else
            sheet.close()
    }
    function snapTo(fraction) { animateTo(fraction) }
    function animateTo(target) {
        settleAnimation.stop()
        settleAnimation.to = target
        settleAnimation.start()
    }

    visible: false
    anchors.fill: parent
    z: 1000
    // Escape closes a sheet the backdrop would close.
    Keys.onEscapePressed: event => sheet.dismiss()

    NumberAnimation {
        id: settleAnimation
        target: sheet
        property: "position"
        duration: sheet.duration
        easing.type: Easing.OutCubic
        onFinished: {
            sheet.opening = false
            if (sheet.position <= 0) {
                sheet.visible = false
                sheet.closed()
            }
        }
    }

    Rectangle {
        objectName: "slidingSheetBackdrop"
        anchors.fill: parent
        color: "black"
        opacity: sheet.dimOpacity * Math.min(1, sheet.position / Math.max(0.01, sheet.initialSnap))
        // keyboard: a backdrop: Escape closes the sheet as well
        MouseArea {
            anchors.fill: parent
            onClicked: sheet.dismiss()
        }
    }

    Rectangle {
        id: panel
        objectName: "slidingSheetPanel"
        width: Math.min(parent.width, sheet.maxWidth)
        x: (parent.width - width) / 2
        height: parent.height * sheet.position + sheet.cornerRadius
        y: parent.height - parent.height * sheet.position
        radius: sheet.cornerRadius
        color: sheet.sheetColor
        clip: true
        MouseArea { anchors.fill: parent } // keeps taps off the backdrop

        Column {
            width: parent.width
            height: parent.height - sheet.cornerRadius
            Item {
                id: headerArea
                objectName: "slidingSheetHeader"
                width: parent.width
                height: headerLoader.height
                Loader { id: headerLoader; width: parent.width; sourceComponent: sheet.header }
                // keyboard: dragging the sheet's height is the pointer's; keys close it with Escape
                MouseArea {
                    anchors.fill: parent
                    property real startY: 0
                    property real startPosition: 0
                    property real lastY: 0
                    property real lastTime: 0
                    property real velocity: 0
                    onPressed: mouse => {
                        settleAnimation.stop()
                        sheet.dragging = true
                        startY = mapToItem(sheet, 0, mouse.y).y
                        startPosition = sheet.position
                        lastY = startY
                        lastTime = Date.now()
                        velocity = 0
                    }
                    onPositionChanged: mouse => {
                        const y = mapToItem(sheet, 0, mouse.y).y
                        const now = Date.now()
                        const h = Math.max(1, sheet.height)
                        if (now > lastTime)
                            velocity = ((lastY - y) / h) / ((now - lastTime) / 1000)
                        lastY = y
                        lastTime = now
                        sheet.position = SlidingSheetLogic.clampPosition(startPosition + (startY - y) / h, sheet.snaps)
                    }
                    onReleased: {
                        sheet.dragging = false
                        if (sheet.freeDrag && sheet.position >= Math.min.apply(null, sheet.snaps) / 2)
                            return
                        sheet.animateTo(SlidingSheetLogic.settle(sheet.position, velocity, sheet.snaps))
                    }
                }
            }
            Loader {
                id: contentLoader
                objectName: "slidingSheetContent"
                width: parent.width
                height: parent.height - headerArea.height
                sourceComponent: sheet.content
            }
        }
    }

    Component {
        id: dragHandle
        Item {
            height: 24
            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 4
                radius: 2
                color: "#BDBDBD"
            }
        }
    }
}
