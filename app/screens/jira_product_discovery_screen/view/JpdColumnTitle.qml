import QtQuick
import Orvane

// A column title of the wide table: the field's icon, a gap of 10 and its name.
Rectangle {
    id: title
    property var column: ({})
    property real columnWidth: -1
    property real nameMaxWidth: -1
    readonly property real contentWidth: row.implicitWidth + 16
    width: columnWidth > 0 ? columnWidth : contentWidth
    height: 48
    color: "white"
    border.color: "#E0E0E0"
    border.width: 0.5
    clip: true
    Row {
        id: row
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        JpdFieldIconView {
            anchors.verticalCenter: parent.verticalCenter
            icon: title.column.icon || ({kind: "none"})
        }
        Text {
            textFormat: Text.PlainText
            objectName: "jpdColumnTitle_" + (title.column.key || "")
            anchors.verticalCenter: parent.verticalCenter
            text: title.column.name || ""
            width: title.nameMaxWidth > 0 ? Math.min(implicitWidth, title.nameMaxWidth) : implicitWidth
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: "Montserrat"
            font.pixelSize: 14
            font.weight: 600
            color: Theme.color(ColorKey.GrayText)
        }
    }
}
