import QtQuick
import Orvane

// A round icon button: the icon (the item's children) with 12 pixels of
// padding on every side on a transparent circle. `tapDown` is emitted when a
// press starts. The hover colour shows only once the pointer has moved over
// the button for the first time.
Item {
    id: root

    default property alias icon: holder.data
    property real size: 24
    property color splashColor: Qt.rgba(0, 0, 0, 0.12)
    property color hoverColor: Qt.rgba(0, 0, 0, 0.04)
    property color highlightColor: Qt.rgba(0, 0, 0, 0.08)

    // Set on the first hover and kept.
    property bool hovered: false
    readonly property color shownHoverColor: hovered ? hoverColor : "transparent"

    signal tapDown()

    implicitWidth: size + 24
    implicitHeight: size + 24

    // A tab stop: Enter and Space press it as a tap does.
    activeFocusOnTab: visible && enabled
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !(event.modifiers & ~Qt.KeypadModifier)) {
            event.accepted = true
            if (!event.isAutoRepeat) {
                splash.cx = root.width / 2
                splash.cy = root.height / 2
                splashAnimation.restart()
                root.tapDown()
            }
        }
    }

    Rectangle {
        id: surface
        anchors.fill: parent
        radius: width / 2
        antialiasing: true
        color: ink.pressed ? root.highlightColor
                           : ink.containsMouse ? root.shownHoverColor : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }

        // The splash: grows from the press point up to the ink radius, 24.
        Rectangle {
            id: splash
            property real cx: width / 2
            property real cy: height / 2
            width: 48
            height: 48
            radius: 24
            x: cx - 24
            y: cy - 24
            color: root.splashColor
            opacity: 0
            scale: 0
            antialiasing: true
        }
        ParallelAnimation {
            id: splashAnimation
            NumberAnimation { target: splash; property: "scale"; from: 0.2; to: 1; duration: 200; easing.type: Easing.OutQuad }
            SequentialAnimation {
                PropertyAction { target: splash; property: "opacity"; value: 1 }
                PauseAnimation { duration: 150 }
                NumberAnimation { target: splash; property: "opacity"; to: 0; duration: 200 }
            }
        }
    }

    Item {
        id: holder
        x: 12
        y: 12
        width: root.size
        height: root.size
    }

    MouseArea {
        id: ink
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: if (containsMouse) root.hovered = true
        onPressed: (mouse) => {
            splash.cx = root.width / 2
            splash.cy = root.height / 2
            splashAnimation.restart()
            root.tapDown()
        }
    }
}
