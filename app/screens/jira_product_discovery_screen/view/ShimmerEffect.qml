import QtQuick
import Orvane

// The loading placeholder of the idea details: ten rows 40 high, 15 apart,
// each a white bar (radius 5, margin 5) shimmering between two light greys.
Column {
    id: shimmer
    objectName: "jpdShimmerEffect"
    property real phase: 0
    readonly property var widths: [100, 500, 200, 300, 400]
    spacing: 15
    NumberAnimation on phase { from: 0; to: 1; duration: 1200; loops: Animation.Infinite; running: shimmer.visible }
    Repeater {
        model: 10
        Item {
            required property int index
            width: Math.min(shimmer.width > 0 ? shimmer.width : 500, index < 5 ? shimmer.widths[index] : 500)
            height: 40
            Rectangle {
                anchors.fill: parent
                anchors.margins: 5
                radius: 5
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: Math.max(0, shimmer.phase - 0.3); color: "#E0E0E0" }
                    GradientStop { position: shimmer.phase; color: "#F5F5F5" }
                    GradientStop { position: Math.min(1, shimmer.phase + 0.3); color: "#E0E0E0" }
                }
            }
        }
    }
}
