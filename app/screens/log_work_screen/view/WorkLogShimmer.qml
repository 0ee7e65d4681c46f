import QtQuick

// A light-grey placeholder shape that shimmers while its content loads.
Rectangle {
    id: root
    property bool circle: false
    radius: circle ? width / 2 : 6
    color: "#E8EAED"
    SequentialAnimation on opacity {
        loops: Animation.Infinite
        running: root.visible
        NumberAnimation { from: 1; to: 0.45; duration: 700; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.45; to: 1; duration: 700; easing.type: Easing.InOutQuad }
    }
}
