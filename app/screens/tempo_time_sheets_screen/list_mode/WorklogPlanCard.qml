import QtQuick
import QtQuick.Controls
import Orvane

// One worklog or plan of the shown day. Swiping right shows the delete
// background, swiping left the edit one; the card always springs back.
// A tap on a plan logs time from it.
SwipeDelegate {
    id: card
    property var entry: ({})
    property real sway: 0
    signal editRequested()
    signal deleteRequested()
    signal tapped()

    width: parent ? parent.width : 360
    height: content.implicitHeight + 24
    padding: 0
    readonly property bool isPlan: card.entry.kind === "plan"

    swipe.left: Rectangle {
        objectName: "cardDeleteBackground"
        width: 72; height: card.height
        color: "transparent"
        Rectangle {
            anchors.centerIn: parent
            width: 40; height: 40; radius: 20
            color: Theme.color(ColorKey.RedColor)
            Text { anchors.centerIn: parent; text: "🗑"; color: "white"; font.pixelSize: 18 }
        }
    }
    swipe.right: Rectangle {
        objectName: "cardEditBackground"
        width: 72; height: card.height
        anchors.right: parent ? parent.right : undefined
        color: "transparent"
        Rectangle {
            anchors.centerIn: parent
            width: 40; height: 40; radius: 20
            color: Theme.color(ColorKey.AccentColor)
            Text { anchors.centerIn: parent; text: "✎"; color: "white"; font.pixelSize: 18 }
        }
    }
    swipe.onCompleted: {
        if (swipe.position > 0)
            card.deleteRequested()
        else
            card.editRequested()
        swipe.close()
    }
    onClicked: card.tapped()

    background: Item {}
    contentItem: Item {
        implicitHeight: box.height
        Rectangle {
            id: box
            x: card.sway
            width: parent.width
            height: content.implicitHeight + 20
            radius: 5
            color: "white"
            border.color: Theme.color(ColorKey.ShadowGrey)
            Column {
                id: content
                x: 12; y: 10
                width: parent.width - 24
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    objectName: "cardTitle"
                    width: parent.width
                    text: card.entry.title || ""
                    font.pixelSize: 14
                    elide: Text.ElideRight
                    color: Theme.color(ColorKey.PrimaryText)
                }
                Text {
                    textFormat: Text.PlainText
                    visible: (card.entry.description || "").length > 0
                    width: parent.width
                    text: card.entry.description || ""
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    color: Theme.color(ColorKey.LightGrayText)
                }
                Row {
                    spacing: 6
                    Item {
                        width: 15; height: 15
                        Image {
                            id: icon
                            anchors.fill: parent
                            visible: !card.isPlan && status === Image.Ready
                            source: !card.isPlan && (card.entry.iconUrl || "").length ? SiteImages.source(card.entry.iconUrl, { updateUrl: false }) : ""
                            sourceSize: Qt.size(15, 15)
                        }
                        Text {
                            visible: !card.isPlan && icon.status !== Image.Ready
                            anchors.centerIn: parent
                            text: "ⓘ"
                            font.pixelSize: 13
                            color: Theme.color(ColorKey.RedColor)
                        }
                        Rectangle {
                            visible: card.isPlan
                            anchors.fill: parent
                            radius: 2
                            color: Theme.color(ColorKey.AccentColor)
                            Text { anchors.centerIn: parent; text: "⇄"; color: "white"; font.pixelSize: 10 }
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "cardKey"
                        text: card.entry.key || ""
                        font.pixelSize: Math.min(ScreenUtil.sw(1), ScreenUtil.sh(1)) > 600 ? 12 : 10
                        color: Theme.color(ColorKey.GrayText)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Rectangle { width: parent.width; height: 1; color: Theme.color(ColorKey.ShadowGrey) }
                Item {
                    width: parent.width
                    height: 16
                    Text {
                        textFormat: Text.PlainText
                        objectName: "cardTimeRange"
                        text: card.entry.timeRange || ""
                        font.pixelSize: 12
                        color: Theme.color(ColorKey.GrayText)
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "cardDuration"
                        anchors.right: parent.right
                        text: card.entry.duration || ""
                        font.pixelSize: 12
                        color: Theme.color(ColorKey.AccentColor)
                    }
                }
            }
        }
    }
}
