import QtQuick
import Orvane

// One labelled row of the sprint form: the label (a red "*" when required)
// over a rounded box 60 high holding the field.
Column {
    id: row
    property string label: ""
    property bool required: false
    property real fieldOpacity: 1
    default property alias field: box.data

    spacing: 6
    bottomPadding: 16

    Row {
        spacing: 2
        Text {
            textFormat: Text.PlainText
            text: row.label
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color(ColorKey.LightGrayText)
        }
        Text {
            visible: row.required
            text: "*"
            font.bold: true
            font.pixelSize: 14
            color: "red"
        }
    }
    Rectangle {
        id: box
        width: row.width
        height: 60
        radius: 8
        color: "white"
        border.color: "#1F000000"
        opacity: row.fieldOpacity
    }
}
