import QtQuick
import QtQuick.Controls
import Orvane

// Shown while the stored accounts are read: the application icon on light
// grey, and a progress indicator at the bottom.
Rectangle {
    id: screen
    objectName: "splashScreen"
    color: "#EEEEEE"

    Image {
        objectName: "splashIcon"
        anchors.centerIn: parent
        width: 256
        height: 256
        fillMode: Image.PreserveAspectCrop
        source: PageElements.assetUrl("assets/Icons/desktop_app_icon.png")
        sourceSize: Qt.size(512, 512)
        smooth: true
    }

    // A quick start shows the icon alone.
    AfterAMoment {
        id: slowStart
        waiting: screen.visible
    }

    BusyIndicator {
        objectName: "splashProgress"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        running: slowStart.waited
    }
}
