import QtQuick
import QtQuick.Controls
import Orvane

// The row of text styles over the editor: bold, italic, underline, strike;
// the colour palette; numbered and bullet lists; inline code, quote, link.
// It scrolls sideways on its own.
Flickable {
    id: root
    objectName: "toolbarStyleRow"
    property RichTextController controller
    // The software page has no divider between the colour and the lists.
    property bool dividerAfterColour: true

    implicitHeight: 36
    contentWidth: row.implicitWidth
    contentHeight: height
    clip: true
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded; height: 5 }

    Row {
        id: row
        height: root.height
        spacing: 2
        ToolbarToggleButton { anchors.verticalCenter: parent.verticalCenter; controller: root.controller; attribute: "bold"; iconName: "format_bold"; tooltip: L.text("bold", "Bold") }
        ToolbarToggleButton { anchors.verticalCenter: parent.verticalCenter; controller: root.controller; attribute: "italic"; iconName: "format_italic"; tooltip: L.text("italic", "Italic") }
        ToolbarToggleButton { anchors.verticalCenter: parent.verticalCenter; controller: root.controller; attribute: "underline"; iconName: "format_underlined"; tooltip: L.text("underline", "Underline") }
        ToolbarToggleButton { anchors.verticalCenter: parent.verticalCenter; controller: root.controller; attribute: "strike"; iconName: "format_strikethrough"; tooltip: L.text("strikeThrough", "Strike through") }
        ToolbarDivider { anchors.verticalCenter: parent.verticalCenter }
        QuillToolbarColorPalette { anchors.verticalCenter: parent.verticalCenter; controller: root.controller }
        ToolbarDivider { anchors.verticalCenter: parent.verticalCenter; visible: root.dividerAfterColour }
        ToolbarToggleButton { anchors.verticalCenter: parent.verticalCenter; controller: root.controller; attribute: "list"; value: "ordered"; iconName: "format_list_numbered"; tooltip: L.text("numberedList", "Numbered list") }
        ToolbarToggleButton { anchors.verticalCenter: parent.verticalCenter; controller: root.controller; attribute: "list"; value: "bullet"; iconName: "format_list_bulleted"; tooltip: L.text("bulletList", "Bullet list") }
        ToolbarDivider { anchors.verticalCenter: parent.verticalCenter }
        ToolbarToggleButton { anchors.verticalCenter: parent.verticalCenter; controller: root.controller; attribute: "code"; iconName: "code"; tooltip: L.text("inlineCode", "Inline code") }
        ToolbarToggleButton { anchors.verticalCenter: parent.verticalCenter; controller: root.controller; attribute: "blockquote"; iconName: "format_quote"; tooltip: L.text("quote", "Quote") }
        QuillLinkStyleButton { anchors.verticalCenter: parent.verticalCenter; controller: root.controller }
    }
}
