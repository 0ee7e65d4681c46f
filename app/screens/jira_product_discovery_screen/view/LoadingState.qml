import QtQuick
import Orvane

// Ten white placeholder boxes 100 high under a light grey shimmer.
Rectangle {
    id: loading
    objectName: "jpdLoadingState"
    color: "white"
    clip: true
    property real shimmer: 0
    NumberAnimation on shimmer { from: 0; to: 1; duration: 1200; loops: Animation.Infinite; running: loading.visible }
    Column {
        x: 5
        y: 10
        width: parent.width - 10
        spacing: 10
        Repeater {
            model: 10
            Rectangle {
                width: parent.width - 10
                x: 5
                height: 100
                radius: 4
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: Math.max(0, loading.shimmer - 0.3); color: "#EEEEEE" }
                    GradientStop { position: loading.shimmer; color: "#F7F7F7" }
                    GradientStop { position: Math.min(1, loading.shimmer + 0.3); color: "#EEEEEE" }
                }
            }
        }
    }
}
