import QtQuick
import QtQuick.Controls
import Orvane

// The link button: selected while the selection carries a link; opens the
// link dialog for the selection.
ToolButton {
    id: root
    objectName: "linkStyleButton"
    focusPolicy: Qt.NoFocus
    property RichTextController controller
    readonly property bool isSelected: controller ? controller.selectionStyle.link !== undefined : false
    // The icon font's "link" ligature: the app's fonts have no emoji.
    text: "link"
    font.family: "Material Icons"
    font.capitalization: Font.MixedCase
    font.pixelSize: 18
    display: AbstractButton.TextOnly
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.timeout: 4000
    ToolTip.text: L.text("insertUrl", "Insert URL")
    background: Rectangle {
        radius: 4
        color: root.isSelected ? Qt.rgba(Theme.color(ColorKey.SelectedTab).r, Theme.color(ColorKey.SelectedTab).g,
                                         Theme.color(ColorKey.SelectedTab).b, 0.15) : "transparent"
    }
    onClicked: {
        const values = controller.linkDialogInitialValues()
        dialog.openWith(values.text, values.link)
    }
    QuillLinkDialog {
        id: dialog
        onAccepted: (text, link) => root.controller.submitLink(text, link)
        onClosed: root.controller.returnFocus()
    }
}
