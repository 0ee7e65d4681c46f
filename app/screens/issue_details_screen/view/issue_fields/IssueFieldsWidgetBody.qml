import QtQuick
import Orvane

// A section's value text (selectable).
TextEdit {
    objectName: "sectionBody"
    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    color: Theme.color(ColorKey.GrayText)
    font.family: Theme.fontFamily
    font.pixelSize: 18
}
