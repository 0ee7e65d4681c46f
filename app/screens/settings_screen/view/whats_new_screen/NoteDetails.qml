import QtQuick
import QtQuick.Controls
import Orvane

// The detail dialog of one release note: its video (when the link gives a
// video id), else its picture, else a blank strip; the title, the
// description and the action button; a round close button on top.
Rectangle {
    id: details
    objectName: "noteDetails"

    property var note: ({})
    // The row's loaded picture, or empty.
    property string pictureUrl: ""
    // Set after the first frame, once.
    property string videoId: ""

    readonly property bool hasPicture: !!(note.imageUrl && note.imageUrl.length)
    readonly property string description: note.description || ""

    // As tall as the note, at most the window less the dialog's margins.
    implicitHeight: Window.height > 0 ? Math.min(column.height, Window.height - 48) : column.height
    radius: 20
    color: "white"
    clip: true

    Component.onCompleted: Qt.callLater(() => {
        if (details.note.recordUrl)
            details.videoId = WhatsNewFormat.videoId(details.note.recordUrl)
    })

    Flickable {
        id: content
        anchors.fill: parent
        contentHeight: column.height
        clip: true

        Column {
            id: column
            width: content.width

            Loader {
                objectName: "noteVideo"
                active: details.videoId.length > 0
                visible: active
                width: parent.width
                height: active ? width * 9 / 16 : 0
                source: active ? "NoteVideoPlayer.qml" : ""
                onLoaded: {
                    item.videoId = details.videoId
                    item.thumbnail = details.pictureUrl
                }
            }
            Image {
                objectName: "noteDetailsPicture"
                visible: details.videoId.length === 0 && details.hasPicture && details.pictureUrl.length > 0
                width: parent.width
                height: visible ? width / (16 / 9) : 0
                source: visible ? details.pictureUrl : ""
                fillMode: Image.PreserveAspectFit
            }
            Item {
                objectName: "noteBlankStrip"
                visible: details.videoId.length === 0 && !details.hasPicture
                width: parent.width
                height: visible ? 30 : 0
            }

            Column {
                x: 24
                width: parent.width - 48
                topPadding: 24
                bottomPadding: 24
                Item { width: 1; height: 5 }
                Text {
                    objectName: "noteDetailsTitle"
                    width: parent.width
                    text: details.note.title || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.color(ColorKey.ScreenTitle)
                    font.family: "Montserrat"
                    font.pixelSize: 20
                    font.weight: 600
                }
                Item { width: 1; height: 5 }
                Text {
                    objectName: "noteDetailsDescription"
                    visible: details.description.length > 0
                    width: parent.width
                    text: details.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.color(ColorKey.LightGrayText)
                    font.family: "Montserrat"
                    font.pixelSize: 12
                    font.weight: 500
                }
                Item { width: 1; height: 20 }
                Rectangle {
                    TabStop.onActivated: WhatsNewFormat.openLink(details.note.actionUrl)
                    objectName: "noteActionButton"
                    visible: !!details.note.actionUrl
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: actionLabel.implicitWidth + 40
                    height: visible ? actionLabel.implicitHeight + 10 : 0
                    radius: 5
                    color: Theme.color(ColorKey.SelectedChip)
                    Text {
                        id: actionLabel
                        anchors.centerIn: parent
                        text: details.note.actionText ? details.note.actionText : L.text("view", "View")
                        textFormat: Text.PlainText
                        color: Theme.color(ColorKey.AccentColor)
                        font.family: "Montserrat"
                        font.pixelSize: 14
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: WhatsNewFormat.openLink(details.note.actionUrl)
                    }
                }
                Item { width: 1; height: 20 }
            }
        }
    }

    Rectangle {
        TabStop.onActivated: AppNavigator.popRoute(details)
        objectName: "noteDetailsClose"
        x: 16
        y: 16
        width: 36
        height: 36
        radius: 18
        color: Theme.color(ColorKey.SelectedIssueTablet)
        border.color: "#22000000"
        SvgPicture {
            anchors.centerIn: parent
            width: 20
            height: 20
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="' + Theme.hex(ColorKey.GrayText) + '" d="M19 6.4 17.6 5 12 10.6 6.4 5 5 6.4 10.6 12 5 17.6 6.4 19 12 13.4 17.6 19 19 17.6 13.4 12z"/></svg>'
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: AppNavigator.popRoute(details)
        }
    }
}
