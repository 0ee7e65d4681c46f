import QtQuick
import Orvane

// A video: a YouTube address with a video id plays in the embedded player
// where a web engine runs; anything else is a link showing the source's last
// part, opened (http(s) addresses and local files only) with a tap.
Item {
    id: root
    objectName: "videoEmbed"
    property var embed
    property bool webEngineAvailable: false
    readonly property string source: embed ? String(embed.data) : ""
    readonly property bool youTube: EditorRules.isYouTubeUrl(source)
    readonly property string videoId: EditorRules.youTubeVideoId(source)
    readonly property bool player: youTube && videoId.length > 0 && webEngineAvailable

    Loader {
        anchors.fill: parent
        anchors.margins: 8
        active: root.player
        source: root.player ? "YoutubeVideoApp.qml" : ""
        onLoaded: item.videoId = root.videoId
    }
    Text {
        textFormat: Text.PlainText
        TabStop.onActivated: EditorRules.openVideo(root.source)
        objectName: "videoEmbedLink"
        visible: !root.player
        width: root.width
        elide: Text.ElideRight
        text: root.youTube ? root.source : EditorRules.videoLinkText(root.source)
        color: "#1976D2"
        font.pixelSize: 16
        font.underline: true
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: EditorRules.openVideo(root.source) }
    }
}
