import QtQuick
import QtQuick.Controls
import Orvane

// The navigator's view: the page stack, the layer dialogs and the loading
// indicator are placed on, and the toasts above both. AppNavigator drives it.
Item {
    id: view

    // The first page; shown once the navigator is attached, so that it can
    // already use the navigator when it is built.
    property var initialItem
    readonly property alias stack: stack
    readonly property alias overlayLayer: overlays

    StackView {
        id: stack
        objectName: "navigatorStack"
        anchors.fill: parent

        // Called by AppNavigator.
        function orvanePush(component, properties) { return push(component, properties) }
        function orvaneReplaceAll(component, properties) { return replace(null, component, properties) }
        function orvanePop() { return pop() }
    }

    Item {
        id: overlays
        objectName: "navigatorOverlays"
        anchors.fill: parent
        z: 1
    }

    DelightToastOverlay {
        id: toasts
        anchors.fill: parent
        z: 2
    }

    Component.onCompleted: {
        AppNavigator.attach(stack, overlays)
        if (initialItem)
            stack.push(initialItem, {}, StackView.Immediate)
    }
    Component.onDestruction: AppNavigator.detach(stack)
}
