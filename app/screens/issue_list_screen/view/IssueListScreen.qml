import QtQuick
import QtQuick.Controls
import Orvane

// One issue list: the title (opens the home sheet), refresh, the chips and
// the search field, and the issues page by page.
Rectangle {
    id: screen
    objectName: "issueListScreen"

    property var jql
    property string title
    property bool skipHomePageSave: false
    // The list's bloc; the screen makes its own when none is given.
    property IssuesBloc issuesBloc: null
    // What shows the selected issue beside the list (see the controller).
    property Item selectionHolder: null
    // A list pushed over the home shell offers the way back; the home shell's
    // own list (not on the navigator's stack) does not.
    property bool showBack: StackView.index > 0
    // The project the create button preselects: the one all of the list's issues belong to.
    readonly property string projectInView: HomeShell.projectOfJql(jql)

    // The chips ask for their sheets; the list sheets connect here.
    signal queuesSheetRequested(var queues)
    signal sortersSheetRequested(var sorters)
    signal createFilterSheetRequested()

    readonly property var bloc: listController.bloc
    readonly property var st: bloc ? bloc.state : ({})
    readonly property bool loaded: st.kind === "IssuesLoaded"
    readonly property bool wide: HomeShell.isWide(Window.width, Window.height)

    color: Theme.color(ColorKey.Background)

    IssueListScreenController {
        id: listController
        bloc: screen.issuesBloc
        jql: screen.jql
        title: screen.title
        skipHomePageSave: screen.skipHomePageSave
        wide: screen.wide
        selectionHolder: screen.selectionHolder
    }

    function titleText() {
        if (!screen.title)
            return ""
        return L.text(screen.title, screen.title)
    }

    function currentQueue() {
        if (screen.loaded) {
            const queues = st.queues || []
            for (let i = 0; i < queues.length; ++i)
                if (queues[i].isSelected)
                    return queues[i]
            return null
        }
        return st.selectedQueue || null
    }

    // The top bar.
    Item {
        id: topBar
        width: parent.width
        height: 52
        SVGButton {
            id: backArrow
            objectName: "issueListBack"
            visible: screen.showBack
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            svgWidth: 20
            rotation: AppBlocValues.isRightToLeft ? 180 : 0
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
            // The navigator's way out, as Escape: unsaved input on the page (the
            // details beside a two-pane list) is asked about first.
            onTap: () => AppNavigator.requestClose(screen)
        }
        Item {
            id: titleRow
            objectName: "issueListTitle"
            anchors.left: backArrow.visible ? backArrow.right : parent.left
            anchors.leftMargin: backArrow.visible ? 0 : 12
            anchors.right: listMenuButton.left
            height: parent.height
            activeFocusOnTab: true
            Keys.onPressed: (event) => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                        && !(event.modifiers & ~Qt.KeypadModifier)) {
                    event.accepted = true
                    if (!event.isAutoRepeat)
                        BlocRegistry.homeScreenBloc.showHomeBottomSheet(screen)
                }
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    id: titleLabel
                    width: Math.min(implicitWidth, titleRow.width - 30)
                    text: screen.titleText()
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: Theme.color(ColorKey.PrimaryText)
                    anchors.verticalCenter: parent.verticalCenter
                }
                HomeBottomSheetIcon { anchors.verticalCenter: parent.verticalCenter }
            }
            MouseArea {
                objectName: "issueListTitleTap"
                anchors.fill: parent
                onClicked: BlocRegistry.homeScreenBloc.showHomeBottomSheet(screen)
            }
        }
        ToolButton {
            id: listMenuButton
            objectName: "issueListMenuButton"
            // The menu acts on the loaded list's JQL: offered only once it is loaded.
            visible: screen.loaded
            anchors.right: refreshButton.left
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            contentItem: SvgPicture {
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M12 8a2 2 0 1 0 0-4 2 2 0 0 0 0 4zm0 2a2 2 0 1 0 0 4 2 2 0 0 0 0-4zm0 6a2 2 0 1 0 0 4 2 2 0 0 0 0-4z"/></svg>'
                tint: Theme.color(ColorKey.PrimaryText)
            }
            onClicked: {
                const p = listMenuButton.mapToItem(null, 0, listMenuButton.height)
                listController.listMenuTapped(p.x, p.y)
            }
        }
        ToolButton {
            id: refreshButton
            objectName: "issueListRefresh"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            contentItem: SvgPicture { svg: ShellIcons.svg("refresh"); tint: Theme.color(ColorKey.PrimaryText) }
            onClicked: listController.refresh()
        }
    }

    // The chips and the search field.
    Flickable {
        id: chips
        objectName: "issueListChips"
        anchors.top: topBar.bottom
        x: 12
        width: screen.searchBelowChips ? parent.width - 24 : chipRow.implicitWidth
        height: 40
        contentWidth: chipRow.implicitWidth
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Row {
            id: chipRow
            spacing: 8
            height: 40

            component Chip: Rectangle {
                id: chip
                property string label
                property string count: ""
                property bool busy: false
                signal tapped()
                height: 32
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                width: chipContent.implicitWidth + 20
                radius: 16
                color: Theme.color(ColorKey.ShadowGrey)
                activeFocusOnTab: visible
                Keys.onPressed: (event) => {
                    if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                            && !(event.modifiers & ~Qt.KeypadModifier)) {
                        event.accepted = true
                        if (!event.isAutoRepeat)
                            chip.tapped()
                    }
                }
                Row {
                    id: chipContent
                    anchors.centerIn: parent
                    spacing: 4
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.label + (chip.count.length ? " " + chip.count : "")
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                    BusyIndicator {
                        visible: chip.busy
                        running: visible
                        width: 16
                        height: 16
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    SvgPicture {
                        visible: !chip.busy
                        width: 16
                        height: 16
                        anchors.verticalCenter: parent.verticalCenter
                        svg: IssueActionIcons.expandMore
                        tint: Theme.color(ColorKey.PrimaryText)
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: chip.tapped()
                }
            }

            Chip {
                id: queueChip
                objectName: "issueListQueueChip"
                readonly property var queue: screen.currentQueue()
                visible: (screen.loaded && (st.queues || []).length > 0) || (st.kind === "IssuesInitial" && st.isServiceDesk)
                label: queue && queue.name ? L.text(queue.name, queue.name) : ""
                count: {
                    if (screen.loaded)
                        return queue && queue.count !== undefined && queue.count !== null ? String(queue.count) : ""
                    if (st.selectedQueue)
                        return st.selectedQueue.count !== undefined && st.selectedQueue.count !== null ? String(st.selectedQueue.count) : "0"
                    return ""
                }
                onTapped: if (screen.loaded) {
                    screen.queuesSheetRequested(st.queues)
                    listController.queuesTapped()
                }
            }
            Chip {
                objectName: "issueListSortChip"
                // The chosen order, once there is one: "Sort by: Created ↑".
                readonly property var chosen: {
                    if (!screen.loaded)
                        return null
                    for (const sorter of (st.sorters || []))
                        if (sorter.chosen)
                            return sorter
                    return null
                }
                label: L.text("sortBy", "Sort by")
                       + (chosen ? ": " + chosen.name + (chosen.asc === true ? " \u2191" : chosen.asc === false ? " \u2193" : "") : "")
                onTapped: {
                    screen.sortersSheetRequested(screen.loaded ? st.sorters : [])
                    listController.sortersTapped()
                }
            }
            Chip {
                objectName: "issueListSaveFilterChip"
                label: L.text("saveFilter", "Save Filter")
                busy: screen.loaded && st.isCreatingFilter
                onTapped: {
                    screen.createFilterSheetRequested()
                    listController.createFilterTapped()
                }
            }
        }
    }

    // The search field: after the chips, or on a line of its own under them
    // when the list is too narrow for both (a list pane beside the details),
    // so it is never scrolled out of sight with the chips.
    readonly property bool searchBelowChips: width - 24 < chipRow.implicitWidth + 8 + 200
    CreateTextInput {
        id: search
        objectName: "issueListSearch"
        x: screen.searchBelowChips ? 12 : chips.x + chips.width + 8
        y: screen.searchBelowChips ? chips.y + chips.height + 4 : chips.y
        width: screen.searchBelowChips ? screen.width - 24 : 200
        height: 40
        maxLines: 1
        hintText: L.text("search", "Search")
        onChanged: text => listController.searchTextChanged(text)
        onEmptyValue: listController.searchTextChanged("")
    }

    // The body.
    Item {
        id: body
        anchors.top: screen.searchBelowChips ? search.bottom : chips.bottom
        anchors.topMargin: 6
        anchors.bottom: parent.bottom
        width: parent.width

        Column {
            id: shimmer
            objectName: "issueListShimmer"
            visible: st.kind === "IssuesInitial"
            x: 12
            width: parent.width - 24
            spacing: 10
            // The cards' places stand still through a quick first page.
            AfterAMoment {
                id: slowFirstPage
                waiting: shimmer.visible
            }
            Repeater {
                model: 6
                Rectangle {
                    width: parent.width
                    height: 100
                    radius: 8
                    color: "#E6E6E6"
                    SequentialAnimation on opacity {
                        running: slowFirstPage.waited
                        loops: Animation.Infinite
                        NumberAnimation { from: 1; to: 0.45; duration: 700 }
                        NumberAnimation { from: 0.45; to: 1; duration: 700 }
                    }
                }
            }
        }

        // The issues of the pages that could not be read, named under the list.
        UnreadableItemsLine {
            id: unreadableLine
            objectName: "issueListUnreadable"
            anchors.bottom: parent.bottom
            names: screen.loaded && st.unreadable ? st.unreadable : []
            oneKey: "oneIssueNotShown"
            oneFallback: "1 issue could not be shown: %1"
            manyKey: "issuesNotShown"
            manyFallback: "%1 issues could not be shown: %2"
        }

        // A refresh or a next page that failed: the list stays under the
        // reason and Retry; a refresh on its way says so in the same place.
        Rectangle {
            id: listNotice
            objectName: "issueListFailure"
            readonly property bool failed: screen.loaded && !!st.failure
            visible: failed || (screen.loaded && !!st.refreshing)
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            height: visible ? noticeRow.implicitHeight + 16 : 0
            radius: 8
            color: failed ? "#FFEBE6" : "#F4F5F7"
            Row {
                id: noticeRow
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                width: parent.width - 24
                spacing: 12
                Text {
                    objectName: "issueListFailureMessage"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (noticeRetry.visible ? noticeRetry.width + 12 : 0)
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: listNotice.failed
                          ? (st.failedPage ? L.text("nextPageFailed", "The next issues could not be loaded: %1")
                                           : L.text("refreshFailed", "The list could not be refreshed: %1")).arg(st.failure)
                          : L.text("refreshingList", "Refreshing…")
                    color: Theme.color(ColorKey.PrimaryText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                RetryButton {
                    id: noticeRetry
                    objectName: "issueListFailureRetry"
                    visible: listNotice.failed
                    anchors.verticalCenter: parent.verticalCenter
                    onRetry: st.failedPage ? screen.bloc.getMoreIssues() : listController.refresh()
                }
            }
        }

        AppListView {
            id: list
            objectName: "issueList"
            visible: screen.loaded && st.issueCount > 0
            anchors.top: listNotice.bottom
            anchors.topMargin: listNotice.visible ? 8 : 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: unreadableLine.top
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 10
            clip: true
            model: screen.bloc ? screen.bloc.issues : null
            boundsBehavior: Flickable.DragOverBounds
            // With the focus on the list itself, Down and Up go to its first
            // or last card in sight (a card takes them itself from then on).
            Keys.onPressed: event => {
                if ((event.key !== Qt.Key_Down && event.key !== Qt.Key_Up) || event.modifiers !== Qt.NoModifier
                        || list.count === 0)
                    return
                const down = event.key === Qt.Key_Down
                let index = list.indexAt(list.contentX + 1, down ? list.contentY + 1 : list.contentY + list.height - 2)
                if (index < 0)
                    index = down ? 0 : list.count - 1
                list.currentIndex = index
                list.positionViewAtIndex(index, ListView.Contain)
                if (list.currentItem)
                    list.currentItem.forceActiveFocus(Qt.TabFocusReason)
                event.accepted = true
            }
            // The counter has a strip of its own under the list, so it covers no
            // card's counts, scrolled to the end or not.
            anchors.bottomMargin: counter.visible ? counter.height + counter.anchors.bottomMargin + 8 : 0
            delegate: SingleIssueCard {
                width: ListView.view.width
                wide: screen.wide
                controller: listController
            }
            footer: Item {
                width: list.width
                height: screen.loaded && st.hasMore ? 40 : 0
                Row {
                    objectName: "issueListMoreSpinner"
                    visible: parent.height > 0
                    anchors.centerIn: parent
                    spacing: 4
                    Repeater {
                        model: 3
                        Rectangle {
                            required property int index
                            width: 6
                            height: 6
                            radius: 3
                            color: Theme.color(ColorKey.AccentColor)
                            // Only while the next page loads and the dots are on screen.
                            SequentialAnimation on scale {
                                running: parent.visible && list.model !== null && list.model.loading
                                loops: Animation.Infinite
                                PauseAnimation { duration: index * 200 }
                                NumberAnimation { from: 0.4; to: 1; duration: 350 }
                                NumberAnimation { from: 1; to: 0.4; duration: 350 }
                                PauseAnimation { duration: 500 - index * 200 }
                            }
                        }
                    }
                }
            }
            function updateLastVisible() {
                let index = indexAt(10, contentY + height - 1)
                if (index < 0)
                    index = count - 1
                listController.setLastVisibleIndex(Math.max(0, index))
            }
            // Shown while no control holds the focus (as on the first start,
            // when the page around it has it), the list takes it, so that
            // Down and Up walk its cards at once; other keys still reach the
            // page.
            function takeIdleFocus() {
                const w = list.Window.window
                if (!w || !list.visible)
                    return
                const held = w.activeFocusItem
                let around = list.parent
                while (held && around && around !== held)
                    around = around.parent
                if (!held || around === held)
                    list.forceActiveFocus()
            }
            onVisibleChanged: if (visible) Qt.callLater(takeIdleFocus)
            // Tab walks the cards as they read, top to bottom: cards made
            // again on the way back up are kept in the order of their places.
            function readingOrder() { CommonUtils.orderChildrenByPlace(contentItem) }
            onCountChanged: Qt.callLater(readingOrder)
            onContentYChanged: {
                listController.listMoved(contentY, contentHeight, height, originY)
                updateLastVisible()
                Qt.callLater(readingOrder)
            }
            onContentHeightChanged: updateLastVisible()
            onDragEnded: if (contentY < originY - 80) listController.refresh()
        }

        NoResults {
            objectName: "issueListEmpty"
            visible: screen.loaded && st.issueCount === 0
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: unreadableLine.top
            message: L.text("noIssues", "No issues")
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (contentY < originY - 80) listController.refresh()
        }

        // A search still running after 3 s says it is waiting and offers
        // Cancel.
        Timer {
            id: waitTimer
            // Set once the wait has lasted; cleared when the next one starts
            // (the timer stops by itself when it fires).
            property bool fired: false
            interval: 3000
            running: st.kind === "IssuesInitial"
            onRunningChanged: if (running) fired = false
            onTriggered: fired = true
        }
        Rectangle {
            id: waitNotice
            objectName: "issueListWaiting"
            visible: waitTimer.fired && st.kind === "IssuesInitial"
            z: 2
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            width: Math.min(parent.width - 24, waitRow.implicitWidth + 32)
            height: waitRow.implicitHeight + 16
            radius: 8
            color: "white"
            border.color: "#dfe1e6"
            Row {
                id: waitRow
                anchors.centerIn: parent
                spacing: 16
                Text {
                    objectName: "issueListWaitingText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: L.text("stillWaiting", "Still waiting for the site…")
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.GrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                }
                Button {
                    objectName: "issueListWaitCancel"
                    text: L.text("cancel", "Cancel")
                    onClicked: screen.bloc.cancelLoad()
                }
            }
        }

        // A watch, vote or assign still waiting after 3 s: Cancel stops the
        // wait (the site is then asked what it holds).
        WriteWaitNotice {
            namePrefix: "issueListWrite"
            waiting: st.kind === "IssuesLoaded" && st.writeWaits === true
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            onCancelled: screen.bloc.stopWaitingForWrite()
        }

        NoResults {
            objectName: "issueListError"
            visible: st.kind === "IssuesError"
            anchors.fill: parent
            interactive: false
            message: st.message || ""
            footer: Item {
                width: ListView.view ? ListView.view.width : 0
                height: 72
                RetryButton {
                    objectName: "issueListErrorRetry"
                    anchors.centerIn: parent
                    onRetry: listController.refresh()
                }
            }
        }

        // The floating counter (Data Center lists carry a total).
        Row {
            id: counter
            objectName: "issueListCounter"
            visible: list.visible && st.total !== undefined && st.total !== null
            anchors.bottom: unreadableLine.top
            anchors.bottomMargin: 16
            anchors.right: AppBlocValues.isRightToLeft ? undefined : parent.right
            anchors.left: AppBlocValues.isRightToLeft ? parent.left : undefined
            anchors.rightMargin: 20
            anchors.leftMargin: 20
            spacing: 8
            RoundButton {
                objectName: "issueListUpArrow"
                visible: listController.showUpArrow
                width: 36
                height: 36
                contentItem: SvgPicture { svg: ShellIcons.svg("arrowUp"); tint: "white" }
                background: Rectangle { radius: 18; color: Theme.color(ColorKey.AccentColor) }
                onClicked: list.positionViewAtBeginning()
            }
            Rectangle {
                height: 30
                width: counterText.implicitWidth + 20
                radius: 15
                color: Theme.color(ColorKey.AccentColor)
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    textFormat: Text.PlainText
                    id: counterText
                    objectName: "issueListCounterText"
                    anchors.centerIn: parent
                    // The position of the last issue in view counts from 1: with
                    // the one issue of a list in view it reads "1 of 1", not "0 of 1".
                    text: (listController.lastVisibleIndex + 1) + " " + L.text("of", "") + " " + st.total
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: "white"
                }
            }
        }
    }

    Connections {
        target: screen.bloc
        function onStateChanged() {
            const s = screen.bloc.state
            // A notice of what happened: one Ok, no Cancel, since there is
            // nothing left to cancel.
            if (s.kind === "IssuesLoaded" && s.message)
                CommonFunctions.alertDialog(L.text(s.message, s.message), "", function() {}, "", "ok", "", "Ok")
        }
    }

    Component.onCompleted: listController.start()
}
