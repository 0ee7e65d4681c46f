import QtQuick
import QtQuick.Controls
import Orvane

// One attachment tile: the preview, two dark veils, the name and size on a
// dark band at the bottom, a play symbol on mp4 videos, the download's progress along the
// bottom edge and the delete control in the top corner (top left when the
// language reads right to left). A tap elsewhere opens the file; while it
// downloads, the tile shows how much has arrived and a button that stops it.
Rectangle {
    TabStop.onActivated: if (!tile.downloading) tile.openTapped()
    id: tile
    objectName: "attachmentTile_" + (tileData ? tileData.index : -1)

    property var tileData: ({})
    property real side: 180
    property bool rtl: AppBlocValues.isRightToLeft
    // The fraction received while the file downloads (-1 while its length is
    // not known), else undefined.
    property var progress: undefined
    // "<received> of <total>" while it downloads.
    property string progressText: ""
    // A video's first frame (a file URL), once made.
    property string videoThumb: ""
    readonly property bool downloading: progress !== undefined && progress !== null
    signal openTapped()
    signal deleteTapped()
    signal cancelTapped()

    width: side
    height: side
    radius: 10
    clip: true
    border.width: 1
    border.color: "#dfe1e6"
    color: "white"

    // The preview.
    Image {
        id: preview
        objectName: "attachmentPreview"
        anchors.fill: parent
        visible: tile.tileData.preview === "image" || tile.tileData.preview === "kind"
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize: Qt.size(tile.side * 2, tile.side * 2)
        source: tile.tileData.preview === "image" ? tile.tileData.imageSource
              : tile.tileData.preview === "kind" ? PageElements.assetUrl(tile.tileData.kindPicture) : ""
    }
    Image {
        objectName: "attachmentVideoThumb"
        anchors.fill: parent
        visible: tile.tileData.preview === "video" && tile.videoThumb.length > 0
        source: visible ? tile.videoThumb : ""
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    AttachmentKindGlyph {
        objectName: "attachmentFallbackIcon"
        anchors.centerIn: parent
        visible: tile.tileData.preview === "icon" || (tile.tileData.preview === "image" && preview.status !== Image.Ready)
        picture: tile.tileData.preview === "image"
        width: 40
        height: 50
        color: Theme.color(ColorKey.GrayText)
    }
    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 25 / 255) }
    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.1) }
    // The name and size stand on a dark band, so their white reads as well over
    // a pale document mark as over a bright picture, whatever the theme.
    Rectangle {
        objectName: "attachmentCaption"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: caption.implicitHeight + 22
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0) }
            GradientStop { position: 0.35; color: Qt.rgba(0, 0, 0, 0.62) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.74) }
        }
    }
    Column {
        id: caption
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        Text {
            objectName: "attachmentName"
            width: parent.width
            text: tile.tileData.filename || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "attachmentSize"
            width: parent.width
            text: tile.tileData.sizeText || ""
            textFormat: Text.PlainText
            color: "#E6FFFFFF"
            font.family: Theme.fontFamily
            font.pixelSize: 10
            font.weight: Font.DemiBold
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: tile.tileData.play === true
        color: Qt.rgba(0, 0, 0, 0.1)
        Text { anchors.centerIn: parent; text: "\u25B6"; color: "white"; font.pixelSize: 60 }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (!tile.downloading) tile.openTapped()
    }

    ProgressBar {
        objectName: "attachmentProgress"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: tile.downloading
        indeterminate: tile.downloading && tile.progress < 0
        value: tile.downloading && tile.progress >= 0 ? tile.progress : 0
    }

    // While it downloads: how much has arrived, and the way to stop it.
    Rectangle {
        objectName: "attachmentDownloadPanel"
        visible: tile.downloading && tile.progressText.length > 0
        anchors.centerIn: parent
        width: Math.min(tile.width - 12, Math.max(panelColumn.implicitWidth + 16, 80))
        height: panelColumn.implicitHeight + 12
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.55)
        Column {
            id: panelColumn
            anchors.centerIn: parent
            width: parent.width - 12
            spacing: 4
            Text {
                objectName: "attachmentProgressText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tile.progressText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
            Text {
                TabStop.onActivated: tile.cancelTapped()
                objectName: "attachmentCancel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: L.text("cancel", "Cancel")
                textFormat: Text.PlainText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                font.underline: true
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    cursorShape: Qt.PointingHandCursor
                    onClicked: tile.cancelTapped()
                }
            }
        }
    }

    Rectangle {
        TabStop.onActivated: tile.deleteTapped()
        id: deleteControl
        objectName: "attachmentDelete"
        width: 24
        height: 24
        radius: 12
        y: 6
        x: tile.rtl ? 6 : tile.width - width - 6
        color: Qt.rgba(0, 0, 0, 0.45)
        Text { anchors.centerIn: parent; text: "\u2715"; color: "white"; font.pixelSize: 13 }
        MouseArea {
            anchors.fill: parent
            onClicked: tile.deleteTapped()
        }
    }
}
