import QtQuick
import Orvane

// The site's text about a field's value, in red under the field's row; no
// room is taken while there is none.
Text {
    id: root

    property string fieldId

    objectName: "fieldError_" + fieldId
    visible: text.length > 0
    width: parent ? parent.width : implicitWidth
    height: visible ? implicitHeight + 6 : 0
    topPadding: 2
    leftPadding: 4
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    color: Theme.color(ColorKey.RedColor)
    font.family: Theme.fontFamily
    font.pixelSize: 13
}
