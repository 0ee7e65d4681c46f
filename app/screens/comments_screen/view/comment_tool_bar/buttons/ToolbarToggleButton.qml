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
    // The icon font's ligature for the button's picture ("format_bold").
    property string iconName
    property string tooltip

    readonly property bool isSelected: {
        if (!controller)
            return false
        const style = controller.selectionStyle
        return style[attribute] !== undefined && (value === true ? !!style[attribute] : String(style[attribute]) === String(value))
    }

    objectName: "toggle_" + attribute + (value === true ? "" : "_" + value)
    implicitWidth: 32
    implicitHeight: 32
    padding: 0
    // Reached by Tab; a click leaves the focus (and the caret) in the editor.
    focusPolicy: Qt.TabFocus
    contentItem: Text {
        textFormat: Text.PlainText
        objectName: "toolbarIcon"
        text: root.iconName
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: "Material Icons"
        font.pixelSize: 20
        color: Theme.color(ColorKey.GrayText)
    }
    background: Rectangle {
        radius: 4
        color: root.isSelected ? Qt.rgba(Theme.color(ColorKey.SelectedTab).r, Theme.color(ColorKey.SelectedTab).g,
                                         Theme.color(ColorKey.SelectedTab).b, 0.15) : "transparent"
    }
    PlainToolTip {
        visible: parent.hovered
        delay: 500
        timeout: 4000
        text: parent.tooltip
    }
    onClicked: {
        controller.formatSelection(attribute, isSelected ? null : value)
        controller.returnFocus()
    }
}
