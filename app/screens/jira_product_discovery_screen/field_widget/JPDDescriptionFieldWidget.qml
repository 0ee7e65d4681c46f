import QtQuick
import Orvane

// A rich-text document drawn read-only, one delegate per block (the blocks
// come from the description renderer). Nothing is editable or followed.
Column {
    id: view
    objectName: "jpdDescriptionField"
    property var cell: ({})
    property var controller: null
    property var blocks: cell && cell.blocks ? cell.blocks : []
    // The idea details panel, for inline issue cards.
    property var details: null
    width: parent ? parent.width : 300

    JpdIssueDetailsSource {
        id: source
        bloc: !view.details && view.controller ? view.controller.bloc : null
    }

    Repeater {
        model: view.blocks
        JpdAdfBlock {
            required property var modelData
            width: view.width
            block: modelData
            details: view.details ? view.details : source.details
        }
    }
}
