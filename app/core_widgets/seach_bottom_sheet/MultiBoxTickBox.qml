import QtQuick
import Orvane

// The tick box of the multi-choice sheet's rows: filled with a white tick
// when ticked, an empty outline when not.
Rectangle {
    id: box
    property bool ticked: false
    property real side: 20

    width: side
    height: side
    radius: 3
    color: ticked ? Theme.color(ColorKey.AccentColor) : "transparent"
    border.width: ticked ? 0 : 2
    border.color: Theme.color(ColorKey.ActionsGray)

    Canvas {
        anchors.fill: parent
        visible: box.ticked
        onVisibleChanged: requestPaint()
        onPaint: {
            const c = getContext("2d")
            c.reset()
            c.strokeStyle = "white"
            c.lineWidth = Math.max(2, width / 8)
            c.lineCap = "round"
            c.beginPath()
            c.moveTo(width * 0.25, height * 0.52)
            c.lineTo(width * 0.43, height * 0.70)
            c.lineTo(width * 0.76, height * 0.32)
            c.stroke()
        }
    }
}
