import QtQuick
import QtQuick.Controls
import Orvane

// The face of a board card: summary, issue type icon, key and time, with a
// "more" button that opens the card's actions (Move or Edit on Data Center,
// and Delete). The drag image has a fixed size, a darker shadow and no
// working "more" button.
Item {
    id: face
    property var entry: ({})
    property bool dragImage: false
    property bool isCloud: false
    property bool wide: false
    signal moreRequested()

    readonly property bool isPlan: entry.kind === "plan"
    implicitHeight: dragImage ? 95 : column.implicitHeight + 20

    Rectangle {
        // The shadow.
        x: 1; y: 2
        width: parent.width; height: parent.height
        radius: 5
        color: face.dragImage ? Qt.rgba(0, 0, 0, 0.35) : Qt.rgba(0, 0, 0, 0.10)
    }
    Rectangle {
        anchors.fill: parent
        radius: 5
        color: "white"
        border.color: Theme.color(ColorKey.ShadowGrey)
        clip: face.dragImage

        Column {
            id: column
            x: 10; y: 10
            width: parent.width - 20
            spacing: 10
            Item {
                width: parent.width
                height: Math.max(summary.implicitHeight, 20)
                Text {
                    textFormat: Text.PlainText
                    id: summary
                    objectName: "boardCardSummary"
                    width: parent.width - 24
                    text: face.entry.title || ""
                    font.pixelSize: 13
                    color: Theme.color(ColorKey.GrayText)
                    wrapMode: Text.Wrap
                    maximumLineCount: face.dragImage ? 6 : 1000
                    elide: face.dragImage ? Text.ElideRight : Text.ElideNone
                }
                Item {
                    TabStop.onActivated: face.moreRequested()
                    TabStop.enabled: !face.dragImage
                    objectName: "boardCardMore_" + (face.entry.id || "")
                    anchors.right: parent.right
                    width: 20; height: 20
                    Text {
                        anchors.centerIn: parent
                        text: "⋮"
                        font.pixelSize: 16
                        font.bold: true
                        color: Theme.color(ColorKey.GrayText)
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: !face.dragImage
                        onClicked: face.moreRequested()
                    }
                }
            }
            Item {
                width: parent.width
                height: 20
                Row {
                    spacing: 5
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 56
                    Item {
                        readonly property real side: !face.isPlan && (face.entry.iconUrl || "").length && face.wide ? 20 : 15
                        width: side; height: side
                        anchors.verticalCenter: parent.verticalCenter
                        Image {
                            id: icon
                            anchors.fill: parent
                            visible: status === Image.Ready
                            source: !face.isPlan && (face.entry.iconUrl || "").length
                                    ? SiteImages.source(face.entry.iconUrl, { updateUrl: false }) : ""
                            sourceSize: Qt.size(width, height)
                        }
                        Text {
                            objectName: "boardCardIconFailed"
                            visible: icon.source.toString().length > 0 && icon.status === Image.Error
                            anchors.centerIn: parent
                            text: "ⓘ"
                            font.pixelSize: parent.height - 2
                            color: Theme.color(ColorKey.GrayText)
                        }
                        Rectangle {
                            visible: icon.source.toString().length === 0
                            width: 15; height: 15
                            anchors.centerIn: parent
                            color: Theme.color(ColorKey.AccentColor)
                            Text { anchors.centerIn: parent; text: "»"; color: "white"; font.pixelSize: 12 }
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "boardCardKey"
                        width: parent.width - 25
                        anchors.verticalCenter: parent.verticalCenter
                        text: face.entry.key || ""
                        font.pixelSize: 12
                        color: Theme.color(ColorKey.LightGrayText)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "boardCardTime"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, 51)
                    horizontalAlignment: Text.AlignRight
                    text: face.entry.duration || ""
                    font.pixelSize: 12
                    color: Theme.color(ColorKey.AccentColor)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
