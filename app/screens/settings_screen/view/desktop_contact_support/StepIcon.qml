import QtQuick
import QtQuick.Shapes

// The small icons of the support steps: "attach" (a paper clip), "mail" (an
// envelope) and "done" (two ticks).
Shape {
    id: icon
    property string kind: "attach"
    property color color: "white"
    property real size: 15
    width: size
    height: size

    ShapePath {
        strokeColor: icon.color
        strokeWidth: 1.6
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        PathSvg {
            path: icon.kind === "mail"
                  ? "M 1.5 3.5 L 13.5 3.5 L 13.5 11.5 L 1.5 11.5 Z M 1.5 3.5 L 7.5 8 L 13.5 3.5"
                  : icon.kind === "done"
                  ? "M 1 8 L 4 11 L 9 5 M 6 11 L 7 11.5 L 14 4"
                  : "M 10 4.5 L 10 10.5 A 2.5 2.5 0 0 1 5 10.5 L 5 3.5 A 1.6 1.6 0 0 1 8.2 3.5 L 8.2 10 A 0.7 0.7 0 0 1 6.8 10 L 6.8 5"
        }
    }
}
