import QtQuick
import Orvane

// A document: a 150 by 150 tile with the picture of its kind, or a generic
// document icon.
Item {
    id: root
    objectName: "docxEmbed"
    property var embed
    readonly property string picture: EditorRules.docxIcon(embed ? String(embed.data) : "")
    Rectangle {
        x: 5
        y: 5
        width: 150
        height: 150
        radius: 10
        color: "transparent"
        clip: true
        Image {
            anchors.fill: parent
            visible: root.picture.length > 0
            source: root.picture.length ? PageElements.assetUrl(root.picture) : ""
            fillMode: Image.PreserveAspectCrop
        }
        // The generic document icon: a sheet with a folded corner and lines.
        Canvas {
            objectName: "docxGenericIcon"
            visible: root.picture.length === 0
            anchors.centerIn: parent
            width: 50
            height: 50
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = "#757575"
                ctx.lineWidth = 3
                ctx.beginPath()
                ctx.moveTo(10, 3); ctx.lineTo(32, 3); ctx.lineTo(42, 13); ctx.lineTo(42, 47); ctx.lineTo(10, 47); ctx.closePath()
                ctx.moveTo(32, 3); ctx.lineTo(32, 13); ctx.lineTo(42, 13)
                ctx.moveTo(17, 24); ctx.lineTo(35, 24)
                ctx.moveTo(17, 32); ctx.lineTo(35, 32)
                ctx.moveTo(17, 40); ctx.lineTo(29, 40)
                ctx.stroke()
            }
        }
        // The border, over the picture.
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: 1
            border.color: Theme.color(ColorKey.BreachedSlaText)
        }
    }
}
