import QtQuick
import QtQuick.Controls
import Orvane

// The timesheets as a board: the week's days side by side, each with its
// logged and required time and its worklog and plan cards. A card held for
// half a second can be dragged onto another day; Today, the arrows and the
// date picker change the week; the toggle switches back to the list.
Item {
    id: view
    objectName: "tempoBoardView"
    property TempoTimesheetsScreensBloc hostBloc: null
    readonly property TimesheetBoard board: weekBoard
    property bool started: false
    readonly property bool wide: Window.window ? Math.min(Window.window.width, Window.window.height) > 600 : false
    readonly property real columnWidth: (Window.window ? Window.window.width : width) * (wide ? 0.3 : 0.7)
    readonly property color holidayColor: Qt.rgba(236 / 255, 227 / 255, 232 / 255, 1)
    readonly property color selectedChip: Theme.color(ColorKey.SelectedChip)
    readonly property color unselectedChip: Theme.color(ColorKey.UnselectedChip)
    readonly property color hoverTint: Qt.rgba(selectedChip.r, selectedChip.g, selectedChip.b, 0.26)
    readonly property color otherTint: Qt.rgba(unselectedChip.r, unselectedChip.g, unselectedChip.b, 0.26)
    // The card whose actions sheet is open.
    property var sheetEntry: ({})

    TimesheetBoard { id: weekBoard }

    // The first load names the user by the key the host fetches.
    function startWhenReady() {
        if (started || !hostBloc || !hostBloc.keyReady)
            return
        started = true
        weekBoard.start()
    }
    onHostBlocChanged: startWhenReady()
    Connections {
        target: view.hostBloc
        function onKeyReadyChanged() { view.startWhenReady() }
    }
    Component.onCompleted: AnalyticsManager.logEvent("tempoBoardMode")

    function openPage(url, props, reload) {
        const task = AppNavigator.pushPage(TempoHomePages.screen(url), props)
        if (reload)
            task.then(() => weekBoard.reloadWeek())
    }
    function editCard(entry) {
        if (entry.kind === "worklog")
            openPage("log_time/view/LogTempoTimeScreen.qml", { workLog: entry.item }, true)
        else {
            actions.close()
            openPage("plan_time/view/PlanTempoTimeScreen.qml", { allocation: entry.item }, true)
        }
    }
    function tapCard(entry) {
        if (entry.kind === "worklog")
            editCard(entry)
        else
            openPage("log_time/view/LogTempoTimeScreen.qml", entry.planType === "ISSUE" ? { planAllocation: entry.item } : {}, false)
    }
    readonly property url moveUrl: TempoHomePages.screen("move_worklog/TempoMoveWorklogScreen.qml")
    function moveCard(entry) {
        actions.close()
        const issue = entry.item.issue || {}
        openPage("move_worklog/TempoMoveWorklogScreen.qml",
                 { worklogId: String(entry.id), languageCode: weekBoard.displayLocale, sourceIssueKey: issue.key || "" }, true)
    }

    // ---- header ----
    Item {
        id: header
        width: parent.width
        height: 50
        Text {
            TabStop.onActivated: weekBoard.today()
            objectName: "tempoBoardToday"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("today", "Today")
            font.bold: true
            font.pixelSize: view.wide ? 18 : 14
            color: Theme.color(ColorKey.AccentColor)
            MouseArea { anchors.fill: parent; onClicked: weekBoard.today() }
        }
        Row {
            objectName: "tempoBoardWeek"
            anchors.centerIn: parent
            spacing: 6
            Text {
                TabStop.onActivated: weekBoard.previousWeek()
                objectName: "tempoBoardPrevious"
                anchors.verticalCenter: parent.verticalCenter
                text: "‹"
                font.pixelSize: 26
                color: Theme.color(ColorKey.GrayText)
                MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: weekBoard.previousWeek() }
            }
            Item {
                TabStop.onActivated: {
                    const now = AppClock.now()
                    datePicker.initialYear = now.getFullYear()
                    datePicker.initialMonth = now.getMonth() + 1
                    datePicker.initialDay = now.getDate()
                    datePicker.open()
                }
                anchors.verticalCenter: parent.verticalCenter
                width: weekTexts.width
                height: weekTexts.height
                Column {
                    id: weekTexts
                    Text {
                        textFormat: Text.PlainText
                        objectName: "tempoBoardRange"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: weekBoard.rangeText
                        font.pixelSize: 14
                        font.weight: Font.Light
                        color: Theme.color(ColorKey.LightGrayText)
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "tempoBoardTotals"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: weekBoard.totalsText
                        font.pixelSize: 14
                        font.weight: Font.Light
                        color: Theme.color(ColorKey.LightGrayText)
                    }
                }
                MouseArea {
                    objectName: "tempoBoardPickDate"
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
            Text {
                TabStop.onActivated: weekBoard.nextWeek()
                objectName: "tempoBoardNext"
                anchors.verticalCenter: parent.verticalCenter
                text: "›"
                font.pixelSize: 26
                color: Theme.color(ColorKey.GrayText)
                MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: weekBoard.nextWeek() }
            }
        }
        Rectangle {
            objectName: "tempoViewToggle"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 60; height: 25; radius: 5
            border.color: Theme.color(ColorKey.AccentColor)
            Item {
                TabStop.onActivated: if (view.hostBloc) view.hostBloc.showListView()
                objectName: "tempoListToggle"
                width: 30; height: 25
                Text { anchors.centerIn: parent; text: "☰"; color: Theme.color(ColorKey.AccentColor); font.pixelSize: 13 }
                MouseArea { anchors.fill: parent; onClicked: if (view.hostBloc) view.hostBloc.showListView() }
            }
            Rectangle {
                x: 30; width: 30; height: 25; radius: 5
                color: Theme.color(ColorKey.AccentColor)
                Text { anchors.centerIn: parent; text: "▦"; color: "white"; font.pixelSize: 13 }
            }
        }
    }

    // ---- body ----
    TempoUnavailableView {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: weekBoard.error
        onReload: weekBoard.getData()
    }

    Flickable {
        objectName: "tempoBoardShimmer"
        visible: !weekBoard.error && (weekBoard.loading || !view.started)
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: shimmerRow.width
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Row {
            id: shimmerRow
            spacing: 1
            Repeater {
                model: 7
                Rectangle {
                    width: (Window.window ? Window.window.width : view.width) * 0.7
                    height: view.height - header.height
                    color: Theme.color(ColorKey.ShadowGrey)
                    SequentialAnimation on opacity {
                        loops: Animation.Infinite
                        running: parent.visible
                        NumberAnimation { from: 0.35; to: 0.8; duration: 700 }
                        NumberAnimation { from: 0.8; to: 0.35; duration: 700 }
                    }
                }
            }
        }
    }

    Flickable {
        id: boardFlick
        objectName: "tempoBoard"
        visible: !weekBoard.error && !weekBoard.loading && view.started
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        anchors.bottomMargin: 10
        contentWidth: columnsRow.width
        contentHeight: height + 1
        flickableDirection: Flickable.HorizontalAndVerticalFlick
        interactive: !weekBoard.dragging
        clip: true
        onDragEnded: if (contentY < -60) weekBoard.getData()

        Row {
            id: columnsRow
            y: 5
            spacing: 10
            Repeater {
                model: weekBoard.columns
                delegate: Rectangle {
                    id: column
                    required property var modelData
                    required property int index
                    objectName: "tempoBoardColumn_" + index
                    width: view.columnWidth
                    height: boardFlick.height - 5
                    radius: 5
                    color: modelData.holiday ? view.holidayColor : "white"
                    border.color: Theme.color(ColorKey.ShadowGrey)
                    readonly property color labelColor: modelData.holiday ? Theme.color(ColorKey.RedColor) : Theme.color(ColorKey.GrayText)

                    Item {
                        id: head
                        x: 4; y: 4
                        width: parent.width - 8
                        height: 24
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                textFormat: Text.PlainText
                                text: (column.modelData.day || "") + " "
                                font.bold: true; font.pixelSize: 14
                                color: column.labelColor
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: column.modelData.date || ""
                                font.pixelSize: 13
                                color: column.modelData.holiday ? Theme.color(ColorKey.RedColor) : Theme.color(ColorKey.LightGrayText)
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "tempoBoardDayTime_" + column.index
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: column.modelData.timeText
                            font.bold: true; font.pixelSize: 14
                            color: column.labelColor
                        }
                    }
                    ProgressBar {
                        id: dayBar
                        objectName: "tempoBoardDayProgress_" + column.index
                        anchors.top: head.bottom
                        anchors.topMargin: 10
                        x: 4
                        width: parent.width - 8
                        value: column.modelData.progress
                        background: Rectangle { implicitHeight: 6; radius: 5; color: Theme.color(ColorKey.SelectedChip) }
                        contentItem: Item {
                            implicitHeight: 6
                            Rectangle {
                                width: dayBar.visualPosition * parent.width
                                height: parent.height
                                radius: 5
                                color: Theme.color(ColorKey.AccentColor)
                            }
                        }
                    }

                    DropArea {
                        id: dropArea
                        objectName: "tempoBoardDrop_" + column.index
                        anchors.top: dayBar.bottom
                        anchors.topMargin: 10
                        anchors.bottom: parent.bottom
                        width: parent.width
                        keys: ["tempoCard"]
                        onEntered: weekBoard.setHoveredColumn(column.index)
                        // Off every column (over the header, say) no column is lit: a release there drops nothing.
                        onExited: if (weekBoard.hoveredColumn === column.index) weekBoard.setHoveredColumn(-1)
                        onDropped: drop => {
                            const card = drop.source ? drop.source.card : null
                            if (!card) {
                                drop.accepted = false
                                return
                            }
                            drop.acceptProposedAction()
                            drop.accept(Qt.MoveAction)
                            weekBoard.drop(card.dayKey, card.kind, String(card.id), column.index)
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 5
                            color: column.modelData.holiday ? view.holidayColor
                                 : !weekBoard.dragging ? "white"
                                 : weekBoard.hoveredColumn === column.index ? view.hoverTint : view.otherTint
                        }
                        Flickable {
                            anchors.fill: parent
                            anchors.margins: 6
                            contentHeight: cards.implicitHeight
                            interactive: !weekBoard.dragging
                            clip: true
                            Column {
                                id: cards
                                width: parent.width
                                spacing: 10
                                BoardSectionLabel {
                                    visible: column.modelData.worklogs.length > 0
                                    width: parent.width
                                    text: L.text("worklogs", "Worklogs")
                                }
                                Repeater {
                                    model: column.modelData.worklogs
                                    delegate: TempoTimeSheetCard {
                                        required property var modelData
                                        objectName: "tempoBoardCard_" + modelData.id
                                        width: cards.width
                                        entry: modelData
                                        isCloud: weekBoard.isCloud
                                        wide: view.wide
                                        proxy: dragProxy
                                        onTapped: view.tapCard(modelData)
                                        onMoreRequested: view.openActions(modelData)
                                        onDragStarted: weekBoard.dragStarted()
                                        onDragCancelled: weekBoard.dragCancelled()
                                        onDragMoved: (x, y) => view.scrollWhileDragging(x)
                                    }
                                }
                                BoardSectionLabel {
                                    visible: column.modelData.plans.length > 0
                                    width: parent.width
                                    text: L.text("plans", "Plans")
                                    accent: true
                                    wide: view.wide
                                }
                                Repeater {
                                    model: column.modelData.plans
                                    delegate: TempoTimeSheetCard {
                                        required property var modelData
                                        objectName: "tempoBoardPlan_" + modelData.id
                                        width: cards.width
                                        entry: modelData
                                        isCloud: weekBoard.isCloud
                                        wide: view.wide
                                        proxy: dragProxy
                                        onTapped: view.tapCard(modelData)
                                        onMoreRequested: view.openActions(modelData)
                                        onDragStarted: weekBoard.dragStarted()
                                        onDragCancelled: weekBoard.dragCancelled()
                                        onDragMoved: (x, y) => view.scrollWhileDragging(x)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // Near either edge of the board the columns scroll while a card is dragged.
    function scrollWhileDragging(x) {
        const left = boardFlick.mapToItem(view, 0, 0).x
        boardFlick.contentX = weekBoard.autoScrollStep(x, left, boardFlick.width, boardFlick.contentX,
                                                       boardFlick.contentWidth - boardFlick.width)
    }

    // The picture that follows the pointer while a card is dragged.
    Item {
        id: dragProxy
        objectName: "tempoBoardDragProxy"
        property var card: ({})
        visible: false
        z: 100
        width: view.wide ? 300 : 200
        height: view.wide ? 110 : 95
        Drag.dragType: Drag.Internal
        Drag.keys: ["tempoCard"]
        Drag.supportedActions: Qt.MoveAction
        Drag.proposedAction: Qt.MoveAction
        WorklogPlanBoardCard {
            anchors.fill: parent
            dragImage: true
            entry: dragProxy.card
            isCloud: weekBoard.isCloud
            wide: view.wide
        }
    }

    // ---- a card's actions ----
    function openActions(entry) {
        sheetEntry = entry
        actions.open()
    }
    SlidingSheet {
        id: actions
        objectName: "tempoBoardActions"
        parent: Overlay.overlay
        snaps: [0.6, 1.0]
        content: Component {
            Column {
                x: 12
                width: parent ? parent.width - 24 : 300
                spacing: 10
                Item { width: 1; height: 30 }
                BoardActionRow {
                    objectName: view.sheetEntry.kind === "plan" ? "tempoBoardActionEdit" : "tempoBoardActionMove"
                    visible: !weekBoard.isCloud
                    glyph: view.sheetEntry.kind === "plan" ? "✎" : "✥"
                    text: view.sheetEntry.kind === "plan" ? L.text("edit", "Edit") : L.text("move", "Move")
                    onActivated: view.sheetEntry.kind === "plan" ? view.editCard(view.sheetEntry) : view.moveCard(view.sheetEntry)
                }
                BoardActionRow {
                    objectName: "tempoBoardActionDelete"
                    glyph: "🗑"
                    text: L.text("delete", "Delete")
                    onActivated: {
                        const entry = view.sheetEntry
                        actions.close()
                        weekBoard.deleteEntry(entry.kind, String(entry.id))
                    }
                }
            }
        }
    }

    DatePickerPopup {
        id: datePicker
        parent: Overlay.overlay
        firstDate: new Date(2000, 0, 1)
        lastDate: new Date(2101, 0, 1)
        onPicked: (year, month, day) => weekBoard.pickDate(
                      year + "-" + String(month).padStart(2, "0") + "-" + String(day).padStart(2, "0"))
    }
}
