import QtQuick
import Orvane

// An SVG drawn at the item's size: `svg` holds markup or the name of one of
// KestronaSVGIcons; `tint` (a colour, or undefined) paints it in one colour.
Image {
    id: picture
    property string svg
    property var tint
    source: SvgSources.source(svg, tint === undefined ? null : tint)
    sourceSize: Qt.size(Math.max(1, Math.ceil(width * Screen.devicePixelRatio)),
                        Math.max(1, Math.ceil(height * Screen.devicePixelRatio)))
    fillMode: Image.PreserveAspectFit
    smooth: true
}
