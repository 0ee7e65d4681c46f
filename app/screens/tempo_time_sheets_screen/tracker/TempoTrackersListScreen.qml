import QtQuick
import QtQuick.Controls
import Orvane

// "Trackers", pushed from the home shell's tracker strip.
Rectangle {
    id: screen
    objectName: "tempoTrackersListScreen"
    color: "white"
    implicitWidth: 640
    implicitHeight: 720

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: Theme.color(ColorKey.PrimaryColor)
        Text {
            anchors.centerIn: parent
            text: L.text("trackers", "Trackers")
            color: "white"
            font.pixelSize: 18
            font.bold: true
        }
        ToolButton {
            objectName: "trackersClose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            contentItem: Text { text: "✕"; color: "white"; font.pixelSize: 18; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
            onClicked: AppNavigator.popRoute(screen)
        }
    }
}
