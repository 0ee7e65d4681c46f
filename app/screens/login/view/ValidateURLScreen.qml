import QtQuick
import Orvane

// The site-URL validation screen, first form: it names itself until the
// sign-in flow takes its place.
Rectangle {
    id: screen
    objectName: "validateUrlScreen"
    // Adding a further account from the account list (false for a first sign-in).
    property bool addAccount: false
    color: Theme.color(ColorKey.LoginScreenMain)

    Text {
        anchors.centerIn: parent
        width: parent.width - ScreenUtil.w(32)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: L.text("validateUrlScreenTitle", "Site URL validation")
        font.family: Theme.fontFamily
        font.pixelSize: ScreenUtil.sp(20)
        font.weight: Font.DemiBold
        color: Theme.color(ColorKey.Background)
    }
}
