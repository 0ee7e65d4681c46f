import QtQuick
import Orvane

// A voice note: a play (or, while the editor's player plays, pause) control
// and a row of waveform marks. All voice notes of one editor share `player`.
Item {
    id: root
    objectName: "voiceNoteEmbed"
    property var embed
    // {state: "stopped" | "playing" | "paused", play(path), pause()}
    property var player
    property real windowWidth: Window.width
    property real windowHeight: Window.height
    readonly property bool playing: player !== null && player !== undefined && player.state === "playing"

    Rectangle {
        x: 10
        y: 15
        width: root.width - 20
        height: 40
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: Theme.color(ColorKey.BreachedSla)
        clip: true
        Row {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 10
            Item {
                TabStop.onActivated: {
                    if (!root.player)
                        return
                    if (root.playing)
                        root.player.pause()
                    else
                        root.player.play(String(root.embed.data))
                }
                id: control
                objectName: "voiceNotePlayButton"
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                Canvas {
                    anchors.fill: parent
                    property bool playing: root.playing
                    onPlayingChanged: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.fillStyle = "#9063f8"
                        if (playing) {
                            ctx.fillRect(4, 2, 4, 16)
                            ctx.fillRect(13, 2, 4, 16)
                        } else {
                            ctx.beginPath(); ctx.moveTo(4, 2); ctx.lineTo(18, 10); ctx.lineTo(4, 18); ctx.closePath(); ctx.fill()
                        }
                    }
                }
                TapHandler {
                    onTapped: {
                        if (!root.player)
                            return
                        if (root.playing)
                            root.player.pause()
                        else
                            root.player.play(String(root.embed.data))
                    }
                }
            }
            Repeater {
                model: EditorRules.waveformMarks(root.windowWidth, root.windowHeight)
                delegate: Canvas {
                    width: 20
                    height: 20
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.strokeStyle = "#9063f8"
                        ctx.lineWidth = 1.5
                        const heights = [4, 8, 12, 16, 12, 8, 4, 8]
                        for (let i = 0; i < 8; ++i) {
                            const x = 1.5 + i * 2.4
                            ctx.beginPath()
                            ctx.moveTo(x, 10 - heights[i] / 2)
                            ctx.lineTo(x, 10 + heights[i] / 2)
                            ctx.stroke()
                        }
                    }
                }
            }
        }
    }
}
