import QtQuick
import Orvane

// A mention: "@" and the user's display name (Cloud) or user name, on a chip.
Rectangle {
    id: root
    objectName: "assigneeEmbed"
    property var embed
    property bool isCloud: false
    radius: 5
    color: Theme.color(ColorKey.SelectedChip)
    Text {
        textFormat: Text.PlainText
        objectName: "assigneeEmbedLabel"
        anchors.centerIn: parent
        text: EditorRules.mentionChipLabel(root.embed ? root.embed.data : ({}), root.isCloud)
        color: Theme.color(ColorKey.AccentColor)
        font.pixelSize: 16
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
