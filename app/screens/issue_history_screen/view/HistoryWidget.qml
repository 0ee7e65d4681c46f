import QtQuick
import Orvane

// One change of the history: the author's avatar, name and the age of the
// change, then each changed field with its old value at the left and its new
// value at the right.
Rectangle {
    id: card
    objectName: "historyCard"
    // Reached by Tab to be read, as the rows of the list are walked; it acts on nothing.
    activeFocusOnTab: true

    property string authorName
    property string age
    property string avatarUrl
    property var items: []
    property bool wide: false

    readonly property real valueWidth: ScreenUtil.sw(0.35)

    radius: 30
    color: "#F4F5F7"
    implicitHeight: content.implicitHeight + 40

    Column {
        id: content
        x: 20
        y: 20
        width: card.width - 40
        spacing: 8

        Row {
            spacing: 10
            Item {
                width: 40
                height: 40
                Rectangle {
                    anchors.fill: parent
                    radius: 20
                    color: avatar.status === Image.Ready ? "transparent" : "#C1C7D0"
                }
                KestronaGlyph {
                    objectName: "historyAvatarPlaceholder"
                    anchors.centerIn: parent
                    visible: avatar.status !== Image.Ready
                    code: 0xE800
                    size: 20
                    color: avatar.status === Image.Error || card.avatarUrl.length === 0
                           ? Theme.color(ColorKey.PrimaryColor) : "white"
                }
                Image {
                    id: avatar
                    anchors.fill: parent
                    sourceSize: Qt.size(40, 40)
                    source: card.avatarUrl.length > 0 ? SiteImages.source(card.avatarUrl, { circle: true }) : ""
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "historyAuthor"
                    text: card.authorName
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.AccentColor)
                    font.family: Theme.fontFamily
                    font.pixelSize: card.wide ? 18 : 14
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "historyAge"
                    text: card.age
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.LightGrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: card.wide ? 14 : 10
                }
            }
        }

        Rectangle { width: parent.width; height: 1; color: "#DFE1E6" }

        Repeater {
            model: card.items
            Column {
                required property var modelData
                required property int index
                objectName: "historyItem_" + index
                width: content.width
                spacing: 4
                Text {
                    objectName: "historyItemLabel"
                    text: modelData.label
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.ScreenTitle)
                    font.family: Theme.fontFamily
                    font.pixelSize: card.wide ? 16 : 14
                    font.weight: Font.Medium
                }
                Item {
                    width: parent.width
                    height: Math.max(fromText.implicitHeight, toText.implicitHeight)
                    Text {
                        id: fromText
                        objectName: "historyItemFrom"
                        width: Math.min(implicitWidth, card.valueWidth)
                        text: modelData.from
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.color(ColorKey.GrayText)
                        font.family: Theme.fontFamily
                        font.pixelSize: card.wide ? 16 : 14
                    }
                    Text {
                        text: "\u2192"
                        anchors.horizontalCenter: parent.horizontalCenter
                        color: Theme.color(ColorKey.LightGrayText)
                        font.pixelSize: card.wide ? 16 : 14
                    }
                    Text {
                        id: toText
                        objectName: "historyItemTo"
                        anchors.right: parent.right
                        width: Math.min(implicitWidth, card.valueWidth)
                        horizontalAlignment: Text.AlignRight
                        text: modelData.to
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.color(ColorKey.GrayText)
                        font.family: Theme.fontFamily
                        font.pixelSize: card.wide ? 16 : 14
                    }
                }
            }
        }
    }
}
