import QtQuick
import QtQuick.Shapes

// A close mark: two crossing strokes in one colour, `size` pixels square.
Shape {
    id: icon
    property color color: "black"
    property real size: 24
    property real strokeWidth: 2
    width: size
    height: size

    ShapePath {
        strokeColor: icon.color
        strokeWidth: icon.strokeWidth
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        startX: icon.size * 0.25; startY: icon.size * 0.25
        PathLine { x: icon.size * 0.75; y: icon.size * 0.75 }
        PathMove { x: icon.size * 0.75; y: icon.size * 0.25 }
        PathLine { x: icon.size * 0.25; y: icon.size * 0.75 }
    }
}
