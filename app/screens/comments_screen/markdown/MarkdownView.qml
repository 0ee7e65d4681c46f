import QtQuick
import Orvane

// A Markdown text as read-only, selectable blocks: the C++ controller parses
// and builds the view model (only when the text or the sheet changed); this
// view lays it out at the height of its content, so the screen around it
// scrolls. A tap on a link reports its text, target and title.
Item {
    id: view
    objectName: "markdownView"

    property alias text: controller.text
    property alias sheetName: controller.sheetName
    property alias styleSheet: controller.styleSheet
    readonly property alias controller: controller

    signal linkTapped(string text, string href, string title)

    implicitHeight: column.implicitHeight

    MarkdownViewController {
        id: controller
        onLinkTapped: (text, href, title) => view.linkTapped(text, href, title)
    }

    Column {
        id: column
        width: view.width
        Repeater {
            model: controller.blocks
            MarkdownBlockView {
                required property var modelData
                width: column.width
                block: modelData
                controller: controller
            }
        }
    }
}
