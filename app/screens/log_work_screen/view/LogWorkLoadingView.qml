import QtQuick
import Orvane

// The log-work page while the time tracking loads: the title without a back
// arrow over shimmering shapes of the form.
Item {
    id: root
    objectName: "logWorkLoading"

    WorkLogBar {
        id: bar
        width: parent.width
        showBack: false
        title: L.text("logTime", "Log Time")
    }

    Column {
        anchors.top: bar.bottom
        anchors.topMargin: 20
        x: 18
        width: parent.width - 36
        spacing: 16

        Row {
            spacing: 16
            WorkLogShimmer { width: 70; height: 70; circle: true }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                WorkLogShimmer { width: 100; height: 12 }
                WorkLogShimmer { width: 200; height: 12 }
            }
        }
        Repeater {
            model: 4
            Column {
                width: parent.width
                spacing: 8
                WorkLogShimmer { width: 100; height: 12 }
                WorkLogShimmer { width: parent.width; height: 55 }
            }
        }
    }
}
