import QtQuick
import Orvane

// The home screen, first form: it names itself until the issue lists take its place.
Rectangle {
    id: screen
    objectName: "homeScreen"
    color: Theme.color(ColorKey.Background)

    Text {
        anchors.centerIn: parent
        text: L.text("homeScreenTitle", "Home")
        font.family: Theme.fontFamily
        font.pixelSize: ScreenUtil.sp(20)
        font.weight: Font.DemiBold
        color: Theme.color(ColorKey.PrimaryText)
    }
}
