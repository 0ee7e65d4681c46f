import QtQuick
import QtQuick.Controls
import Orvane

// The timesheets as a list: a one-week strip (swipe for another week, Today,
// the month title opens a date picker), the selected day's logged time
// against the required time, and its worklogs and plans as cards.
Item {
    id: view
    objectName: "tempoListView"
    property TempoTimesheetsScreensBloc hostBloc: null
    readonly property TimesheetWeekLoader loader: weekLoader
    property bool started: false

    TimesheetWeekLoader { id: weekLoader }

    // The first load names the user by the key the host fetches.
    function startWhenReady() {
        if (started || !hostBloc || !hostBloc.keyReady)
            return
        started = true
        weekLoader.start()
    }
    onHostBlocChanged: startWhenReady()
    Connections {
        target: view.hostBloc
        function onKeyReadyChanged() { view.startWhenReady() }
    }
    Component.onCompleted: AnalyticsManager.logEvent("tempoListMode")

    function openForm(url, props, reload) {
        const task = AppNavigator.pushPage(TempoHomePages.screen(url), props)
        if (reload)
            task.then(() => weekLoader.reloadWeek())
    }

    TempoUnavailableView {
        anchors.fill: parent
        visible: weekLoader.error
        onReload: weekLoader.getData()
    }

    BusyIndicator {
        objectName: "tempoListFirstLoading"
        anchors.centerIn: parent
        visible: !weekLoader.error && (weekLoader.firstLoading || !view.started)
        running: visible
    }

    Column {
        id: main
        visible: !weekLoader.error && !weekLoader.firstLoading && view.started
        anchors.fill: parent
        anchors.margins: 12
        spacing: 0

        // ---- the week strip ----
        Item {
            width: parent.width
            height: 36
            Text {
                TabStop.onActivated: weekLoader.today()
                objectName: "tempoToday"
                anchors.verticalCenter: parent.verticalCenter
                text: L.text("today", "Today")
                font.bold: true
                color: Theme.color(ColorKey.AccentColor)
                MouseArea { anchors.fill: parent; onClicked: weekLoader.today() }
            }
            Text {
                textFormat: Text.PlainText
                TabStop.onActivated: {
                    const now = AppClock.now()
                    datePicker.initialYear = now.getFullYear()
                    datePicker.initialMonth = now.getMonth() + 1
                    datePicker.initialDay = now.getDate()
                    datePicker.open()
                }
                objectName: "tempoMonthTitle"
                anchors.centerIn: parent
                text: weekLoader.monthTitle
                font.pixelSize: 16
                font.bold: true
                color: Theme.color(ColorKey.PrimaryText)
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        const now = AppClock.now()
                        datePicker.initialYear = now.getFullYear()
                        datePicker.initialMonth = now.getMonth() + 1
                        datePicker.initialDay = now.getDate()
                        datePicker.open()
                    }
                }
            }
            Rectangle {
                objectName: "tempoViewToggle"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 60; height: 25; radius: 5
                border.color: Theme.color(ColorKey.AccentColor)
                Rectangle {
                    width: 30; height: 25; radius: 5
                    color: Theme.color(ColorKey.AccentColor)
                    Text { anchors.centerIn: parent; text: "☰"; color: "white"; font.pixelSize: 13 }
                }
                Item {
                    TabStop.onActivated: if (view.hostBloc) view.hostBloc.showBoardView()
                    objectName: "tempoBoardToggle"
                    x: 30; width: 30; height: 25
                    Text { anchors.centerIn: parent; text: "▦"; color: Theme.color(ColorKey.LightGrayText); font.pixelSize: 13 }
                    MouseArea { anchors.fill: parent; onClicked: if (view.hostBloc) view.hostBloc.showBoardView() }
                }
            }
        }
        Item {
            id: strip
            objectName: "tempoWeekStrip"
            width: parent.width
            height: 64
            clip: true
            Row {
                id: stripRow
                width: parent.width
                Repeater {
                    model: weekLoader.stripDays
                    delegate: Item {
                        TabStop.onActivated: weekLoader.selectDay(modelData.key)
                        required property var modelData
                        objectName: "tempoStripDay_" + modelData.key
                        width: strip.width / 7
                        height: strip.height
                        Column {
                            anchors.centerIn: parent
                            spacing: 4
                            Text {
                                textFormat: Text.PlainText
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: modelData.weekday
                                font.pixelSize: modelData.labelSelected ? 14 : 12
                                color: modelData.labelSelected ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.LightGrayText)
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: modelData.number
                                font.pixelSize: modelData.selected ? 20 : 18
                                font.bold: modelData.selected
                                color: modelData.selected ? Theme.color(ColorKey.AccentColor)
                                     : modelData.today ? "black" : Theme.color(ColorKey.LightGrayText)
                            }
                        }
                        MouseArea { anchors.fill: parent; onClicked: weekLoader.selectDay(modelData.key) }
                    }
                }
            }
            // A horizontal swipe turns the week.
            DragHandler {
                id: dragArea
                target: null
                xAxis.enabled: true
                yAxis.enabled: false
                onActiveChanged: {
                    if (active)
                        return
                    const dx = centroid.position.x - centroid.pressPosition.x
                    if (Math.abs(dx) > strip.width / 6)
                        weekLoader.swipeWeek(dx < 0 ? 1 : -1)
                }
            }
        }

        // ---- the day's progress ----
        ProgressBar {
            id: bar
            objectName: "tempoDayProgress"
            width: parent.width
            value: weekLoader.progress
            background: Rectangle { implicitHeight: 6; radius: 50; color: Theme.color(ColorKey.ShadowGrey) }
            contentItem: Item {
                implicitHeight: 6
                Rectangle {
                    width: bar.visualPosition * parent.width
                    height: parent.height
                    radius: 50
                    color: Theme.color(ColorKey.AccentColor)
                }
            }
        }
        Item { width: 1; height: 10 }
        Text {
            objectName: "tempoDayProgressText"
            // rich text: our own emphasis of the logged and required hours
            textFormat: Text.StyledText
            font.pixelSize: 12
            text: "<b>" + weekLoader.progressLogged + " </b><font color='" + Theme.color(ColorKey.LightGrayText) + "'>/ " + weekLoader.progressRequired + "</font>"
        }
        Item { width: 1; height: 10 }

        // ---- the day's cards ----
        Item {
            width: parent.width
            height: main.height - y

            Column {
                objectName: "tempoReloading"
                visible: weekLoader.reloading
                width: parent.width
                spacing: 10
                Repeater {
                    model: 4
                    Rectangle { width: parent.width; height: 100; radius: 5; color: Theme.color(ColorKey.ShadowGrey); opacity: 0.5 }
                }
            }

            Flickable {
                objectName: "tempoEmptyDay"
                visible: !weekLoader.reloading && weekLoader.shownCards.length === 0
                anchors.fill: parent
                contentHeight: height + 1
                onDragEnded: if (contentY < -60) weekLoader.reloadWeek()
                Column {
                    width: parent.width
                    spacing: 10
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 230; height: 230
                        source: PageElements.assetUrl("assets/Icons/tempo_empty_state.svg")
                        sourceSize: Qt.size(230, 230)
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: L.text("noTimeLogsFoundTitle", "No Time Logs Found")
                        font.bold: true; font.pixelSize: 18
                        color: Theme.color(ColorKey.GrayText)
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: L.text("noTimeLogsFoundSubtitle", "Log your first time entry to get started")
                        color: Theme.color(ColorKey.LightGrayText)
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        Text {
                            TabStop.onActivated: view.openForm("log_time/view/LogTempoTimeScreen.qml", {}, false)
                            objectName: "tempoEmptyLogTime"
                            text: L.text("logTime", "Log Time")
                            color: Theme.color(ColorKey.AccentColor)
                            MouseArea { anchors.fill: parent; onClicked: view.openForm("log_time/view/LogTempoTimeScreen.qml", {}, false) }
                        }
                        Text { text: " " + L.text("or", "or") + " "; color: Theme.color(ColorKey.GrayText) }
                        Text {
                            TabStop.onActivated: view.openForm("plan_time/view/PlanTempoTimeScreen.qml", {}, false)
                            objectName: "tempoEmptyPlanTime"
                            text: L.text("planTime", "Plan Time")
                            color: Theme.color(ColorKey.AccentColor)
                            MouseArea { anchors.fill: parent; onClicked: view.openForm("plan_time/view/PlanTempoTimeScreen.qml", {}, false) }
                        }
                    }
                }
            }

            AppListView {
                id: cards
                objectName: "tempoDayCards"
                visible: !weekLoader.reloading && weekLoader.shownCards.length > 0
                anchors.fill: parent
                spacing: 10
                clip: true
                model: weekLoader.shownCards
                onDragEnded: if (contentY < -60) weekLoader.reloadWeek()
                delegate: WorklogPlanCard {
                    required property var modelData
                    required property int index
                    objectName: "tempoCard_" + index
                    width: cards.width
                    entry: modelData
                    sway: index === 0 && modelData.kind === "worklog" && hint.running ? 100 * Math.sin(2 * Math.PI * hint.t) : 0
                    onEditRequested: {
                        if (modelData.kind === "worklog")
                            view.openForm("log_time/view/LogTempoTimeScreen.qml", { workLog: modelData.item }, true)
                        else
                            view.openForm("plan_time/view/PlanTempoTimeScreen.qml", { allocation: modelData.item }, true)
                    }
                    onDeleteRequested: weekLoader.deleteEntry(modelData.kind, String(modelData.id))
                    onTapped: {
                        if (modelData.kind === "plan")
                            view.openForm("log_time/view/LogTempoTimeScreen.qml",
                                          modelData.planType === "ISSUE" ? { planAllocation: modelData.item } : {}, false)
                    }
                }
            }
        }
    }

    // The one-time sway of the first worklog card.
    QtObject {
        id: hint
        property real t: 0
        property bool running: anim.running
        property bool played: false
    }
    NumberAnimation {
        id: anim
        target: hint
        property: "t"
        from: 0; to: 1
        duration: 2000
    }
    readonly property bool hintWanted: started && !weekLoader.error && !weekLoader.firstLoading && !weekLoader.reloading
                                       && weekLoader.showOnboardingTips && weekLoader.shownWorklogCount > 0
    onHintWantedChanged: {
        if (hintWanted && !hint.played) {
            hint.played = true
            anim.start()
            weekLoader.setShowOnboardingTips()
        }
    }

    DatePickerPopup {
        id: datePicker
        parent: Overlay.overlay
        firstDate: new Date(2000, 0, 1)
        lastDate: new Date(2101, 0, 1)
        onPicked: (year, month, day) => weekLoader.pickDate(
                      year + "-" + String(month).padStart(2, "0") + "-" + String(day).padStart(2, "0"))
    }
}
