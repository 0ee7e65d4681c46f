import QtQuick
import Orvane

// What a group header shows of its value when it has no title: a label with
// its emoji, a status chip, a user, a read-only tick, a count or rating dots.
Row {
    id: content
    property var header: ({})
    spacing: 6
    readonly property string type: header ? (header.type || "") : ""

    JpdText {
        objectName: "jpdGroupHeaderLabel"
        visible: content.type === "label" || content.type === "user" || content.type === "count"
        height: 18
        text: (content.header.emoji || "") + (content.header.text || "")
    }
    Rectangle {
        visible: content.type === "statusChip"
        height: 18
        width: statusText.implicitWidth + 12
        radius: 3
        color: content.header.background || "transparent"
        Text {
            textFormat: Text.PlainText
            id: statusText
            objectName: "jpdGroupHeaderStatus"
            anchors.centerIn: parent
            text: (content.header.text || "").toUpperCase()
            font.family: "Montserrat"
            font.pixelSize: 11
            font.weight: 600
            color: content.header.foreground || "black"
        }
    }
    Rectangle {
        visible: content.type === "checkBox"
        width: 16
        height: 16
        radius: 2
        color: content.header.checked ? "#2F81BB" : "transparent"
        border.width: 1.5
        border.color: content.header.checked ? "#2F81BB" : "#9E9D9E"
    }
    Row {
        visible: content.type === "ratingDots"
        spacing: 5
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: 5
            Rectangle {
                required property int index
                width: index < (content.header.filledDots || 0) ? 10 : 4
                height: width
                radius: width / 2
                anchors.verticalCenter: parent.verticalCenter
                color: index < (content.header.filledDots || 0) ? content.header.dotColor : Theme.color(ColorKey.LightGrayText)
            }
        }
    }
}
