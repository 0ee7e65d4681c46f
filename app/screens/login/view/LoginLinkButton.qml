import QtQuick
import Orvane

// An underlined text button of the sign-in screens.
Text {
    TabStop.onActivated: link.clicked()
    id: link
    property color linkColor: Theme.color(ColorKey.LoginScreenMain)
    signal clicked()

    color: linkColor
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.underline: true
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    horizontalAlignment: Text.AlignHCenter

    TapHandler {
        onTapped: link.clicked()
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
