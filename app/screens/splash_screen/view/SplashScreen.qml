import QtQuick
import QtQuick.Controls
import Orvane

// Shown while the stored accounts are read.
Rectangle {
    id: screen
    objectName: "splashScreen"
    color: Theme.color(ColorKey.Background)

    Column {
        anchors.centerIn: parent
        spacing: ScreenUtil.h(16)

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Orvane"
            font.family: Theme.fontFamily
            font.pixelSize: ScreenUtil.sp(32)
            font.weight: Font.DemiBold
            color: Theme.color(ColorKey.PrimaryText)
        }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: L.text("splashLoading", "Loading…")
            font.family: Theme.fontFamily
            font.pixelSize: ScreenUtil.sp(14)
            color: Theme.color(ColorKey.SecondaryText)
        }
    }
}
