import QtQuick
import Orvane

// A Markdown text as read-only, selectable blocks: the C++ controller parses
// and builds the view model (only when the text or the sheet changed); this
// view lays it out at the height of its content, so the screen around it
// scrolls. A tap on a link reports its text, target and title.
Item {
    id: view
    objectName: "markdownView"

    property alias text: mdController.text
    property alias sheetName: mdController.sheetName
    property alias styleSheet: mdController.styleSheet
    readonly property alias controller: mdController

    signal linkTapped(string text, string href, string title)

    implicitHeight: column.implicitHeight

    MarkdownViewController {
        id: mdController
        onLinkTapped: (text, href, title) => view.linkTapped(text, href, title)
    }

    Column {
        id: column
        width: view.width
        Repeater {
            model: mdController.blocks
            MarkdownBlockView {
                required property var modelData
                width: column.width
                block: modelData
                controller: mdController
            }
        }
    }
}
