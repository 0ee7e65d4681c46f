import QtQuick
import Orvane

// A section title of the Product Discovery sheets.
Text {
    textFormat: Text.PlainText
    font.family: "Montserrat"
    font.pixelSize: 14
    font.weight: 600
    color: Theme.color(ColorKey.PrimaryText)
    elide: Text.ElideRight
}
