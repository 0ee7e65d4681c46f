import QtQuick

// The stand-in picture of a tile whose file shows no preview: a sheet of
// paper with its corner folded, lined for a document or framing a sun and a
// hill for a picture. Drawn here so it shows without any symbol font.
Item {
    id: glyph
    property bool picture: false
    property color color: "#6b778c"
    implicitWidth: 40
    implicitHeight: 50

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            const w = width, h = height, fold = w * 0.3, line = Math.max(2, w / 16)
            ctx.reset()
            ctx.strokeStyle = glyph.color
            ctx.fillStyle = glyph.color
            ctx.lineWidth = line
            ctx.lineJoin = "round"
            ctx.beginPath()
            ctx.moveTo(line, line)
            ctx.lineTo(w - fold, line)
            ctx.lineTo(w - line, fold)
            ctx.lineTo(w - line, h - line)
            ctx.lineTo(line, h - line)
            ctx.closePath()
            ctx.stroke()
            ctx.beginPath()
            ctx.moveTo(w - fold, line)
            ctx.lineTo(w - fold, fold)
            ctx.lineTo(w - line, fold)
            ctx.stroke()
            if (glyph.picture) {
                ctx.beginPath()
                ctx.arc(w * 0.36, h * 0.45, w * 0.09, 0, 2 * Math.PI)
                ctx.fill()
                ctx.beginPath()
                ctx.moveTo(w * 0.18, h * 0.8)
                ctx.lineTo(w * 0.45, h * 0.58)
                ctx.lineTo(w * 0.62, h * 0.7)
                ctx.lineTo(w * 0.72, h * 0.62)
                ctx.lineTo(w * 0.84, h * 0.8)
                ctx.closePath()
                ctx.fill()
            } else {
                for (let i = 0; i < 3; ++i) {
                    const y = h * (0.5 + i * 0.14)
                    ctx.beginPath()
                    ctx.moveTo(w * 0.22, y)
                    ctx.lineTo(w * (i === 2 ? 0.58 : 0.78), y)
                    ctx.stroke()
                }
            }
        }
    }
    onColorChanged: canvas.requestPaint()
    onPictureChanged: canvas.requestPaint()
}
