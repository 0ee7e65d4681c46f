import QtQuick
import QtQuick.Controls
import Orvane

// One attribute toggle of the style rows: selected while the selection
// carries the attribute (with `value`), and sets or clears it on press.
ToolButton {
    id: root
    property RichTextController controller
    property string attribute
    property var value: true
    property string glyph
    property string tooltip
    property bool glyphBold: false
    property bool glyphItalic: false
    property bool glyphUnderline: false
    property bool glyphStrike: false

    readonly property bool isSelected: {
        if (!controller)
            return false
        const style = controller.selectionStyle
        return style[attribute] !== undefined && (value === true ? !!style[attribute] : String(style[attribute]) === String(value))
    }

    objectName: "toggle_" + attribute + (value === true ? "" : "_" + value)
    implicitWidth: 32
    implicitHeight: 32
    focusPolicy: Qt.NoFocus
    contentItem: Text {
        text: root.glyph
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 15
        font.bold: root.glyphBold
        font.italic: root.glyphItalic
        font.underline: root.glyphUnderline
        font.strikeout: root.glyphStrike
        color: Theme.color(ColorKey.GrayText)
    }
    background: Rectangle {
        radius: 4
        color: root.isSelected ? Qt.rgba(Theme.color(ColorKey.SelectedTab).r, Theme.color(ColorKey.SelectedTab).g,
                                         Theme.color(ColorKey.SelectedTab).b, 0.15) : "transparent"
    }
    ToolTip.visible: hovered
    ToolTip.text: tooltip
    onClicked: controller.formatSelection(attribute, isSelected ? null : value)
}
