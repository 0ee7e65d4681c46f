import QtQuick
import Orvane

// The title and subtitle of a sign-in screen.
Column {
    id: heading
    property string title
    property string subtitle
    property string titleName: "loginTitle"
    spacing: 8

    Text {
        objectName: heading.titleName
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: heading.title
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 26
        font.weight: Font.DemiBold
        color: Theme.color(ColorKey.LoginScreenMain)
    }
    Text {
        objectName: "loginSubtitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: heading.subtitle
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: Theme.color(ColorKey.GrayText)
    }
}
