import QtQuick
import Orvane

// One change of an idea: who changed which field how long ago, then the old
// value, an arrow and the new value.
Row {
    id: view
    objectName: "jpdHistoryWidget"
    property var row: ({})
    spacing: 15
    bottomPadding: 10
    JpdAvatarCircle { url: view.row.avatarUrl || "" }
    Column {
        width: view.width - 47
        spacing: 2
        Flow {
            width: parent.width
            JpdText { objectName: "jpdHistoryFirstLine"; textFormat: Text.PlainText; text: view.row.firstLine || "" }
            JpdText {
                objectName: "jpdHistoryTimeAgo"
                textFormat: Text.PlainText
                text: view.row.timeAgo || ""
                color: Theme.color(ColorKey.LightGrayText)
            }
        }
        Flow {
            width: parent.width
            JpdText {
                objectName: "jpdHistoryFrom"
                textFormat: Text.PlainText
                text: (view.row.from || "") + " "
                color: Theme.color(ColorKey.LightGrayText)
            }
            JpdText { textFormat: Text.PlainText; text: "→"; color: Theme.color(ColorKey.AccentColor) }
            JpdText {
                objectName: "jpdHistoryTo"
                textFormat: Text.PlainText
                text: " " + (view.row.to || "")
                color: Theme.color(ColorKey.LightGrayText)
            }
        }
    }
}
