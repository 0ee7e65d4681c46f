import QtQuick
import Orvane

// The site's text about a field's value, in red under the field's row; no
// room is taken while there is none.
Text {
    id: root

    property string fieldId

    objectName: "fieldError_" + fieldId
    // Its height is its own (the room under the text is padding): a height
    // bound to the text's own measure is measured again as it is set.
    visible: text.length > 0
    width: parent ? parent.width : implicitWidth
    topPadding: 2
    bottomPadding: 6
    leftPadding: 4
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    color: Theme.color(ColorKey.RedColor)
    font.family: Theme.fontFamily
    font.pixelSize: 13
}
