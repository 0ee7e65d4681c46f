import QtQuick
import Orvane

// One entry of an object's activity on white: a comment (its author, the
// time and the body through the comments' renderer) or a history entry (its
// author, the sentence and the time). A tap on the time switches between the
// relative time and the creation time; every entry keeps its own switch.
Rectangle {
    id: entry
    objectName: "activityRow_" + (row.id || "")

    property var row: ({})
    property ObjectActivityBloc bloc: null
    property ObjectActivityTabController controller: null
    property bool absoluteTime: false

    readonly property bool isComment: row.type === "comment"
    // A comment's relative time was fixed when its row was built; a history
    // entry's is worked out each time it is drawn.
    readonly property string relativeTime: isComment ? (row.timeAgo || "") : (bloc ? bloc.timeAgo(row.created || "") : "")
    readonly property string timeText: absoluteTime ? (row.createdText || "") : relativeTime

    color: "white"
    implicitHeight: column.implicitHeight + 20

    Column {
        id: column
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 6

        Row {
            width: parent.width
            spacing: 10
            Image {
                objectName: "activityAvatar"
                width: 30
                height: 30
                fillMode: Image.PreserveAspectCrop
                source: (entry.row.avatarUrl || "").length
                        ? SiteImages.source(entry.row.avatarUrl, { circle: true, cover: true, updateUrl: false }) : ""
            }
            Flow {
                width: parent.width - 40
                spacing: 0
                Text {
                    objectName: "activityActor"
                    text: entry.row.actorName || ""
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.PrimaryColor)
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Medium
                }
                Text {
                    objectName: "activitySentence"
                    width: entry.isComment ? implicitWidth : parent.width
                    text: entry.isComment ? "\t" + (entry.row.commentedText || "") : (entry.row.historyText || "")
                    textFormat: Text.PlainText
                    wrapMode: entry.isComment ? Text.NoWrap : Text.Wrap
                    color: "black"
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                Text {
                    TabStop.onActivated: entry.absoluteTime = !entry.absoluteTime
                    objectName: "activityTime"
                    text: "\t\t\t" + entry.timeText
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.GrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    MouseArea {
                        anchors.fill: parent
                        onClicked: entry.absoluteTime = !entry.absoluteTime
                    }
                }
            }
        }

        MarkdownView {
            objectName: "activityCommentBody"
            visible: entry.isComment
            x: 30
            width: parent.width - 30
            height: visible ? implicitHeight : 0
            text: entry.isComment ? (entry.row.markdown || "") : ""
            sheetName: "comment"
            onLinkTapped: (text, href, title) => {
                if (entry.controller)
                    entry.controller.openLink(href)
            }
        }
    }
}
