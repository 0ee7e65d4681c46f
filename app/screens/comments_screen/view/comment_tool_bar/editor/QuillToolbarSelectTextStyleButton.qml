import QtQuick
import QtQuick.Controls
import Orvane

// The header dropdown: shows the heading level at the cursor and sets the
// level of every line the selection touches.
ToolButton {
    id: root
    objectName: "headerStyleDropdown"
    property RichTextController controller
    property string defaultDisplayText: L.text("normalText", "Normal Text")
    // 0: normal text, 1-6: headings. Follows the controller's change notifications.
    property int selectedLevel: 0

    function label(level) {
        return level === 0 ? defaultDisplayText : L.text("heading" + level, "Heading " + level)
    }
    function headerValue() {
        const toggled = controller.takeToggled("header")
        if (toggled !== undefined)
            return toggled === null ? 0 : Number(toggled)
        const value = controller.selectionStyle.header
        return value === undefined ? 0 : Number(value)
    }
    function choose(level) {
        selectedLevel = level
        controller.formatSelection("header", level === 0 ? null : level)
        menu.close()
    }
    Connections {
        target: root.controller
        function onSelectionStyleChanged() { root.selectedLevel = root.headerValue() }
    }

    text: label(selectedLevel) + "  \u25BE"
    contentItem: ControlText {}
    // The caret stays in the text, as with the other toolbar buttons.
    // Reached by Tab; a click leaves the focus (and the caret) in the editor.
    focusPolicy: Qt.TabFocus
    font.pixelSize: 14
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.timeout: 4000
    ToolTip.text: L.text("headerStyle", "Header style")
    background: Rectangle {
        radius: 4
        color: root.selectedLevel === 0 ? Qt.rgba(Theme.color(ColorKey.GrayText).r, Theme.color(ColorKey.GrayText).g, Theme.color(ColorKey.GrayText).b, 0.15)
                                        : Qt.rgba(Theme.color(ColorKey.SelectedTab).r, Theme.color(ColorKey.SelectedTab).g, Theme.color(ColorKey.SelectedTab).b, 0.15)
    }
    onClicked: menu.opened ? menu.close() : menu.open()

    Menu {
        id: menu
        objectName: "headerStyleMenu"
        onClosed: root.controller.returnFocus()
        y: root.height
        Repeater {
            model: EditorRules.headerLevels()
            delegate: MenuItem {
                required property int modelData
                objectName: "headerOption" + modelData
                text: root.label(modelData)
                contentItem: ControlText { alignment: Qt.AlignLeft }
                font.pixelSize: EditorRules.headerMenuFontSize(modelData)
                highlighted: modelData === root.selectedLevel
                onTriggered: root.choose(modelData)
            }
        }
    }
}
