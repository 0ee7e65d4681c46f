import QtQuick
import QtQuick.Controls
import Orvane

// The comment thread of one issue: newest at the bottom, next to the
// composer. It drives the app-wide CommentsBloc: opening it loads the
// comments; pulling the list past its newest end loads them again.
Item {
    id: list
    objectName: "commentsList"

    property string issueKey
    property var projectType
    property bool showAppBar: true
    // The composer panel under the thread (the rich-text editor with the
    // toolbar of the project type), shown while the thread is loaded. It is
    // handed `issueKey`, `projectType` and the bloc.
    property Component composer: defaultComposer

    // The composer's editor and what it has chosen outlive the composer view,
    // so a running request (which hides the composer) loses nothing.
    RichTextController { id: composerEditor }
    // (An id of its own: inside the composer, "composerLogic" names the
    // composer's own property.)
    CommentComposerController {
        id: listComposerLogic
        controller: composerEditor
        bloc: BlocRegistry.commentsBloc
        issueKey: list.issueKey
    }
    Component {
        id: defaultComposer
        CommentComposer {
            controller: composerEditor
            composerLogic: listComposerLogic
            issueKey: list.issueKey
            projectType: list.projectType
        }
    }

    readonly property var bloc: BlocRegistry.commentsBloc
    readonly property var blocState: bloc ? bloc.state : ({ kind: "CommentsInitial" })
    // The bloc serves every thread of the app: a state of another issue (the
    // thread of a page opened over this one) is not shown here, and this
    // thread is read again once it is seen again.
    readonly property bool ownsState: !blocState.issueKey || blocState.issueKey === issueKey
    readonly property string kind: ownsState ? blocState.kind : "LoadComments"
    // Re-read on every state (a reload with equal content is a new state too).
    readonly property var rows: blocState.kind === "CommentsLoaded" && blocState.revision >= 0
                                ? bloc.threadRows(projectType ? String(projectType) : "") : []

    // A read (or a write, which reads the thread after it) of this thread that
    // is under way already brings its answer here, and one that just ended is
    // current: an open asks once, though the view is made, given its key and
    // made again in steps. A pull or Retry always reads.
    function loadComments() {
        if (issueKey.length === 0)
            return
        const s = bloc.state
        if (s.issueKey === issueKey && (s.kind === "LoadComments" || bloc.threadJustRead(issueKey)))
            return
        bloc.requestComments(issueKey)
    }
    function readComments() {
        if (issueKey.length > 0)
            bloc.requestComments(issueKey)
    }

    Component.onCompleted: {
        AnalyticsManager.logEvent("commentPage")
        if (visible)
            bloc.frontIssueKey = issueKey
        loadComments()
    }
    onIssueKeyChanged: loadComments()
    // The thread shown last is the one in front; it alone reads its own thread
    // again when the state is another issue's (a view read late, or one seen
    // again after a page over it closed).
    readonly property bool inFront: bloc ? bloc.frontIssueKey === issueKey : false
    onVisibleChanged: {
        if (!visible)
            return
        bloc.frontIssueKey = issueKey
        if (!ownsState)
            ownThreadAgain.restart()
    }
    onOwnsStateChanged: if (!ownsState && visible && inFront) ownThreadAgain.restart()
    // Shown for a moment only (a page sliding in over it shows it during the
    // slide) is not shown again: only a thread still shown reads its own.
    Timer {
        id: ownThreadAgain
        interval: 300
        onTriggered: if (list.visible && list.inFront && !list.ownsState) list.loadComments()
    }
    // Once loaded, the composer stays while later requests run.
    onKindChanged: if (kind === "CommentsLoaded") composerLoader.wanted = true

    Connections {
        target: list.bloc
        function onCommentDeleted() {
            CommonFunctions.showToast(L.text("commentDeleted", "Comment deleted successfully"))
        }
    }

    Item {
        id: appBar
        visible: list.showAppBar
        width: parent.width
        height: visible ? 56 : 0
        Row {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 8
            spacing: 8
            ToolButton {
                objectName: "commentsBackButton"
                text: "\u2190"
                onClicked: AppNavigator.popRoute(list, undefined)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: list.issueKey
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 20
                color: Theme.color(ColorKey.ScreenTitle)
            }
        }
    }

    // The comments of the reply that could not be read, named under the thread.
    UnreadableItemsLine {
        id: unreadableLine
        objectName: "commentsUnreadable"
        anchors.bottom: composerPanel.top
        names: list.kind === "CommentsLoaded" && list.blocState.unreadable ? list.blocState.unreadable : []
        oneKey: "oneCommentNotShown"
        oneFallback: "1 comment could not be shown: %1"
        manyKey: "commentsNotShown"
        manyFallback: "%1 comments could not be shown: %2"
    }

    Item {
        id: thread
        objectName: "commentThread"
        anchors.top: appBar.bottom
        anchors.bottom: unreadableLine.top
        width: parent.width

        AppListView {
            id: commentView
            objectName: "commentListView"
            anchors.fill: parent
            anchors.margins: 16
            visible: list.kind === "CommentsLoaded" && list.rows.length > 0
            verticalLayoutDirection: ListView.BottomToTop
            spacing: 12
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            model: visible ? list.rows : []
            onDragEnded: if (verticalOvershoot > 64) list.readComments()
            // Tab walks the comments as they read, top to bottom: the rows,
            // laid out from the bottom up, are kept in the order of their places.
            function readingOrder() { CommonUtils.orderChildrenByPlace(contentItem) }
            onCountChanged: Qt.callLater(readingOrder)
            onContentHeightChanged: Qt.callLater(readingOrder)
            delegate: CommentListDesign {
                required property var modelData
                width: ListView.view.width
                avatarUrl: modelData.avatarUrl
                displayName: modelData.displayName
                created: modelData.created
                showDivider: modelData.showDivider
                hasVisibility: modelData.hasVisibility
                isInternal: modelData.isInternal
                projectType: modelData.projectType
                renderedBody: modelData.renderedBody
                storedBody: modelData.storedBody !== undefined ? modelData.storedBody : ""
                issueKey: list.issueKey
                commentId: modelData.commentId
                visibilityValue: modelData.visibilityValue
                isEditing: modelData.isEditing
                // A comment whose deletion is on its way shows faded.
                opacity: list.kind === "CommentsLoaded" && !!list.blocState.deletingIds
                         && list.blocState.deletingIds.indexOf(modelData.commentId) >= 0 ? 0.5 : 1
            }
        }

        // Placeholders while a request runs.
        AppListView {
            objectName: "commentShimmer"
            anchors.fill: parent
            anchors.margins: 16
            visible: list.kind === "LoadComments"
            verticalLayoutDirection: ListView.BottomToTop
            interactive: visible
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (verticalOvershoot > 64) list.readComments()
            model: visible ? 10 : 0
            spacing: 16
            delegate: Column {
                width: ListView.view.width
                spacing: 12
                Repeater {
                    model: 2
                    Row {
                        required property int index
                        spacing: 10
                        x: index === 0 ? 0 : parent.width - width
                        Rectangle { width: 40; height: 40; radius: 20; color: "#e8eaee"
                            SequentialAnimation on opacity { loops: Animation.Infinite; running: visible
                                NumberAnimation { from: 1; to: 0.4; duration: 700 }
                                NumberAnimation { from: 0.4; to: 1; duration: 700 } } }
                        Column {
                            spacing: 6
                            Repeater {
                                model: [0.5, 0.3, 0.7]
                                Rectangle { required property var modelData
                                    width: thread.width * 0.5 * modelData; height: 10; radius: 4; color: "#e8eaee" }
                            }
                        }
                    }
                }
            }
        }

        // A send or a deletion still waiting after 3 s: the thread and the
        // draft stay, and Cancel stops the wait (the site is then asked
        // whether it holds the comment, or still holds the deleted one).
        WriteWaitNotice {
            namePrefix: "commentSend"
            waiting: list.kind === "CommentsLoaded" && list.blocState.sending === true
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            onCancelled: list.bloc.stopWaitingForSend()
        }
        WriteWaitNotice {
            namePrefix: "commentDelete"
            waiting: list.kind === "CommentsLoaded" && !!list.blocState.deletingIds && list.blocState.deletingIds.length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            onCancelled: list.bloc.stopWaitingForDeletes()
        }

        FailureState {
            objectName: "commentsError"
            namePrefix: "commentsError"
            anchors.fill: parent
            visible: list.kind === "ErrorLoadingComments"
            title: L.text("commentsNotLoaded", "The comments could not be loaded.")
            message: visible ? (list.blocState.message || "") : ""
            onRetry: list.readComments()
        }

        Column {
            objectName: "commentsEmpty"
            anchors.centerIn: parent
            visible: list.kind === "CommentsLoaded" && list.rows.length === 0
            spacing: 8
            Image {
                objectName: "commentsEmptyImage"
                anchors.horizontalCenter: parent.horizontalCenter
                source: PageElements.assetUrl("assets/Icons/comment_empty_state.png")
                readonly property bool landscape: Window.window ? Window.window.width > Window.window.height : true
                width: landscape && Window.window ? Window.window.height * 0.4 : implicitWidth
                height: landscape && Window.window ? Window.window.height * 0.4 : implicitHeight
                fillMode: Image.PreserveAspectFit
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: L.text("noCommentYet", "No comment yet")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: L.text("currentlyNoComment", "Currently, there are \n no comments available.")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Text {
                TabStop.onActivated: if (composerLoader.item && composerLoader.item.focusEditor) composerLoader.item.focusEditor()
                objectName: "commentsEmptyAdd"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: list.composer !== null
                text: L.text("addCommentButton", "Add Comment")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color(ColorKey.AccentColor)
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (composerLoader.item && composerLoader.item.focusEditor) composerLoader.item.focusEditor()
                }
            }
        }
    }

    // The composer: at most 640 wide and 400 high. Once made it stays, hidden
    // while a request runs.
    PanelField {
        id: composerPanel
        objectName: "commentComposerPanel"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, maxWidth)
        height: visible && composerLoader.item ? Math.min(composerLoader.item.implicitHeight, maxHeight) : 0
        visible: list.kind === "CommentsLoaded" && composerLoader.active
        Loader {
            id: composerLoader
            anchors.fill: parent
            property bool wanted: false
            active: list.composer !== null && (wanted || list.kind === "CommentsLoaded")
            sourceComponent: list.composer
            onLoaded: {
                if (item.hasOwnProperty("issueKey")) item.issueKey = Qt.binding(() => list.issueKey)
                if (item.hasOwnProperty("projectType")) item.projectType = Qt.binding(() => list.projectType)
                if (item.hasOwnProperty("commentsBloc")) item.commentsBloc = list.bloc
            }
        }
    }
}
