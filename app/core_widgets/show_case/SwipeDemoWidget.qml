import QtQuick
import Orvane

// Wraps a list tile and, once per installation, hints that it can be swiped:
// a picture of the tile slides a third of its width towards the start and
// back over the dismiss background, while the tile itself stays in place.
Item {
    id: root

    default property alias tile: tileHolder.data
    property alias preferenceKey: controller.preferenceKey
    property Component dismissBackground: null

    readonly property bool hintRunning: hint.running
    readonly property alias hintDue: controller.hintDue
    // The picture's offset while the hint runs, a fraction of the width.
    property real offset: 0

    implicitWidth: tileHolder.childrenRect.width
    implicitHeight: tileHolder.childrenRect.height

    SwipeDemoController { id: controller }

    Item {
        id: tileHolder
        anchors.fill: parent
    }

    Item {
        id: hintLayer
        anchors.fill: parent
        visible: hint.running
        clip: true

        Loader {
            anchors.fill: parent
            active: hintLayer.visible && root.dismissBackground !== null
            sourceComponent: root.dismissBackground
        }
        ShaderEffectSource {
            width: parent.width
            height: parent.height
            x: root.offset * parent.width
            sourceItem: hintLayer.visible ? tileHolder : null
            live: true
        }
    }

    SequentialAnimation {
        id: hint
        NumberAnimation { target: root; property: "offset"; from: 0; to: -0.33; duration: 500; easing.type: Easing.InOutQuad }
        NumberAnimation { target: root; property: "offset"; to: 0; duration: 500; easing.type: Easing.InOutQuad }
        ScriptAction { script: controller.markShown() }
    }

    function _firstRunCheck() {
        if (controller.checkFirstRun())
            hint.start()
    }

    // After the first frame the tile is drawn in.
    Component.onCompleted: Qt.callLater(_firstRunCheck)
    Component.onDestruction: hint.stop()
}
