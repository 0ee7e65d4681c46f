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
                   : embed.type === "video" ? video : null
    Component { id: mention; AssigneeEmbedView { embed: root.embed; isCloud: root.isCloud } }
    Component { id: docx; DocxEmbedView { embed: root.embed } }
    Component { id: voice; VoiceNoteEmbedView { embed: root.embed; player: root.voicePlayer } }
    Component { id: image; ImageEmbedView { embed: root.embed } }
    Component { id: video; VideoEmbedView { embed: root.embed; webEngineAvailable: root.videoPlayers } }
}
