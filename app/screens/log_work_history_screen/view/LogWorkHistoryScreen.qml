import QtQuick
import QtQuick.Controls
import Orvane

// An issue's Jira worklogs, one section per start day, from the app-wide
// LogWorkHistoryBloc. The plus button logs new work; each row's menu edits
// or deletes its worklog; the list reloads after each of those closes. The
// first visit shows a tip on the plus button, once per installation.
//
// Open it with AppNavigator.pushPage:
//   qrc:/Orvane/screens/log_work_history_screen/view/LogWorkHistoryScreen.qml { issueKey, fromBoard }
// It closes with {"result": fromBoard}.
Rectangle {
    id: page
    objectName: "logWorkHistoryScreen"

    property string issueKey
    property bool fromBoard: false

    readonly property var bloc: BlocRegistry.logWorkHistoryBloc
    readonly property var blocState: bloc.state
    readonly property var groups: blocState.kind === "loaded" ? blocState.groups : []

    implicitWidth: 640
    implicitHeight: 660
    color: "white"

    function reload() { bloc.initialize(issueKey) }
    function close() { AppNavigator.popRoute(page, { result: page.fromBoard }) }

    function logWork() {
        CommonFunctions.openScreen("qrc:/Orvane/screens/log_work_screen/view/LogWorkScreen.qml",
                                   { issueKey: page.issueKey }).then(() => page.reload())
    }

    Connections {
        target: page.bloc
        function onStateChanged() {
            const state = page.bloc.state
            if (state.kind === "loaded" && state.showOnboardingTips && !spotlight.visible) {
                spotlight.visible = true
                page.bloc.onboardingTipShown()
            }
        }
    }

    Component.onCompleted: {
        AnalyticsManager.logEvent("workLogHistory")
        reload()
    }
    Component.onDestruction: bloc.leave(issueKey)

    // The list ends above the plus button's strip, so the button never covers
    // the last row (its menu button and the focus ring around it).
    AppScaffold {
        id: scaffold
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: fab.top
        anchors.bottomMargin: 8
        appBar: WorkLogBar {
            width: scaffold.width
            title: L.text("workLogHistory", "Work Log History")
            onBack: () => page.close()
        }
        refreshAction: () => page.reload()

        Column {
            id: shimmer
            objectName: "worklogHistoryLoading"
            visible: page.blocState.kind === "initial"
            width: scaffold.width - 36
            topPadding: 16
            spacing: 12
            Repeater {
                model: 10
                WorkLogShimmer { width: shimmer.width; height: 48 }
            }
        }

        Column {
            id: groupsColumn
            objectName: "worklogGroups"
            visible: page.groups.length > 0
            width: scaffold.width - 36
            topPadding: 8
            spacing: 12
            Repeater {
                model: page.groups
                LogWorkHistoryCollection {
                    required property var modelData
                    width: parent.width
                    group: modelData
                    issueKey: page.issueKey
                    onReloadRequested: page.reload()
                }
            }
        }

        // The worklogs of the reply that could not be read, named under the list.
        UnreadableItemsLine {
            objectName: "worklogHistoryUnreadable"
            // under the groups, or under the empty picture when none is shown
            y: groupsColumn.visible ? groupsColumn.height + 8 : 400
            width: scaffold.width - 36
            names: page.blocState.kind === "loaded" && page.blocState.unreadable ? page.blocState.unreadable : []
            oneKey: "oneWorklogNotShown"
            oneFallback: "1 worklog could not be shown: %1"
            manyKey: "worklogsNotShown"
            manyFallback: "%1 worklogs could not be shown: %2"
        }

        NoResults {
            objectName: "worklogHistoryEmpty"
            visible: page.blocState.kind === "loaded" && page.groups.length === 0
            width: parent.width
            height: 400
            interactive: false
            message: L.text("noWorkLoggedYet", "No work has been logged on this issue yet.")
        }

        FailureState {
            objectName: "worklogHistoryFailure"
            namePrefix: "worklogHistoryFailure"
            visible: page.blocState.kind === "error"
            width: parent.width
            height: 400
            title: L.text("workLogsNotLoaded", "The work logs could not be loaded.")
            message: visible ? (page.blocState.message || "") : ""
            onRetry: page.reload()
        }
    }

    Rectangle {
        TabStop.onActivated: page.logWork()
        id: fab
        objectName: "logWorkFab"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 44
        height: 44
        radius: 22
        color: Theme.color(ColorKey.AccentColor)
        Text {
            anchors.centerIn: parent
            text: "+"
            color: "white"
            font.pixelSize: 26
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: page.logWork()
        }
    }

    // The one-time tip: everything dimmed but the plus button.
    Item {
        TabStop.onActivated: spotlight.visible = false
        id: spotlight
        objectName: "worklogSpotlight"
        anchors.fill: parent
        visible: false
        z: 5
        // While it shows, the tip holds the keys (Tab does not walk the page
        // under it); Enter, Space and Escape put it away.
        readonly property bool keyboardLayer: true
        // Put away, it hands the keys back to the page, where Escape leaves it.
        onVisibleChanged: {
            if (visible)
                forceActiveFocus()
            else if (activeFocus)
                page.forceActiveFocus()
        }
        Keys.onEscapePressed: event => {
            event.accepted = spotlight.visible
            spotlight.visible = false
        }
        // The button and the tip share the page, so its position is the button's own.
        readonly property point centre: Qt.point(fab.x + fab.width / 2, fab.y + fab.height / 2)

        Canvas {
            id: dim
            anchors.fill: parent
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = "rgba(0,0,0,0.7)"
                ctx.fillRect(0, 0, width, height)
                ctx.globalCompositeOperation = "destination-out"
                ctx.beginPath()
                ctx.arc(spotlight.centre.x, spotlight.centre.y, 34, 0, 2 * Math.PI)
                ctx.fill()
            }
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onVisibleChanged: requestPaint()
            Connections {
                target: spotlight
                function onCentreChanged() { dim.requestPaint() }
            }
        }
        Text {
            objectName: "worklogSpotlightTip"
            anchors.right: parent.right
            anchors.rightMargin: 20
            y: spotlight.centre.y - 34 - height - 16
            width: Math.min(300, parent.width - 40)
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            text: L.text("worklogOnboardingFloatingButtonTip", "Tap here to log your work")
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: 500
        }
        MouseArea {
            anchors.fill: parent
            onClicked: spotlight.visible = false
        }
    }
}
