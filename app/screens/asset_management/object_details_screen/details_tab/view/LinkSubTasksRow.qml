import QtQuick
import QtQuick.Window
import Orvane

// One connected issue or referenced object: the type picture in a circle,
// the title above the key, the priority icon and the status lozenge, which
// never wraps. A tap on the row runs `onTap`; a tap on the lozenge opens the
// transition sheet of the row's issue (nothing for a row without an issue id).
Rectangle {
    TabStop.onActivated: if (typeof linkRow.onTap === "function") linkRow.onTap()
    id: linkRow
    objectName: "linkSubTasksRow_" + (row.key || "")

    property var row: ({})
    property var onTap: null
    property ObjectDetailsScreenController controller: null
    // The screen's shortest side: over 600 is a wide screen.
    property real shortestSide: Math.min(Window.width, Window.height)
    property real screenWidth: Window.width

    readonly property bool wide: shortestSide > 600
    readonly property int pictureSize: wide ? 30 : 20
    readonly property int textSize: wide ? 14 : 12
    readonly property int priorityWidth: wide ? 22 : 15
    readonly property string lozengeText: (row.lozengeText || "").replace(/ /g, "\u00a0")
    // Normalised, with "xsmall" asked as "xxxlarge".
    readonly property string pictureUrl: SiteImages.loadUrl(row.picture || "", true)
    readonly property color lozengeColor: row.lozengeColorKey !== undefined && ColorKey[row.lozengeColorKey] !== undefined
                                          ? Theme.color(ColorKey[row.lozengeColorKey])
                                          : (row.lozengeColor || Theme.color(ColorKey.FirstStatusCategoryBackground))
    readonly property color lozengeTextColor: row.lozengeTextColor !== undefined && ColorKey[row.lozengeTextColor] !== undefined
                                              ? Theme.color(ColorKey[row.lozengeTextColor]) : Theme.color(ColorKey.PrimaryText)

    implicitHeight: Math.max(pictureSize, textColumn.implicitHeight) + 16
    radius: 8
    color: "#F5F5F5"

    MouseArea {
        anchors.fill: parent
        onClicked: if (typeof linkRow.onTap === "function") linkRow.onTap()
    }

    Image {
        id: picture
        objectName: "linkRowPicture"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: linkRow.pictureSize
        height: linkRow.pictureSize
        fillMode: Image.PreserveAspectCrop
        source: linkRow.pictureUrl.length ? SiteImages.source(linkRow.pictureUrl, { circle: true, cover: true, updateUrl: false }) : ""
    }

    Column {
        id: textColumn
        anchors.left: picture.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        Text {
            objectName: "linkRowTitle"
            width: parent.width
            text: linkRow.row.title || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.color(ColorKey.BreachedSlaText)
            font.family: Theme.fontFamily
            font.pixelSize: linkRow.textSize
        }
        Item {
            width: parent.width
            height: Math.max(keyText.implicitHeight, 20)
            Text {
                id: keyText
                objectName: "linkRowKey"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: linkRow.row.key || ""
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.PrimaryColor)
                font.family: Theme.fontFamily
                font.pixelSize: linkRow.textSize
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                Image {
                    objectName: "linkRowPriority"
                    visible: !!linkRow.row.smallIcon
                    anchors.verticalCenter: parent.verticalCenter
                    width: visible ? linkRow.priorityWidth : 0
                    height: linkRow.priorityWidth
                    fillMode: Image.PreserveAspectFit
                    source: visible ? SiteImages.source(linkRow.row.smallIcon, { circle: false }) : ""
                }
                Rectangle {
                    TabStop.onActivated: if (linkRow.controller) linkRow.controller.openTransition(linkRow.row.id || "", linkRow.row.key || "", linkRow)
                    objectName: "linkRowLozenge"
                    visible: lozenge.text.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    height: 20
                    radius: 10
                    width: lozenge.width + 16
                    color: linkRow.lozengeColor
                    Text {
                        id: lozenge
                        objectName: "linkRowLozengeText"
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, linkRow.screenWidth * 0.4 - 16)
                        text: linkRow.lozengeText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        color: linkRow.lozengeTextColor
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: if (linkRow.controller) linkRow.controller.openTransition(linkRow.row.id || "", linkRow.row.key || "", linkRow)
                    }
                }
                Item { width: 5; height: 1 }
            }
        }
    }
}
