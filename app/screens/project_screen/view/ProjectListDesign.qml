import QtQuick
import QtQuick.Controls
import Orvane

// One project row: the avatar with the type mark at its corner, the name
// with " - " and the key in italics, and the lead below.
ItemDelegate {
    // A tab stop, pressed by Enter and Space as a click does.
    focusPolicy: Qt.StrongFocus
    id: row
    objectName: "projectRow_" + (recent ? "recent_" : "") + key

    property string typeMark
    property string key
    property string avatarUrl
    property string name
    property string leadName
    property bool recent: false

    readonly property real windowWidth: Window.window ? Window.window.width : 800
    readonly property real windowHeight: Window.window ? Window.window.height : 600
    readonly property real shortest: Math.min(windowWidth, windowHeight)
    readonly property real avatarSide: Math.min(32, shortest * 0.1)

    height: 60
    background: Rectangle { color: row.down ? Qt.darker(Theme.color(ColorKey.Background), 1.05) : Theme.color(ColorKey.Background) }

    contentItem: Item {
        Item {
            id: avatar
            objectName: "projectAvatar"
            x: 8
            width: row.avatarSide
            height: row.avatarSide
            anchors.verticalCenter: parent.verticalCenter
            Image {
                id: picture
                anchors.fill: parent
                source: row.avatarUrl.length ? SiteImages.source(row.avatarUrl, { circle: true, cover: true }) : ""
                visible: status === Image.Ready
            }
            SvgPicture {
                anchors.fill: parent
                visible: picture.status !== Image.Ready
                svg: "projectsSVG"
            }
            SvgPicture {
                width: 12; height: 12
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: -3
                anchors.bottomMargin: -3
                visible: row.typeMark.length > 0
                svg: row.typeMark
            }
        }
        Column {
            anchors.left: avatar.right
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Row {
                Text {
                    textFormat: Text.PlainText
                    objectName: "projectName"
                    width: Math.min(implicitWidth, row.windowWidth * (row.shortest > 600 ? 0.6 : 0.4))
                    text: row.name
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: Theme.color(ColorKey.PrimaryText)
                }
                Text {
                    textFormat: Text.PlainText
                    text: " - " + row.key
                    font.italic: true
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: Theme.color(ColorKey.PrimaryText)
                }
            }
            Text {
                textFormat: Text.PlainText
                text: row.leadName
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.color(ColorKey.GrayText)
            }
        }
    }
}
