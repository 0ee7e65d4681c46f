import QtQuick
import Orvane

// The account list, first form: it names itself until the account management takes its place.
Rectangle {
    id: screen
    objectName: "manageAccountsScreen"
    // Opened from the settings (false when it is the first screen).
    property bool fromSettings: false
    color: Theme.color(ColorKey.Background)

    Text {
        anchors.centerIn: parent
        text: L.text("manageAccountsScreenTitle", "Manage accounts")
        font.family: Theme.fontFamily
        font.pixelSize: ScreenUtil.sp(20)
        font.weight: Font.DemiBold
        color: Theme.color(ColorKey.PrimaryText)
    }
}
