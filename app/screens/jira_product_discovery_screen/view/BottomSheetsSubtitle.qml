import QtQuick
import Orvane

// The smaller grey explanatory line of the Product Discovery sheets.
Text {
    textFormat: Text.PlainText
    font.family: "Montserrat"
    font.pixelSize: 12
    color: Theme.color(ColorKey.GrayText)
    wrapMode: Text.WordWrap
}
