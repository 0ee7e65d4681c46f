import QtQuick
import Orvane

// One toast on the overlay: at the left edge, its bottom `offset` + 70 above
// the window's bottom, moving to a new place with an ease-out-back curve and
// to a new scale with a bounce. Its content slides up from two heights below
// while fading in; with auto-dismiss it slides one width to the left after
// the display time and then removes itself. A horizontal swipe dismisses it.
Item {
    id: toast
    objectName: "delightToast"

    required property var bar
    property real windowWidth

    readonly property int duration: bar ? bar.animationDurationMs : 500
    readonly property int curve: bar && bar.animationCurve >= 0 ? bar.animationCurve : -1
    readonly property alias contentItem: loader.item

    x: 0
    width: loader.width
    height: loader.height
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: (bar ? bar.offset : 0) + 70
    Behavior on anchors.bottomMargin { NumberAnimation { duration: toast.duration; easing.type: Easing.OutBack } }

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
            from: 2 * loader.height; to: 0
            duration: 2 * toast.duration
            easing.type: toast.curve >= 0 ? toast.curve : Easing.OutElastic
        }
        NumberAnimation {
            target: mover; property: "opacity"
            from: 0; to: 1
            duration: toast.duration
        }
        SequentialAnimation {
            PauseAnimation { duration: toast.bar && toast.bar.autoDismiss ? toast.bar.displayDurationMs : 0 }
            NumberAnimation {
                target: slide; property: "x"
                from: 0; to: toast.bar && toast.bar.autoDismiss ? -loader.width : 0
                duration: toast.bar && toast.bar.autoDismiss ? 500 : 0
                easing.type: toast.curve >= 0 ? toast.curve : Easing.InOutQuad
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
        bar.laidOut = true
        effects.start()
    }
}
