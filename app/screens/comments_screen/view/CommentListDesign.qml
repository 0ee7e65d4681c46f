import QtQuick
import QtQuick.Controls
import Orvane

// One comment of the thread: avatar, name, date (relative; a tap shows the
// absolute one), the visibility mark, the body and the options menu (Edit,
// Copy, Delete; also on a right click).
Item {
    id: design
    objectName: "comment_" + commentId

    property string avatarUrl
    property string displayName
    property string created
    property bool showDivider: false
    property bool hasVisibility: false
    property bool isInternal: false
    property var projectType
    property string renderedBody
    // The comment's wiki text as stored: an edit changes only what the user changed.
    property string storedBody
    property string issueKey
    property string commentId
    property var visibilityValue
    property bool isEditing: false
    // Shown in place of the comment while it is in edit mode (the edit-comment page).
    property Component editor: editCommentComponent
    Component {
        id: editCommentComponent
        EditCommentScreen {
            issueKey: design.issueKey
            renderedBody: design.renderedBody
            storedBody: design.storedBody
            commentId: design.commentId
            projectType: design.projectType
            isInternal: design.isInternal
            visibilityValue: design.visibilityValue
            onClose: design.bloc.setEditMode(false)
        }
    }

    property bool showAbsoluteDate: false
    readonly property var bloc: BlocRegistry.commentsBloc

    implicitHeight: content.implicitHeight + (showDivider ? 1 : 0)

    readonly property alias controller: controller

    CommentListDesignController {
        id: controller
        renderedBody: design.renderedBody
        created: design.created
    }

    function openMenu(x, y) {
        menu.popup(design, x, y)
    }

    // keyboard: the right-click menu is the menu button's, a tab stop of its own
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => design.openMenu(mouse.x, mouse.y)
    }

    Column {
        id: content
        width: parent.width
        spacing: 8

        Loader {
            width: parent.width
            active: design.isEditing && design.editor !== null
            visible: active
            sourceComponent: design.editor
        }

        Row {
            id: header
            visible: !design.isEditing || design.editor === null
            width: parent.width
            spacing: 10
            Image {
                id: avatar
                objectName: "commentAvatar"
                width: 40; height: 40
                source: design.avatarUrl.length > 0 ? SiteImages.source(design.avatarUrl) : ""
                sourceSize: Qt.size(80, 80)
                Rectangle {
                    anchors.fill: parent
                    radius: 20
                    visible: avatar.status !== Image.Ready
                    color: Theme.color(ColorKey.UnselectedChip)
                    Text {
                        anchors.centerIn: parent
                        text: design.displayName.length > 0 ? design.displayName.charAt(0).toUpperCase() : "?"
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        color: Theme.color(ColorKey.GrayText)
                    }
                }
            }
            Column {
                width: header.width - avatar.width - menuButton.width - progressBox.width - 3 * header.spacing
                Text {
                    objectName: "commentAuthor"
                    text: controller.truncateString(design.displayName) + " "
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: "#172b4d"
                }
                Row {
                    spacing: 8
                    Text {
                        TabStop.onActivated: design.showAbsoluteDate = !design.showAbsoluteDate
                        objectName: "commentDate"
                        text: design.showAbsoluteDate ? controller.absoluteDate : controller.relativeDate
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.underline: true
                        color: Theme.color(ColorKey.GrayText)
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: design.showAbsoluteDate = !design.showAbsoluteDate
                        }
                    }
                    Text {
                        objectName: "commentVisibility"
                        visible: design.hasVisibility || design.isInternal
                        text: design.hasVisibility ? "\uD83D\uDD12 " + (design.visibilityValue ? design.visibilityValue : "")
                                                   : (design.visibilityValue ? String(design.visibilityValue).toUpperCase() : "")
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.color(ColorKey.GrayText)
                    }
                }
            }
            // While a link's file downloads: how much has arrived, and the
            // way to stop it.
            Row {
                id: progressBox
                visible: controller.downloading
                width: visible ? implicitWidth : 0
                height: 24
                spacing: 4
                BusyIndicator {
                    objectName: "commentDownloadProgress"
                    width: 24
                    height: 24
                    running: progressBox.visible
                }
                Text {
                    objectName: "commentDownloadText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: controller.progressText
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: Theme.color(ColorKey.GrayText)
                }
                ToolButton {
                    objectName: "commentDownloadCancel"
                    width: 24
                    height: 24
                    text: "\u2715"
                    font.pixelSize: 12
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.timeout: 4000
                    ToolTip.text: L.text("cancel", "Cancel")
                    Accessible.name: L.text("cancel", "Cancel")
                    onClicked: controller.cancelDownload()
                }
            }
            ToolButton {
                id: menuButton
                objectName: "commentMenuButton"
                text: "\u22EE"
                font.pixelSize: 18
                onClicked: {
                    const below = menuButton.mapToItem(design, menuButton.width / 2, menuButton.height)
                    design.openMenu(below.x, below.y)
                }
            }
        }

        Repeater {
            model: design.isEditing && design.editor !== null ? [] : controller.bodyParts
            Loader {
                required property var modelData
                required property int index
                width: content.width
                height: item ? item.implicitHeight : 0
                sourceComponent: modelData.kind === "markdown" ? markdownPart : htmlPart
                onLoaded: item.part = modelData
            }
        }

        Rectangle {
            visible: design.showDivider
            width: parent.width
            height: 1
            color: Theme.color(ColorKey.LightGrayText)
            opacity: 0.3
        }
    }

    Component {
        id: markdownPart
        MarkdownView {
            objectName: "commentMarkdown"
            property var part
            sheetName: "comment"
            text: part ? part.text : ""
            // The Markdown view has a controller of its own: the comment's is named.
            onLinkTapped: (text, href, title) => design.controller.handleLinkTap(href, text)
        }
    }
    Component {
        id: htmlPart
        TextEdit {
            objectName: "commentHtml"
            property var part
            readOnly: true
            selectByMouse: true
            // rich text: the comment's HTML after renderedBlocks (pictures only through the site's image provider, no scripts or event attributes)
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 16
            color: "#42526e"
            text: part ? part.html : ""
        }
    }

    Menu {
        id: menu
        objectName: "commentMenu"
        // Kept inside the window: a menu opened at the right edge moves left.
        margins: 8
        MenuItem {
            objectName: "commentMenuEdit"
            text: L.text("edit", "Edit")
            onTriggered: design.bloc.setEditMode(true, {
                renderedBody: design.renderedBody, issueKey: design.issueKey, commentId: design.commentId,
                projectType: design.projectType, hasVisibility: design.hasVisibility,
                visibilityValue: design.visibilityValue, isInternal: design.isInternal })
        }
        MenuItem {
            objectName: "commentMenuCopy"
            text: L.text("copy", "Copy")
            onTriggered: controller.copyBody()
        }
        MenuItem {
            objectName: "commentMenuDelete"
            text: L.text("delete", "Delete")
            onTriggered: controller.confirmDelete(design.issueKey, design.commentId)
        }
    }
}
