import QtQuick
import QtQuick.Controls
import Orvane

// Edits one comment in place: its rendered HTML in the editor (loaded once,
// so a change of visibility keeps what was typed), the toolbar of the
// project type with Cancel and Save. Saving sends EditComment; the thread
// ends the edit mode once the site took it, and a refused edit opens again
// with what was typed. Cancel drops the edit. While the edit is sent the page
// stays with its text (not editable); after 3 s it offers to stop waiting,
// and the page then stays open unless the site read back holds the change.
Rectangle {
    id: screen
    objectName: "editCommentScreen"

    property string issueKey
    property string renderedBody
    property string storedBody
    property string commentId
    property var projectType
    property bool isInternal: false
    property var visibilityValue
    signal close()

    implicitHeight: Math.min(600, Math.min(500, toolbar.implicitHeight) + 2)
    height: implicitHeight
    color: "white"
    border.color: Theme.color(ColorKey.LightGrayText)
    radius: 6

    readonly property var commentsBloc: BlocRegistry.commentsBloc
    // The edit is on its way to the site.
    readonly property bool saving: {
        const state = commentsBloc ? commentsBloc.state : null
        return !!state && state.kind === "CommentsLoaded" && !!state.savingIds
               && state.savingIds.indexOf(screen.commentId) >= 0
    }

    RichTextController { id: editor }
    EditCommentController {
        id: logic
        controller: editor
        bloc: BlocRegistry.commentsBloc
        issueKey: screen.issueKey
    }

    Component.onCompleted: {
        logic.load(screen.renderedBody, screen.commentId, screen.storedBody)
        Qt.callLater(toolbar.focusEditor)
    }

    CommentToolbar {
        id: toolbar
        anchors.fill: parent
        anchors.margins: 1
        controller: editor
        issueKey: screen.issueKey
        // An edit always saves: a project type whose field toolbar is the
        // description one (no Save, no Cancel) takes the comment toolbar.
        sends: true
        projectType: screen.projectType !== undefined && screen.projectType !== null ? screen.projectType : "description"
        visibilityValue: screen.visibilityValue
        isEdit: true
        enabled: !screen.saving
        onVisibilityChanged: value => screen.visibilityValue = value
        onCancelled: {
            logic.drop(screen.commentId)
            screen.close()
        }
        onSendData: (text, visibility, isServiceDesk, replyToCustomer) => {
            logic.save(screen.issueKey, screen.commentId, text, visibility, isServiceDesk, replyToCustomer, screen.isInternal)
        }
    }

    WriteWaitNotice {
        namePrefix: "commentEdit"
        waiting: screen.saving
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        onCancelled: screen.commentsBloc.stopWaitingForEdit(screen.commentId)
    }
}
