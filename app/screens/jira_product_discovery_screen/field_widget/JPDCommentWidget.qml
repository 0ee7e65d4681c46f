import QtQuick
import QtQuick.Controls
import Orvane

// One comment of an idea: the author's picture, name and day, the body, and
// the Edit and Delete buttons, dimmed and doing nothing.
Row {
    id: view
    objectName: "jpdCommentWidget"
    property var row: ({})
    property var details: null
    spacing: 15
    bottomPadding: 10
    JpdAvatarCircle { url: view.row.avatarUrl || "" }
    Column {
        width: view.width - 47
        JpdText { objectName: "jpdCommentAuthor"; text: view.row.authorName || ""; textFormat: Text.PlainText }
        Item { width: 1; height: 5 }
        Text {
            textFormat: Text.PlainText
            objectName: "jpdCommentDate"
            text: view.row.date || ""
            font.pixelSize: 10
            color: Theme.color(ColorKey.LightGrayText)
        }
        Item { width: 1; height: 15 }
        JPDDescriptionFieldWidget { width: parent.width; blocks: view.row.blocks || []; details: view.details }
        Row {
            opacity: 0.5
            spacing: 5
            Repeater {
                model: [L.text("edit", "Edit"), L.text("delete", "Delete")]
                Text {
                    textFormat: Text.PlainText
                    required property var modelData
                    text: modelData
                    font.pixelSize: 12
                    color: Theme.color(ColorKey.LightGrayText)
                    padding: 4
                }
            }
        }
    }
}
