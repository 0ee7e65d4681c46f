import QtQuick
import QtQuick.Controls
import Orvane

// The view of one issue: the key as title, the Details and Comments tabs and
// the refresh action. Pushed as a page it closes with the issue as loaded here
// (nothing before the first load); it is also the details pane of the
// two-pane list, which hands it its own bloc.
Rectangle {
    id: screen
    objectName: "issueDetailsScreen"
    color: "white"

    // The issue to show: a map holding at least "key".
    property var issue: ({})
    // The bloc to render; when none is given the screen makes and owns one.
    property IssueDetailsScreenBloc detailsBloc: null
    // The issue list this view was opened from, if any: it takes the issue's
    // deletion and drops the row.
    property var issuesBloc: null
    // The chat pane holder; when none is given the screen makes and owns one.
    property DesktopAiChatCubitCubit chatCubit: null

    readonly property IssueDetailsScreenBloc bloc: detailsBloc ? detailsBloc : internal.ownBloc
    readonly property DesktopAiChatCubitCubit chat: chatCubit ? chatCubit : internal.ownChat
    readonly property var blocState: bloc ? bloc.state : ({ kind: "loading" })
    readonly property bool loaded: blocState.kind === "loaded"
    property int currentTab: 0

    readonly property real shortestSide: Window.window ? Math.min(Window.window.width, Window.window.height)
                                                        : Math.min(width, height)
    // A page of its own always has a way back, whatever the window's size;
    // only the details pane beside a list (embedded) has none.
    readonly property bool showBack: !embeddedPane || shortestSide < 600 || (issue && issue.isCreateScreen === true)
    readonly property bool wideLayout: width > 600
    readonly property string issueKey: issue && issue.key !== undefined && issue.key !== null ? String(issue.key) : ""
    // The project the create button preselects.
    readonly property string projectInView: HomeShell.projectOfIssueKey(issueKey)

    // Leaves the page with the loaded issue, or nothing before the first load;
    // a comment typed and not sent asks first.
    readonly property var closeValue: loaded ? blocState.issue : undefined
    function close() {
        AppNavigator.requestClose(screen)
    }
    // The comment composer's draft and edits of comments not saved yet are the
    // input this view holds (as a page, and as the pane beside a list).
    function holdsChanges() { return CommentDrafts.holds(screen.issueKey) }
    function discardChanges() { CommentDrafts.drop(screen.issueKey) }
    function refresh() {
        bloc.loadDetails(screen.issue, true)
    }
    // The refresh button reads the issue and its comments again (a thread
    // view made again by the load takes this read, it does not send another).
    function refreshAll() {
        refresh()
        if (screen.issueKey.length > 0)
            BlocRegistry.commentsBloc.requestComments(screen.issueKey)
    }
    readonly property bool aiAvailable: loaded && ChatWithAiHelper.isAvailable()
    // The issue data the AI chat works on; follows every load of the details.
    readonly property var aiIssueData: loaded ? {
        "issueTypeId": blocState.issueTypeId, "projectId": blocState.projectId,
        "issueDetailResponse": bloc.issueDetailsResponseMap(), "issueKey": blocState.issueKey,
        "issue": screen.issue, "isServiceDesk": blocState.isServiceDesk === true
    } : ({})
    // The edit form for the loaded issue in a dialog; whatever it ends with,
    // the issue is loaded again.
    function openEdit() {
        const s = screen.blocState
        CommonFunctions.openScreen("qrc:/Orvane/screens/edit_screen/view/EditScreen.qml", {
            issueKey: s.issueKey, details: screen.bloc.issueDetailsResponseMap(),
            issueTypeId: s.issueTypeId, projectId: s.projectId
        }).then(() => screen.refresh())
    }
    // The chat button's tour runs at most once per screen; the preference is
    // stored as shown whether or not the button is there.
    property bool onboardingStarted: false
    function startOnboarding() {
        if (onboardingStarted)
            return
        onboardingStarted = true
        screen.bloc.setShowOnboardingTips()
        onboarding.target = internal.aiButton && internal.aiButton.visible ? internal.aiButton : null
    }
    function openAiChat() {
        AnalyticsManager.logEvent("chatWithAiScreenOpenDialog")
        screen.chat.openChat(aiChatComponent)
    }
    Component {
        id: aiChatComponent
        ChatWithAiScreen {
            issueData: screen.aiIssueData
            detailsBloc: screen.bloc
            onClose: () => screen.chat.closeChat()
        }
    }

    QtObject {
        id: internal
        property IssueDetailsScreenBloc ownBloc: null
        property DesktopAiChatCubitCubit ownChat: null
        property Item aiButton: null
    }
    // 1: the narrow tab bar shows in full; 0: hidden by scrolling down.
    property real tabBarShown: 1
    Behavior on tabBarShown { NumberAnimation { duration: 100 } }
    Component { id: blocFactory; IssueDetailsScreenBloc {} }
    Component { id: chatFactory; DesktopAiChatCubitCubit {} }


    Component.onCompleted: {
        if (!detailsBloc)
            internal.ownBloc = blocFactory.createObject(screen)
        if (!chatCubit)
            internal.ownChat = chatFactory.createObject(screen)
        bloc.loadDetails(screen.issue, false)
    }
    Component.onDestruction: {
        if (internal.ownBloc)
            internal.ownBloc.close()
    }

    // Shown in a pane of another page rather than as a page of its own.
    readonly property bool embeddedPane: !screen.StackView.view
    Keys.onBackPressed: event => {
        if (screen.embeddedPane)
            event.accepted = false
        else
            screen.close()
    }
    // A press in the pane gives it the keys, unless something in it has them.
    function holdsFocus() {
        for (let item = screen.Window.activeFocusItem; item; item = item.parent) {
            if (item === screen)
                return true
        }
        return false
    }
    TapHandler {
        objectName: "issueDetailsFocusTap"
        enabled: screen.embeddedPane
        onPressedChanged: if (pressed && !screen.holdsFocus()) screen.forceActiveFocus()
    }

    Connections {
        target: screen.bloc
        function onStateChanged() {
            const s = screen.bloc.state
            if (s.kind === "loaded" && s.errorMessage !== undefined && s.errorMessage !== null && s.errorMessage.length > 0)
                CommonFunctions.showToast(s.errorMessage)
            if (s.kind === "loaded" && s.showOnboardingTips === true && !screen.onboardingStarted)
                Qt.callLater(screen.startOnboarding)
        }
    }

    CustomTwoPane {
        id: panes
        anchors.fill: parent
        startPane: detailsPane
        endPane: screen.chat && screen.chat.kind === "open" ? chatPane : null
    }

    Component {
        id: chatPane
        Loader {
            sourceComponent: screen.chat && screen.chat.kind === "open" ? screen.chat.chatScreen : null
        }
    }

    Component {
        id: tabBarComponent
        CustomTabBar {
            objectName: "issueTabBar"
            tabs: [
                { label: L.text("details", "Details") },
                { label: L.text("comments", "Comments"),
                  badge: screen.loaded ? String(screen.blocState.commentsCount) : "" }
            ]
            currentIndex: screen.currentTab
            onTap: index => screen.currentTab = index
        }
    }

    Component {
        id: detailsPane
        Item {
            id: pane

            // The tabs go in the app bar on a wide layout while the pane (which
            // the chat narrows) leaves them room between the title and the
            // actions; else they go under the app bar.
            readonly property real roomForTabs: width - 8 - leadingTitleWidth - 8 - trailing.width - 8 - 16
            readonly property real leadingTitleWidth: (back.visible ? back.width + 8 : 0) + title.implicitWidth + 8
            readonly property bool tabsInBar: screen.wideLayout && roomForTabs >= 220

            // App bar.
            Item {
                id: appBar
                objectName: "issueAppBar"
                width: parent.width
                height: 56

                Row {
                    id: leading
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    SVGButton {
                        id: back
                        objectName: "backButton"
                        visible: screen.showBack
                        anchors.verticalCenter: parent.verticalCenter
                        svgWidth: 20
                        svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
                        onTap: () => AppNavigator.requestClose(screen)
                    }
                    Text {
                        id: title
                        objectName: "issueTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.issueKey
                        textFormat: Text.PlainText
                        color: Theme.color(ColorKey.ScreenTitle)
                        font.family: Theme.fontFamily
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                    }
                    Loader {
                        objectName: "wideTabs"
                        active: pane.tabsInBar
                        visible: active
                        anchors.verticalCenter: parent.verticalCenter
                        width: active && item ? Math.min(item.implicitWidth + 24, (Window.window ? Window.window.width : screen.width) / 4, pane.roomForTabs) : 0
                        sourceComponent: tabBarComponent
                    }
                }

                Row {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    visible: screen.loaded
                    SVGButton {
                        objectName: "editButton"
                        anchors.verticalCenter: parent.verticalCenter
                        svgWidth: 20
                        svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04a1 1 0 0 0 0-1.41l-2.34-2.34a1 1 0 0 0-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z"/></svg>'
                        onTap: () => screen.openEdit()
                    }
                    // The AI assistant (Jira Cloud accounts only): opens the chat pane.
                    Item {
                        TabStop.onActivated: screen.openAiChat()
                        id: aiButton
                        objectName: "aiChatButton"
                        Component.onCompleted: internal.aiButton = aiButton
                        visible: screen.aiAvailable
                        anchors.verticalCenter: parent.verticalCenter
                        width: visible ? 40 : 0
                        height: 40
                        Image {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            sourceSize: Qt.size(48, 48)
                            source: PageElements.assetUrl("assets/Icons/quorrel.png")
                        }
                        HoverHandler { id: aiHover }
                        ToolTip.visible: aiHover.hovered
                        ToolTip.delay: 500
                        ToolTip.timeout: 4000
                        ToolTip.text: L.text("chatWithAI", "Chat with AI")
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: screen.openAiChat()
                        }
                    }
                    SVGButton {
                        objectName: "refreshButton"
                        svgWidth: 20
                        svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M17.65 6.35A7.95 7.95 0 0 0 12 4a8 8 0 1 0 7.73 10h-2.08A6 6 0 1 1 12 6c1.66 0 3.14.69 4.22 1.78L13 11h7V4l-2.35 2.35z"/></svg>'
                        onTap: () => screen.refreshAll()
                    }
                    // The issue actions: the last action of the app bar.
                    DetailsSpeedDial {
                        anchors.verticalCenter: parent.verticalCenter
                        detailsBloc: screen.bloc
                        issuesBloc: screen.issuesBloc
                        page: screen
                    }
                }
            }

            // The narrow layout's tab bar, under the app bar.
            Item {
                id: narrowTabs
                objectName: "narrowTabs"
                anchors.top: appBar.bottom
                width: parent.width
                visible: !pane.tabsInBar
                height: visible ? 40 * (screen.currentTab === 1 ? 1 : screen.tabBarShown) : 0
                clip: true
                Loader {
                    active: !pane.tabsInBar
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    width: item ? Math.min(item.implicitWidth + 24, parent.width) : 0
                    height: 40
                    sourceComponent: tabBarComponent
                }
            }

            // The page view keeps a highlight item it never draws, sized like
            // the current page and eased to each new size at 400 px/s: a pane
            // that widens as the issue opens kept the window drawing the same
            // picture for over a second. It takes the new size at once.
            Binding {
                target: tabs.contentItem
                property: "highlightResizeDuration"
                value: 0
            }

            SwipeView {
                id: tabs
                objectName: "issueTabs"
                anchors.top: narrowTabs.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                clip: true
                currentIndex: screen.currentTab
                onCurrentIndexChanged: screen.currentTab = currentIndex

                // Details.
                Item {
                    id: detailsPage
                    objectName: "detailsPage"
                    // The tab not shown lies beside the view: Tab skips it.
                    enabled: SwipeView.isCurrentItem

                    DetailsLoading {
                        anchors.fill: parent
                        anchors.margins: 20
                        visible: screen.blocState.kind === "loading"
                    }

                    // A load still running after 3 s says it is waiting and
                    // offers Cancel.
                    Timer {
                        id: waitTimer
                        // Set once the wait has lasted; cleared when the next
                        // one starts (the timer stops by itself when it fires).
                        property bool fired: false
                        interval: 3000
                        running: screen.blocState.kind === "loading"
                        onRunningChanged: if (running) fired = false
                        onTriggered: fired = true
                    }
                    Rectangle {
                        id: waitNotice
                        objectName: "detailsWaiting"
                        visible: waitTimer.fired && screen.blocState.kind === "loading"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 24
                        width: waitRow.implicitWidth + 32
                        height: waitRow.implicitHeight + 16
                        radius: 8
                        color: "white"
                        border.color: "#dfe1e6"
                        Row {
                            id: waitRow
                            anchors.centerIn: parent
                            spacing: 16
                            Text {
                                objectName: "detailsWaitingText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: L.text("stillWaiting", "Still waiting for the site…")
                                textFormat: Text.PlainText
                                color: Theme.color(ColorKey.GrayText)
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                            }
                            Button {
                                objectName: "detailsWaitCancel"
                                text: L.text("cancel", "Cancel")
                                onClicked: screen.bloc.cancelLoad()
                            }
                        }
                    }

                    DetailsError {
                        anchors.fill: parent
                        visible: screen.blocState.kind === "error"
                        message: visible ? screen.blocState.message : ""
                        onRetry: () => screen.bloc.loadDetails(screen.issue, false)
                    }

                    AppListView {
                        id: sectionList
                        objectName: "sectionList"
                        anchors.fill: parent
                        visible: screen.loaded
                        model: screen.loaded ? screen.bloc.sections : null
                        leftMargin: 20
                        topMargin: 20
                        rightMargin: 16
                        bottomMargin: screen.shortestSide > 600 ? 16 : 120
                        boundsBehavior: Flickable.DragOverBounds
                        cacheBuffer: 2000
                        property real lastY: 0

                        onDragEnded: if (contentY < -topMargin - 64) screen.refresh()
                        onContentYChanged: {
                            const delta = contentY - lastY
                            lastY = contentY
                            if (atYBeginning)
                                screen.tabBarShown = 1
                            else if (atYEnd || delta > 0)
                                screen.tabBarShown = 0
                            else if (delta < 0)
                                screen.tabBarShown = 1
                        }

                        delegate: Loader {
                            id: sectionLoader
                            required property int index
                            required property var field
                            required property bool loading
                            required property string viewUrl
                            required property string fieldId
                            objectName: "section_" + fieldId
                            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                            height: item ? item.implicitHeight : 0
                            source: viewUrl
                            onLoaded: {
                                item.width = Qt.binding(() => sectionLoader.width)
                                item.field = Qt.binding(() => sectionLoader.field)
                                item.loading = Qt.binding(() => sectionLoader.loading)
                                item.issue = Qt.binding(() => screen.blocState.issue)
                                item.detailsBloc = screen.bloc
                            }
                        }
                    }

                    Rectangle {
                        objectName: "detailsLoader"
                        anchors.fill: parent
                        visible: screen.loaded && screen.blocState.showLoader === true
                        color: Qt.rgba(0, 0, 0, 0.2)
                        BusyIndicator {
                            anchors.centerIn: parent
                            running: parent.visible
                        }
                        MouseArea { anchors.fill: parent }
                    }
                }

                // Comments: the thread of the issue; its loads give the tab's count.
                Item {
                    id: commentsPage
                    objectName: "commentsPage"
                    enabled: SwipeView.isCurrentItem
                    // Nothing until the issue has loaded.
                    Loader {
                        objectName: "commentsListLoader"
                        anchors.fill: parent
                        active: screen.loaded
                        sourceComponent: CommentsList {
                            showAppBar: false
                            issueKey: screen.issueKey
                            // The loaded state names the project type itself.
                            projectType: screen.blocState.projectTypeKey ? screen.blocState.projectTypeKey : undefined
                        }
                    }
                    function sendCount() {
                        const s = BlocRegistry.commentsBloc.state
                        if (s.kind === "CommentsLoaded" && screen.loaded && (!s.issueKey || s.issueKey === screen.issueKey))
                            screen.bloc.updateComments(s.count)
                    }
                    Connections {
                        target: BlocRegistry.commentsBloc
                        function onStateChanged() { commentsPage.sendCount() }
                    }
                    Connections {
                        target: screen
                        function onLoadedChanged() { Qt.callLater(commentsPage.sendCount) }
                    }
                }
            }

            // The issue's writes made here (assign, watch, vote, a link or an
            // attachment deleted) still waiting after 3 s say so on either tab,
            // with how many when more than one waits. Cancel stops every wait
            // (not the requests); each write is then told by what the site holds.
            WriteWaitNotice {
                id: writeWait
                namePrefix: "issueWrite"
                readonly property int count: screen.loaded && screen.blocState.writesWaiting !== undefined
                                             ? screen.blocState.writesWaiting : 0
                waiting: count > 0
                text: count > 1 ? L.text("changesStillWaiting", "Still waiting for the site (%1 changes)…").arg(count)
                                : L.text("stillWaiting", "Still waiting for the site…")
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: narrowTabs.bottom
                anchors.topMargin: 12
                onCancelled: screen.bloc.stopWaitingForWrites()
            }
        }
    }
    // The onboarding tour: everything dimmed but the chat button, with its tip.
    Item {
        id: onboarding
        // A tab stop while it shows: Enter and Space dismiss the tip as a tap does.
        TabStop.onActivated: onboarding.target = null
        objectName: "chatOnboarding"
        property Item target: null
        anchors.fill: parent
        visible: target !== null
        z: 10
        // Follows the window's size, which moves the app bar's buttons.
        // The button's place in its bar is read too, so that the circle moves
        // when the bar lays its buttons out again (an action shown later).
        readonly property point centre: target && width > 0 && height > 0
                                        && target.x + target.y + (target.parent ? target.parent.x + target.parent.width : 0) > -1e9
                                        ? target.mapToItem(onboarding, target.width / 2, target.height / 2)
                                        : Qt.point(0, 0)
        Canvas {
            id: onboardingDim
            anchors.fill: parent
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = "rgba(0,0,0,0.7)"
                ctx.fillRect(0, 0, width, height)
                ctx.globalCompositeOperation = "destination-out"
                ctx.beginPath()
                ctx.arc(onboarding.centre.x, onboarding.centre.y, 26, 0, 2 * Math.PI)
                ctx.fill()
            }
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onVisibleChanged: requestPaint()
            Connections {
                target: onboarding
                function onCentreChanged() { onboardingDim.requestPaint() }
            }
        }
        Text {
            objectName: "chatOnboardingTip"
            x: Math.max(20, Math.min(onboarding.centre.x - width / 2, onboarding.width - width - 20))
            y: onboarding.centre.y + 26 + 12
            text: L.text("chatWithAI", "Chat with AI")
            textFormat: Text.PlainText
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Medium
        }
        MouseArea {
            objectName: "chatOnboardingDismiss"
            anchors.fill: parent
            onClicked: onboarding.target = null
        }
    }
}
