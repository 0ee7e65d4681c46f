import QtQuick
import QtQuick.Controls
import Orvane

// A small Material icon button of the sheets.
ToolButton {
    id: button
    property string glyph
    property color tint: Theme.color(ColorKey.GrayText)
    width: 36
    height: 36
    contentItem: ControlText {}
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: button.glyph
        font.family: "Material Icons"
        font.pixelSize: 22
        color: button.tint
    }
}
