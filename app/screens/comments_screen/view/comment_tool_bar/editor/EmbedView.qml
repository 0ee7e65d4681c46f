import QtQuick
import Orvane

// The view of one embed, by its type key, laid over the space the text
// layout keeps for it.
Loader {
    id: root
    property var embed
    property bool isCloud: false
    property var voicePlayer
    property bool videoPlayers: false
    x: embed.x
    y: embed.y
    width: embed.width
    height: embed.height
    sourceComponent: embed.type === "assignee" ? mention
                   : embed.type === "docx" ? docx
                   : embed.type === "voice" ? voice
                   : embed.type === "image" ? image
                   : embed.type === "video" ? video
                   : embed.type === "markup" ? markup : null
    Component { id: mention; AssigneeEmbedView { embed: root.embed; isCloud: root.isCloud } }
    Component { id: docx; DocxEmbedView { embed: root.embed } }
    Component { id: voice; VoiceNoteEmbedView { embed: root.embed; player: root.voicePlayer } }
    Component { id: image; ImageEmbedView { embed: root.embed } }
    Component { id: video; VideoEmbedView { embed: root.embed; webEngineAvailable: root.videoPlayers } }
    // What the editor cannot show (a rule, a panel, a macro), kept as written:
    // its markup, on a tinted block, unchanged by an edit around it.
    Component {
        id: markup
        Rectangle {
            objectName: "markupEmbed"
            color: "#f4f5f7"
            border.color: "#dfe1e6"
            radius: 3
            Text {
                objectName: "markupEmbedText"
                anchors.fill: parent
                anchors.margins: 4
                text: root.embed ? String(root.embed.data) : ""
                font.family: "monospace"
                font.pixelSize: 13
                color: "#505f79"
                clip: true
                textFormat: Text.PlainText
            }
        }
    }
}
