import QtQuick
import Orvane

// One worklog of the day page: issue summary, description, issue type and
// key, then its time range and duration.
Rectangle {
    TabStop.onActivated: card.tapped()
    id: card
    property var entry: ({})
    signal tapped()

    width: parent ? parent.width : 360
    height: column.implicitHeight + 20
    radius: 6
    color: "white"
    border.color: Theme.color(ColorKey.ShadowGrey)

    Column {
        id: column
        x: 12; y: 10
        width: parent.width - 24
        spacing: 6
        Text { textFormat: Text.PlainText; objectName: "workLogSummary"; width: parent.width; elide: Text.ElideRight; text: card.entry.title || ""; font.pixelSize: 14; color: Theme.color(ColorKey.PrimaryText) }
        Text { textFormat: Text.PlainText; width: parent.width; elide: Text.ElideRight; text: card.entry.description || ""; font.pixelSize: 12; color: Theme.color(ColorKey.LightGrayText) }
        Row {
            spacing: 10
            Image {
                width: 16; height: 16
                sourceSize: Qt.size(16, 16)
                source: (card.entry.iconUrl || "").length ? SiteImages.source(card.entry.iconUrl, { updateUrl: false }) : ""
            }
            Text { textFormat: Text.PlainText; objectName: "workLogKey"; text: card.entry.key || ""; font.pixelSize: 12; color: Theme.color(ColorKey.GrayText) }
        }
        Rectangle { width: parent.width; height: 1; color: Theme.color(ColorKey.ShadowGrey) }
        Item {
            width: parent.width
            height: 16
            Text { textFormat: Text.PlainText; objectName: "workLogRange"; text: card.entry.timeRange || ""; font.pixelSize: 12; color: Theme.color(ColorKey.GrayText) }
            Text { textFormat: Text.PlainText; objectName: "workLogDuration"; anchors.right: parent.right; text: card.entry.duration || ""; font.pixelSize: 12; color: Theme.color(ColorKey.AccentColor) }
        }
    }
    MouseArea { anchors.fill: parent; onClicked: card.tapped() }
}
