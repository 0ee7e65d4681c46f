import QtQuick
import Orvane

Text {
    objectName: "jpdNoMatchesFound"
    text: L.text("noMatchesFound", "No matches found")
    font.family: "Montserrat"
    font.pixelSize: 14
    color: Theme.color(ColorKey.GrayText)
}
