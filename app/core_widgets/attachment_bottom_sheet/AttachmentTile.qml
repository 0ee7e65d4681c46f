import QtQuick
import QtQuick.Controls
import Orvane

// One picked file: a preview (the picture, an icon, or a document mark), its
// name and size, and the delete, edit and failure controls. `tile` is a row
// of AttachmentWidget::toViewMap; `formLayout` selects the form look.
Rectangle {
    TabStop.onActivated: AttachmentTileOpener.open(root.tile.filePath)
    id: root
    property var tile: ({})
    property bool formLayout: false
    property int index: -1
    signal deleteRequested()
    signal editRequested()

    width: 128
    height: 128
    radius: 10
    color: formLayout ? "transparent" : "white"
    border.width: formLayout ? 1 : 0
    border.color: Theme.color(ColorKey.BreachedSlaText)
    clip: true

    readonly property bool media: tile.fileType === "image" || tile.fileType === "video"
    readonly property bool failed: root.tile.uploaded === true && !root.tile.succeeded

    Image {
        id: picture
        anchors.fill: parent
        visible: root.tile.source.length > 0
        source: root.tile.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    // A video's first frame, once the thumbnailer has made it.
    property string videoThumb: ""
    Component.onCompleted: {
        if (root.tile.isVideo && root.tile.filePath)
            VideoThumbnails.thumbnail(root.tile.filePath, 128, 100).then(function(url) { root.videoThumb = url })
    }
    Image {
        id: videoPicture
        objectName: "attachmentVideoThumb"
        anchors.fill: parent
        visible: !picture.visible && root.videoThumb.length > 0
        source: root.videoThumb
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    Image {
        id: icon
        anchors.centerIn: parent
        width: 50; height: 50
        visible: !picture.visible && !videoPicture.visible && root.tile.icon.length > 0 && status === Image.Ready
        source: root.tile.icon
        fillMode: Image.PreserveAspectFit
    }
    SvgPicture {
        objectName: "attachmentDocumentMark"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -12
        width: 50; height: 50
        visible: !picture.visible && !icon.visible && !videoPicture.visible && !root.tile.isVideo
        svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8zm4 18H6V4h7v5h5zM8 12h8v2H8zm0 4h8v2H8z"/></svg>'
        tint: Theme.color(ColorKey.LightGrayText)
    }
    // The name and size stand on a dark band, so their white reads over a pale
    // document mark as well as over a bright picture, whatever the theme.
    Rectangle {
        objectName: "attachmentCaption"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: caption.implicitHeight + 18
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0) }
            GradientStop { position: 0.35; color: Qt.rgba(0, 0, 0, 0.62) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.74) }
        }
    }
    Column {
        id: caption
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 6
        // room for the uploaded or failed mark at the end
        anchors.rightMargin: root.tile.uploaded ? 28 : 6
        Text {
            textFormat: Text.PlainText
            objectName: "attachmentName"
            width: parent.width
            text: root.tile.name
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: "white"
        }
        // Why the upload failed, beside the file (the whole text in the "!" alert).
        Text {
            textFormat: Text.PlainText
            objectName: "attachmentFailureText" + root.index
            visible: root.failed
            width: parent.width
            text: root.tile.failureText
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 10
            color: "#FFCDD2"
        }
        Text {
            textFormat: Text.PlainText
            objectName: "attachmentSize"
            visible: !root.failed
            text: root.tile.sizeText
            font.family: Theme.fontFamily
            font.pixelSize: 10
            color: "#E6FFFFFF"
        }
    }

    // A tap anywhere but on a control opens the file (the play symbol too).
    MouseArea {
        objectName: "attachmentOpen" + root.index
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: AttachmentTileOpener.open(root.tile.filePath)
    }

    // Videos: the play symbol over the frame (or alone while there is none).
    Text {
        objectName: "attachmentPlay"
        anchors.centerIn: parent
        visible: root.tile.isVideo === true
        text: "\u25B6"
        color: "white"
        style: Text.Outline
        styleColor: "#60000000"
        font.pixelSize: 48
    }

    component Badge: Rectangle {
        width: 24; height: 24; radius: 12
        color: "white"
        border.color: "#22000000"
        property alias glyph: glyphText.text
        signal tapped()
        Text { textFormat: Text.PlainText; id: glyphText; anchors.centerIn: parent; color: "#666666"; font.pixelSize: 13 }
        MouseArea { anchors.fill: parent; onClicked: parent.tapped() }
    }

    Badge {
        objectName: "attachmentEdit" + root.index
        x: 4; y: 4
        // The form keeps its badges after an upload; the sheet drops them.
        visible: root.tile.isImage && !root.tile.uploading && (root.formLayout || !root.tile.succeeded)
        glyph: "\u270E"
        onTapped: root.editRequested()
    }
    Badge {
        objectName: "attachmentDelete" + root.index
        x: root.width - width - 4; y: 4
        visible: !root.tile.uploading && (root.formLayout || !root.tile.succeeded)
        glyph: "\u2715"
        onTapped: root.deleteRequested()
    }
    Text {
        objectName: "attachmentUploaded" + root.index
        anchors.right: parent.right; anchors.bottom: parent.bottom; anchors.margins: 6
        visible: root.tile.uploaded && root.tile.succeeded
        text: "\u2714"
        color: "#81C784"
        font.pixelSize: 18
    }
    Rectangle {
        TabStop.onActivated: CommonFunctions.alertDialog(L.text("alert", "Alert"), root.tile.failureText, null, "", "ok", "", "Ok")
        objectName: "attachmentFailed" + root.index
        anchors.right: parent.right; anchors.bottom: parent.bottom; anchors.margins: 6
        width: 20; height: 20; radius: 10
        visible: root.failed
        color: root.formLayout ? "#D32F2F" : "#9E9E9E"
        Text { anchors.centerIn: parent; text: "!"; color: "white"; font.bold: true; font.pixelSize: 13 }
        MouseArea {
            anchors.fill: parent
            onClicked: CommonFunctions.alertDialog(L.text("alert", "Alert"), root.tile.failureText, null, "", "ok", "", "Ok")
        }
    }
    ProgressBar {
        anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
        visible: root.tile.uploading
        indeterminate: true
    }
}
