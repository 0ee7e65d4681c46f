import QtQuick

// A glyph named by its code point in the icon font (0xE800, 59421, …), in one
// colour, `size` logical pixels square.
Image {
    id: glyph
    property int code: 0
    property color color: "black"
    property real size: 24
    width: size
    height: size
    source: code > 0 ? "image://kestronaglyph/" + code.toString(16) + "/" + _argb(color) : ""
    sourceSize: Qt.size(Math.ceil(size * Screen.devicePixelRatio), Math.ceil(size * Screen.devicePixelRatio))
    fillMode: Image.PreserveAspectFit
    smooth: true

    function _hex2(v) {
        const s = Math.round(v * 255).toString(16)
        return s.length < 2 ? "0" + s : s
    }
    function _argb(c) {
        return _hex2(c.a) + _hex2(c.r) + _hex2(c.g) + _hex2(c.b)
    }
}
