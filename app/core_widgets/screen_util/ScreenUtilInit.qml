import QtQuick
import QtQuick.Window
import Orvane

// Measures itself on every resize (the root's layout pass) before it shows
// what `builder` makes; with a width of 0 it shows nothing and keeps the
// previous measurement.
Item {
    id: root

    property size designSize: Qt.size(375, 815)
    property Component builder
    readonly property alias item: content.item

    property bool _measured: false

    function _layoutPass() {
        const orientation = root.width > root.height ? "Orientation.landscape" : "Orientation.portrait"
        const measured = ScreenUtil.layoutPass(root.width, root.height, root.designSize.width,
                                               root.designSize.height, Screen.devicePixelRatio, 0, orientation)
        root._measured = measured || root._measured
    }

    onWidthChanged: _layoutPass()
    onHeightChanged: _layoutPass()
    onDesignSizeChanged: _layoutPass()
    Component.onCompleted: _layoutPass()

    Loader {
        id: content
        anchors.fill: parent
        active: root._measured
        visible: root.width > 0
        sourceComponent: root.builder
    }
}
