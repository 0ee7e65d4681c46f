import QtQuick
import QtQuick.Controls
import Orvane

// The Activity tab of an object page: the timeline of the page's
// ObjectActivityBloc as a reversed list (the first entry at the bottom, later
// pages above), more pages once it is scrolled half way up, a pull at the
// bottom loads it again; the sliding comment panel and the filter sheet,
// which the page's filter button opens.
Item {
    id: tab
    objectName: "objectActivityTab"

    property ObjectActivityBloc bloc: null
    property string workspaceId
    property string objectJson
    // The object page: given the routine that opens the filters, and the
    // number of hidden kinds after Done.
    property Item detailsScreen: null

    // The kinds shown, as last applied with Done.
    property bool showComments: true
    property bool showHistory: false

    property var activityState: bloc ? bloc.state : ({})
    readonly property string kind: activityState.kind || ""
    readonly property bool loaded: kind === "ObjectActivityLoaded"
    readonly property var rows: loaded ? (activityState.rows || []) : []
    readonly property bool loadingMore: loaded && !!activityState.isLoadingMore
    property bool showScrollDown: false
    // "collapsed", "anchored" or "expanded".
    property string panelState: "collapsed"
    readonly property alias commentField: commentField
    readonly property alias timeline: list
    readonly property alias filterSheet: filterSheet
    readonly property alias controller: tabController

    signal fetchMoreRequested()

    function fetchMore() {
        fetchMoreRequested()
        if (bloc)
            bloc.getMoreActivities()
    }
    function refresh() {
        if (bloc)
            bloc.getObjectActivity(workspaceId, objectJson)
    }
    function openFilters() {
        filterSheet.open()
        if (filterSheet.contentItem)
            filterSheet.contentItem.reset(tab.showComments, tab.showHistory)
    }
    function applyFilters(comments, history) {
        tab.showComments = comments
        tab.showHistory = history
        if (bloc)
            bloc.filterActivities(comments, history)
        if (detailsScreen)
            detailsScreen.hiddenActivityKinds = tabController.hiddenKinds(comments, history)
        filterSheet.close()
    }
    function send() {
        commentField.focus = false
        tabController.sendComment(commentField.text)
    }
    function scrollDown() {
        AnalyticsManager.logEvent("assetsActivitiesScrollDownButton", {})
        scrollAnimation.stop()
        scrollAnimation.to = list.bottomY
        scrollAnimation.start()
    }
    function setPanel(state) {
        panelState = state
        if (state === "collapsed" && commentField.activeFocus)
            commentField.focus = false
        else if (state === "expanded" && !commentField.activeFocus)
            commentField.forceActiveFocus()
    }

    Component.onCompleted: {
        if (detailsScreen)
            detailsScreen.openActivityFilters = openFilters
    }

    ObjectActivityTabController {
        id: tabController
        bloc: tab.bloc
        onCommentSent: commentField.text = ""
    }

    // ---- loading ----
    BusyIndicator {
        objectName: "objectActivityLoading"
        anchors.centerIn: parent
        visible: tab.kind === "ObjectActivityLoading"
        running: visible
        palette.dark: Theme.color(ColorKey.PrimaryColor)
    }

    // ---- the error and the empty timeline: the picture and the message ----
    Flickable {
        id: emptyView
        objectName: tab.kind === "ObjectActivityLoadingError" ? "objectActivityError" : "objectActivityEmpty"
        anchors.fill: parent
        visible: tab.kind === "ObjectActivityLoadingError" || (tab.loaded && tab.rows.length === 0)
        contentHeight: Math.max(height + 1, emptyColumn.implicitHeight)
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -64) tab.refresh()
        Column {
            id: emptyColumn
            width: emptyView.width
            Item { width: 1; height: tab.height * 0.05 }
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                height: tab.height * 0.3
                fillMode: Image.PreserveAspectFit
                sourceSize.height: height
                source: PageElements.assetUrl("assets/svg/empty-state.svg")
            }
            Item { width: 1; height: tab.height * 0.05 }
            Text {
                objectName: "objectActivityMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: tab.kind === "ObjectActivityLoadingError" ? (tab.activityState.message || "")
                                                                : L.text("noActivities", "No activities")
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.PrimaryText)
                font.family: Theme.fontFamily
                font.pixelSize: 16
            }
            Item { width: 1; height: 14; visible: retryButton.visible }
            Button {
                id: retryButton
                objectName: "objectActivityRetry"
                visible: tab.kind === "ObjectActivityLoadingError"
                anchors.horizontalCenter: parent.horizontalCenter
                text: L.text("retry", "Retry")
                onClicked: tab.refresh()
            }
        }
    }

    // ---- the timeline ----
    AppListView {
        id: list
        objectName: "objectActivityList"
        anchors.fill: parent
        visible: tab.loaded && tab.rows.length > 0
        verticalLayoutDirection: ListView.BottomToTop
        model: tab.rows
        bottomMargin: 50
        boundsBehavior: Flickable.DragOverBounds
        // The offset is 0 with the first entry at the bottom and grows as the
        // list is scrolled up.
        readonly property real bottomY: originY + contentHeight + bottomMargin - height
        readonly property real maxExtent: Math.max(0, contentHeight + topMargin + bottomMargin - height)
        readonly property real offset: bottomY - contentY

        // A scroll asks for more; the scroll-down flag also follows the list's
        // own re-measuring as entries are built.
        onContentYChanged: {
            // Worked out here: the offset binding may not have caught up yet.
            const extent = contentHeight + topMargin + bottomMargin - height
            // Asked once the list's layout is done: the list moves while it
            // takes the rows of a new state, and a request made then changes
            // the state again inside that change (its "loading more" was lost).
            if (visible && extent > 0 && originY + contentHeight + bottomMargin - height - contentY >= extent / 2)
                Qt.callLater(tab.fetchMore)
        }
        onOffsetChanged: tab.showScrollDown = visible && offset >= 200
        onDragEnded: if (offset < -64) tab.refresh()

        delegate: Column {
            id: rowItem
            required property var modelData
            required property int index
            width: ListView.view.width
            Rectangle {
                // Above every entry but the topmost.
                visible: rowItem.index < tab.rows.length - 1
                x: 18
                width: parent.width - 36
                height: visible ? 2 : 0
                color: "#E0E0E0"
            }
            ObjectActivityRow {
                width: parent.width
                height: implicitHeight
                row: rowItem.modelData
                bloc: tab.bloc
                controller: tabController
            }
        }
        // The row above the topmost entry.
        footer: Item {
            width: ListView.view ? ListView.view.width : 0
            height: tab.loadingMore ? 52 : 0
            BusyIndicator {
                objectName: "objectActivityLoadingMore"
                anchors.centerIn: parent
                width: 20
                height: 20
                visible: tab.loadingMore
                running: visible
            }
        }

        NumberAnimation {
            id: scrollAnimation
            target: list
            property: "contentY"
            duration: 300
            easing.type: Easing.OutBounce
        }
    }

    // ---- the scroll-down button ----
    RoundButton {
        objectName: "objectActivityScrollDown"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 50
        width: 40
        height: 40
        z: 2
        visible: opacity > 0 && tab.loaded
        opacity: tab.showScrollDown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 100 } }
        background: Rectangle { radius: 20; color: Theme.color(ColorKey.AccentColor) }
        contentItem: Text {
            text: "arrow_downward"
            font.family: "Material Icons"
            font.pixelSize: 22
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: tab.scrollDown()
    }

    // ---- the comment panel ----
    Rectangle {
        id: panel
        objectName: "objectActivityCommentPanel"
        visible: tab.kind === "ObjectActivityLoading" || tab.loaded
        z: 3
        width: parent.width
        height: tab.panelState === "expanded" ? tab.height
              : tab.panelState === "anchored" ? tab.height * 0.4 : 50
        y: tab.height - height
        Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        radius: 15
        color: "white"
        border.color: "#33707070"
        border.width: 0.7

        // Taps and drags on the panel's edge move it.
        // keyboard: dragging the panel's height is the pointer's; every control in it is reached by Tab
        MouseArea {
            anchors.fill: parent
            property real startY: 0
            property real startHeight: 0
            onPressed: mouse => { startY = mapToItem(tab, 0, mouse.y).y; startHeight = panel.height }
            onReleased: mouse => {
                const moved = startY - mapToItem(tab, 0, mouse.y).y
                if (Math.abs(moved) < 8) {
                    if (tab.panelState === "collapsed")
                        tab.setPanel("expanded")
                    return
                }
                const h = (startHeight + moved) / Math.max(1, tab.height)
                tab.setPanel(h > 0.7 ? "expanded" : h > 0.2 ? "anchored" : "collapsed")
            }
        }

        ScrollView {
            anchors.left: parent.left
            anchors.right: expandButton.left
            anchors.top: parent.top
            anchors.bottom: sendButton.top
            anchors.leftMargin: 12
            anchors.topMargin: 4
            TextArea {
                id: commentField
                objectName: "objectActivityCommentField"
                placeholderText: L.text("addComment", "Add comment here ...")
                placeholderTextColor: "grey"
                wrapMode: TextEdit.Wrap
                background: null
                font.family: Theme.fontFamily
                font.pixelSize: 14
                onActiveFocusChanged: {
                    if (activeFocus && tab.panelState !== "expanded")
                        tab.panelState = "expanded"
                    else if (!activeFocus && tab.panelState !== "collapsed")
                        tab.panelState = "collapsed"
                }
            }
        }
        ToolButton {
            id: expandButton
            objectName: "objectActivityExpand"
            // Pressing it must not take the field's focus first.
            focusPolicy: Qt.NoFocus
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.rightMargin: 4
            contentItem: Text {
                text: "open_in_full"
                font.family: "Material Icons"
                font.pixelSize: 20
                color: "#707070"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: tab.setPanel(commentField.activeFocus ? "collapsed" : "expanded")
        }
        RoundButton {
            id: sendButton
            objectName: "objectActivitySend"
            focusPolicy: Qt.NoFocus
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            width: 40
            height: 40
            visible: tab.panelState !== "collapsed"
            background: Rectangle { radius: 20; color: Theme.color(ColorKey.AccentColor) }
            contentItem: Text {
                text: "send"
                font.family: "Material Icons"
                font.pixelSize: 20
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: tab.send()
        }
    }

    // ---- the filter sheet, over the whole object page ----
    SlidingSheet {
        id: filterSheet
        objectName: "activityFilterSheet"
        parent: tab.detailsScreen ? tab.detailsScreen : tab
        snaps: [0.4, 1.0]
        initialSnap: 0.4
        freeDrag: true
        duration: 300
        dimOpacity: 0.54
        cornerRadius: 16
        maxWidth: 640
        header: Item {
            height: 40
            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 8
                radius: 4
                color: "black"
            }
        }
        content: ActivityFiltersMenu {
            onDone: (comments, history) => tab.applyFilters(comments, history)
        }
    }
}
