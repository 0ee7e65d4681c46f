import QtQuick
import Orvane

// One toast on the overlay: at the left edge, its bottom `offset` + 70 above
// the window's bottom (never nearer the window's top than `edgeMargin`),
// moving to a new place with an ease-out curve and to a new scale with a
// bounce. Its content rises into place while fading in, from no lower than
// `edgeMargin` above the window's bottom; with auto-dismiss it fades out
// after the display time and then removes itself. So, until a person swipes
// it, the toast lies inside the window with that margin on every side. A
// horizontal swipe dismisses it.
Item {
    id: toast
    objectName: "delightToast"

    required property var bar
    property real windowWidth

    readonly property int duration: bar ? bar.animationDurationMs : 500
    readonly property int curve: bar && bar.animationCurve >= 0 ? bar.animationCurve : -1
    readonly property alias contentItem: loader.item

    readonly property real edgeMargin: 8
    readonly property real areaHeight: parent ? parent.height : 0
    // The bottom's distance from the window's bottom.
    readonly property real place: Math.max(edgeMargin, Math.min((bar ? bar.offset : 0) + 70,
                                                                areaHeight - loader.height - edgeMargin))
    // How far below its place the content starts rising: at most two of its
    // heights, and never past the window's bottom margin.
    readonly property real rise: Math.max(0, Math.min(2 * loader.height, place - edgeMargin))
    // Set once the content is loaded: its first place is taken at once, later
    // ones (another toast came or went) are moved to.
    property bool placed: false

    x: 0
    width: loader.width
    height: loader.height
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: place
    Behavior on anchors.bottomMargin {
        enabled: toast.placed
        NumberAnimation { duration: toast.duration; easing.type: Easing.OutCubic }
    }

    scale: bar ? bar.viewScale : 1
    Behavior on scale { NumberAnimation { duration: toast.duration; easing.type: Easing.OutBounce } }

    Item {
        id: mover
        width: loader.width
        height: loader.height
        opacity: 0
        transform: [
            Translate { id: slide },
            Translate { id: swipe }
        ]

        Loader {
            id: loader
            objectName: "toastContent"
            onLoaded: item.windowWidth = Qt.binding(() => toast.windowWidth)
        }

        DragHandler {
            id: drag
            objectName: "toastSwipe"
            target: null
            yAxis.enabled: false
            onTranslationChanged: if (active) swipe.x = translation.x
            onActiveChanged: {
                if (active)
                    return
                if (Math.abs(swipe.x) > 0.4 * mover.width)
                    swipeAway.start()
                else
                    swipeBack.start()
            }
        }
    }

    NumberAnimation {
        id: swipeBack
        target: swipe; property: "x"; to: 0; duration: 150; easing.type: Easing.OutQuad
    }
    SequentialAnimation {
        id: swipeAway
        NumberAnimation {
            target: swipe; property: "x"
            to: swipe.x < 0 ? -toast.windowWidth - mover.width : toast.windowWidth + mover.width
            duration: 150
        }
        ScriptAction { script: if (toast.bar) toast.bar.remove() }
    }

    ParallelAnimation {
        id: effects
        NumberAnimation {
            target: slide; property: "y"
            from: toast.rise; to: 0
            duration: 2 * toast.duration
            // A curve that overshoots would carry it past its place and the margin.
            easing.type: toast.curve >= 0 && toast.curve !== Easing.OutElastic && toast.curve !== Easing.OutBack
                         && toast.curve !== Easing.OutBounce ? toast.curve : Easing.OutQuad
        }
        NumberAnimation {
            target: mover; property: "opacity"
            from: 0; to: 1
            duration: toast.duration
        }
        SequentialAnimation {
            PauseAnimation { duration: toast.bar && toast.bar.autoDismiss ? toast.bar.displayDurationMs : 0 }
            NumberAnimation {
                target: mover; property: "opacity"
                from: 1; to: toast.bar && toast.bar.autoDismiss ? 0 : 1
                duration: toast.bar && toast.bar.autoDismiss ? 500 : 0
                easing.type: Easing.InOutQuad
            }
        }
        onFinished: if (toast.bar && toast.bar.autoDismiss) toast.bar.remove()
    }

    Component.onCompleted: {
        if (!bar)
            return
        const properties = Object.assign({}, bar.contentProperties)
        properties.toastBar = bar
        properties.windowWidth = toast.windowWidth
        loader.setSource(bar.content, properties)
        placed = true
        bar.laidOut = true
        effects.start()
    }
}
