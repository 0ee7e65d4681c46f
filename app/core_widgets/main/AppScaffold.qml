import QtQuick
import QtQuick.Controls
import Orvane

// The page every form and list screen is built on: the app bar, a white
// background and the body padded 18 left and right, as wide as the page
// (narrower than the window in a dialog or a pane) and at least the window's
// height. A tap on the body takes the focus away from any field (which ends
// editing). With `refreshAction` the body is pull-to-refresh: a pull calls it
// and, when it returns a promise, the indicator stays until it settles.
Page {
    id: root

    property int pageState: PageState.LOADED
    property Item appBar: null
    default property alias body: bodyHolder.data
    property var refreshAction: null

    readonly property bool refreshing: internal.refreshing
    readonly property alias flickable: flick

    header: appBar
    background: Rectangle { color: "white" }
    padding: 0

    // Tab follows the order of the children, and a page puts its header
    // after the body: laid out, they are put in the order they read (the
    // app bar above the body), so Tab reaches the app bar before the body,
    // and what the page lays beside the scaffold (a floating button) after
    // both.
    function orderAsRead() { CommonUtils.orderChildrenByPlace(root) }
    Component.onCompleted: Qt.callLater(orderAsRead)
    onAppBarChanged: Qt.callLater(orderAsRead)
    Connections {
        target: root.contentItem
        function onYChanged() { Qt.callLater(root.orderAsRead) }
    }

    QtObject {
        id: internal
        property bool refreshing: false
        // How far the body must be pulled to start a refresh.
        readonly property real threshold: 64

        function refresh() {
            if (refreshing || typeof root.refreshAction !== "function")
                return
            refreshing = true
            let result
            try {
                result = root.refreshAction()
            } catch (e) {
                console.warn("refresh failed:", e)
                refreshing = false
                return
            }
            if (result && typeof result.then === "function")
                result.then(() => { internal.refreshing = false }, (e) => {
                    console.warn("refresh failed:", e)
                    internal.refreshing = false
                })
            else
                refreshing = false
        }
    }

    // Takes the focus when the body is tapped.
    FocusScope {
        id: focusSink
        width: 0
        height: 0
    }

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        interactive: typeof root.refreshAction === "function"
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        contentWidth: width
        contentHeight: Math.max(height, bodyHolder.childrenRect.height)

        onDragEnded: if (-contentY >= internal.threshold) internal.refresh()

        Item {
            id: bodyHolder
            x: 18
            width: flick.width - 36
            height: Math.max(ScreenUtil.sh(1), flick.height)
        }

        // keyboard: a tap on empty space takes the focus off a field; Tab does that for keys
        TapHandler {
            onTapped: focusSink.forceActiveFocus()
        }
    }

    BusyIndicator {
        objectName: "refreshIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: 36
        height: 36
        visible: running
        running: internal.refreshing
    }
}
