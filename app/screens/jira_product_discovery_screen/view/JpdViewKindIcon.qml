import QtQuick
import Orvane

// The icon of a view kind, 28 by 28 in the accent colour; the section chevron
// points to the end side (mirrored in right-to-left).
Text {
    textFormat: Text.PlainText
    id: icon
    property string kind: "table"
    width: 28
    height: 28
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    font.family: "Material Icons"
    font.pixelSize: 26
    color: Theme.color(ColorKey.AccentColor)
    text: kind === "board" ? "view_column"
        : kind === "matrix" ? "scatter_plot"
        : kind === "section" ? "chevron_right"
        : kind === "timeline" ? "view_timeline"
        : kind === "expanded" ? "expand_more"
        : "format_list_bulleted"
    transform: Scale {
        origin.x: icon.width / 2
        xScale: icon.kind === "section" && AppBlocValues.isRightToLeft ? -1 : 1
    }
}
