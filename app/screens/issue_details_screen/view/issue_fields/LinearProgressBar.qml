import QtQuick

// A horizontal bar 15 high with round ends, filled to `value` (0 to 1; more
// shows full) in `color` over `backgroundColor`.
Rectangle {
    id: bar

    property color fillColor: "#616161"
    property real value: 0
    property color backgroundColor: "#EEEEEE"
    readonly property real shown: Math.max(0, Math.min(1, value))

    implicitHeight: 15
    height: 15
    radius: 10
    color: backgroundColor

    Rectangle {
        objectName: "measureFill"
        width: parent.width * bar.shown
        height: parent.height
        radius: 10
        color: bar.fillColor
    }
}
