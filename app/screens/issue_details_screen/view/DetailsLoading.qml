import QtQuick
import Orvane

// The loading placeholder of the Details tab: five blocks of grey shapes with
// a highlight sweeping across them.
Item {
    id: loading
    objectName: "detailsLoading"
    clip: true

    component Bar: Rectangle {
        color: "#e0e0e0"
        radius: 2
    }

    Column {
        id: blocks
        width: parent.width
        spacing: 10
        Repeater {
            model: 5
            Column {
                width: blocks.width
                spacing: 8
                Bar { width: 60; height: 12 }
                Row {
                    spacing: 8
                    Bar { width: 40; height: 20; radius: 10 }
                    Bar { width: 60; height: 12; anchors.verticalCenter: parent.verticalCenter }
                }
                Bar { width: parent.width; height: 100 }
                Row {
                    spacing: 8
                    Bar { width: 60; height: 40; radius: 20 }
                    Column {
                        spacing: 8
                        anchors.verticalCenter: parent.verticalCenter
                        Bar { width: 100; height: 12 }
                        Bar { width: 70; height: 12 }
                    }
                }
                Bar { width: parent.width; height: 100 }
                Bar { width: parent.width; height: 12 }
                Bar { width: 150; height: 12 }
            }
        }
    }

    // The blocks stand still through a quick load.
    AfterAMoment {
        id: slowLoad
        waiting: loading.visible
    }

    // The sweeping highlight.
    Rectangle {
        id: sweep
        width: loading.width / 2
        height: loading.height
        rotation: 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "#00ffffff" }
            GradientStop { position: 0.5; color: "#99ffffff" }
            GradientStop { position: 1.0; color: "#00ffffff" }
        }
        NumberAnimation on x {
            from: -sweep.width
            to: loading.width
            duration: 1500
            loops: Animation.Infinite
            running: slowLoad.waited
        }
    }
}
