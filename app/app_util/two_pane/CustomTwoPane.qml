import QtQuick
import Orvane

// The side-by-side layout of wide windows: the start pane on the leading side
// and the optional end pane on the trailing side, split at a proportion of the
// width, with a draggable strip at the end pane's inner edge.
Item {
    id: twoPane

    property Component startPane
    property Component endPane                 // null: the start pane alone
    property real paneProportion: 0.5          // read once, when the layout is created
    property real minProportion: 0.3
    property bool isDraggable: true
    property bool hideDivider: false
    property int panePriority: TwoPaneProportion.Both
    property var onProportionChange: null      // function(proportion)
    // Which display features may override the layout; a plain window has none.
    property var allowedOverrides: ["proportion", "direction", "priority"]

    readonly property alias model: model
    readonly property alias startItem: startLoader.item
    readonly property alias endItem: endLoader.item

    TwoPaneProportion {
        id: model
        width: twoPane.width
        hasEndPane: twoPane.endPane !== null
        panePriority: twoPane.panePriority
        minProportion: twoPane.minProportion
        isDraggable: twoPane.isDraggable
        onProportionChange: proportion => {
            if (typeof twoPane.onProportionChange === "function")
                twoPane.onProportionChange(proportion)
        }
    }
    Component.onCompleted: model.initialize(paneProportion, AppBlocValues.isRightToLeft)

    Loader {
        id: startLoader
        objectName: "startPane"
        x: model.startX
        width: model.startWidth
        height: twoPane.height
        visible: model.showStart
        active: model.showStart
        sourceComponent: twoPane.startPane
    }

    Item {
        id: endSection
        objectName: "endSection"
        x: model.endX
        width: model.endWidth
        height: twoPane.height
        visible: model.showEnd

        Rectangle {
            objectName: "divider"
            visible: !twoPane.hideDivider
            anchors.fill: parent
            anchors.margins: -2
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(238 / 255, 238 / 255, 238 / 255, 1)
        }

        Rectangle {
            id: strip
            objectName: "dragStrip"
            visible: model.showStrip
            x: model.rightToLeft ? endSection.width - width : 0
            width: visible ? 10 : 0
            height: parent.height
            color: "white"
            z: 1

            SvgPicture {
                anchors.centerIn: parent
                width: 18
                height: 18
                rotation: 90
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#9e9e9e" d="M20 9H4v2h16V9zM4 15h16v-2H4v2z"/></svg>'
            }

            DragHandler {
                id: dragHandler
                target: null
                xAxis.enabled: true
                yAxis.enabled: false
                cursorShape: Qt.SplitHCursor
                property real lastX: 0
                onActiveChanged: lastX = 0
                onTranslationChanged: {
                    const dx = translation.x - lastX
                    lastX = translation.x
                    model.drag(dx)
                }
            }
            HoverHandler { cursorShape: Qt.SplitHCursor }
        }

        Loader {
            id: endLoader
            objectName: "endPane"
            x: model.rightToLeft ? 0 : strip.width
            width: Math.max(0, endSection.width - strip.width)
            height: parent.height
            active: model.showEnd
            sourceComponent: twoPane.endPane
        }
    }
}
