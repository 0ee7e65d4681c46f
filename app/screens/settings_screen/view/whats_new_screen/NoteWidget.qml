import QtQuick
import QtQuick.Controls
import Orvane

// One release note in its section card: a picture or a video thumbnail, the
// title and the description (cut after 100 characters with "Read More"). A
// tap opens the note's detail dialog.
Item {
    TabStop.onActivated: CommonFunctions.openScreen(Qt.resolvedUrl("NoteDetails.qml"),
                                          { note: row.note, pictureUrl: picture.status === Image.Ready ? row.pictureSource : "" },
                                          { useAlertDialog: false, contentPadding: 0, barrierDismissible: true })
    id: row

    property var note: ({})
    readonly property bool hasVideo: !!(note.recordUrl && note.recordUrl.length)
    readonly property bool hasPicture: !!(note.imageUrl && note.imageUrl.length)
    readonly property real mediaWidth: Math.min(200, (width - 32) * 0.3)
    readonly property string description: note.description || ""
    // The picture is tried a second time when the first load fails.
    property bool retried: false
    property string pictureSource: hasPicture ? note.imageUrl : ""
    readonly property alias picture: picture

    implicitHeight: Math.max(media.visible ? media.height : 0, texts.implicitHeight) + 10

    Item {
        id: media
        objectName: "noteMedia"
        visible: row.hasPicture || row.hasVideo
        x: 16
        y: 10
        width: visible ? row.mediaWidth : 0
        height: width * 9 / 16
        clip: true

        Image {
            id: picture
            objectName: "notePicture"
            anchors.fill: parent
            source: row.pictureSource
            fillMode: row.hasVideo ? Image.PreserveAspectCrop : Image.PreserveAspectFit
            asynchronous: true
            cache: true
            onStatusChanged: {
                if (status === Image.Error && !row.retried) {
                    row.retried = true
                    const url = row.pictureSource
                    row.pictureSource = ""
                    row.pictureSource = url
                }
            }
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: 24
            height: 24
            visible: row.hasPicture && !row.hasVideo && picture.status === Image.Loading
            running: visible
        }
        // The video veil with its play icon.
        Rectangle {
            objectName: "notePlayVeil"
            anchors.fill: parent
            visible: row.hasVideo
            radius: 5
            color: "#33000000"
            SvgPicture {
                anchors.centerIn: parent
                width: 30
                height: 30
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#ffffff" d="M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm-2 14.5v-9l6 4.5-6 4.5z"/></svg>'
            }
        }
    }

    Column {
        id: texts
        anchors.left: media.visible ? media.right : parent.left
        anchors.leftMargin: media.visible ? 16 : 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 10 + Math.max(0, (media.height - implicitHeight) / 2) * (media.visible ? 1 : 0)
        spacing: 4

        Text {
            objectName: "noteTitle"
            width: parent.width
            text: row.note.title || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.color(ColorKey.GrayText)
            font.family: "Montserrat"
            font.pixelSize: 12
            font.weight: 600
        }
        Text {
            objectName: "noteDescription"
            visible: row.description.length > 0
            width: parent.width
            wrapMode: Text.Wrap
            // rich text: the note is escaped before the "Read More" styling
            textFormat: Text.StyledText
            color: Theme.color(ColorKey.LightGrayText)
            font.family: "Montserrat"
            font.pixelSize: 10
            // Shown as written: markup in the notes is escaped before the "Read More" styling.
            readonly property string plain: WhatsNewFormat.preview(row.description)
            readonly property bool cut: WhatsNewFormat.isCut(row.description)
            text: cut
                  ? escapedText(plain) + "... " + "<b><font color=\"" + Theme.hex(ColorKey.AccentColor) + "\">"
                    + escapedText(L.text("readMore", "Read More")) + "</font></b>"
                  : escapedText(plain)
            function escapedText(s) {
                return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\n/g, "<br>")
            }
        }
    }

    MouseArea {
        objectName: "noteTapArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: CommonFunctions.openScreen(Qt.resolvedUrl("NoteDetails.qml"),
                                              { note: row.note, pictureUrl: picture.status === Image.Ready ? row.pictureSource : "" },
                                              { useAlertDialog: false, contentPadding: 0, barrierDismissible: true })
    }
}
