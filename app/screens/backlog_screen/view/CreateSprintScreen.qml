import QtQuick
import QtQuick.Controls
import Orvane

// The sprint form: create a sprint on the board, or edit or start one. The
// name, goal, duration and the start and end date-times, picked with a
// calendar and then a time picker, shown exactly as they are sent.
Item {
    id: page
    objectName: "createSprintScreen"

    property string mode: "create"
    property string boardId: ""
    property string sprintId: ""
    property string name: ""
    property string goal: ""
    property string startDate: ""
    property string endDate: ""

    implicitWidth: 640
    implicitHeight: column.implicitHeight + 16
    width: parent ? parent.width : 640
    height: implicitHeight

    CreateSprintFormController {
        id: form
        mode: page.mode
        boardId: page.boardId
        sprintId: page.sprintId
        name: page.name
        goal: page.goal
        startText: page.startDate
        endText: page.endDate
        onFinished: (result) => AppNavigator.popRoute(page, result)
    }

    // The navigator asks this before any way out (the back arrow, Escape):
    // the sprint as the form was opened with is what "unchanged" means.
    function holdsChanges() { return snapshot.differs() }
    InputSnapshot { id: snapshot; target: form; properties: ["name", "goal", "startText", "endText", "durationChoice"] }
    Component.onCompleted: Qt.callLater(snapshot.take)

    // The day picked last, while its time is asked.
    property var pendingDay: null
    property bool pickingStart: true

    function closeFocus() { page.forceActiveFocus() }
    function openStart() {
        closeFocus()
        const p = form.startPicker()
        page.pickingStart = true
        datePicker.firstDate = new Date(p.firstYear, p.firstMonth - 1, p.firstDay)
        datePicker.lastDate = new Date(p.lastYear, p.lastMonth - 1, p.lastDay)
        datePicker.initialYear = p.initialYear
        datePicker.initialMonth = p.initialMonth
        datePicker.initialDay = p.initialDay
        timePicker.initialHour = p.hour
        timePicker.initialMinute = p.minute
        datePicker.open()
    }
    function openEnd() {
        const p = form.endPicker()
        page.pickingStart = false
        datePicker.firstDate = new Date(p.firstYear, p.firstMonth - 1, p.firstDay)
        datePicker.lastDate = new Date(p.lastYear, p.lastMonth - 1, p.lastDay)
        datePicker.initialYear = p.initialYear
        datePicker.initialMonth = p.initialMonth
        datePicker.initialDay = p.initialDay
        timePicker.initialHour = p.hour
        timePicker.initialMinute = p.minute
        datePicker.open()
    }
    function dayTimePicked(timePicked, hour, minute) {
        const d = page.pendingDay
        page.pendingDay = null
        if (!d)
            return
        if (page.pickingStart) {
            form.pickStart(d.year, d.month, d.day, timePicked, hour, minute)
        } else {
            closeFocus()
            form.pickEnd(d.year, d.month, d.day, timePicked, hour, minute)
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: 0

        Item {
            objectName: "sprintFormAppBar"
            width: parent.width
            height: 56
            ToolButton {
                objectName: "sprintFormBack"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                contentItem: SvgPicture { svg: BoardCardLook.arrowBack; tint: Theme.color(ColorKey.PrimaryText) }
                onClicked: AppNavigator.requestClose(page)
            }
            Text {
                textFormat: Text.PlainText
                objectName: "sprintFormTitle"
                anchors.left: parent.left
                anchors.leftMargin: 52
                anchors.verticalCenter: parent.verticalCenter
                text: form.mode.length >= 0 ? form.title() : ""
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Theme.color(ColorKey.PrimaryText)
            }
            Button {
                objectName: "sprintFormSave"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                enabled: !form.busy
                text: form.mode.length >= 0 ? form.actionText() : ""
                contentItem: ControlText {}
                onClicked: form.save()
            }
        }

        Column {
            x: 16
            width: parent.width - 32
            SingleSprintRow {
                width: parent.width
                label: L.text("sprintName", "Sprint Name")
                required: true
                TextField {
                    objectName: "sprintNameField"
                    anchors.fill: parent
                    anchors.margins: 8
                    background: null
                    text: form.name
                    placeholderText: L.text("writeSprintNameHere", "Write sprint name here")
                    onTextEdited: form.name = text
                }
            }
            SingleSprintRow {
                width: parent.width
                label: L.text("goal", "Goal")
                TextField {
                    objectName: "sprintGoalField"
                    anchors.fill: parent
                    anchors.margins: 8
                    background: null
                    verticalAlignment: TextInput.AlignVCenter
                    text: form.goal
                    placeholderText: L.text("writeSprintGoalHere", "Write sprint goal here")
                    onTextEdited: form.goal = text
                }
            }
            SingleSprintRow {
                width: parent.width
                label: L.text("duration", "Duration")
                ComboBox {
                    id: duration
                    objectName: "sprintDuration"
                    anchors.fill: parent
                    anchors.margins: 4
                    flat: true
                    model: form.durationItems
                    currentIndex: Math.max(0, form.durationItems.indexOf(form.durationChoice))
                    onActivated: (index) => { page.closeFocus(); form.chooseDuration(index) }
                    delegate: MenuItem {
                        required property var modelData
                        required property int index
                        width: ListView.view ? ListView.view.width : implicitWidth
                        text: modelData
                        highlighted: duration.highlightedIndex === index
                        contentItem: ControlText { alignment: Qt.AlignLeft }
                    }
                }
            }
            SingleSprintRow {
                width: parent.width
                label: L.text("startDate", "Start Date")
                required: form.mode === "start"
                Item {
                    TabStop.onActivated: page.openStart()
                    objectName: "sprintStartRow"
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    Text {
                        textFormat: Text.PlainText
                        objectName: "sprintStartText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: form.startText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                    CalendarIcon { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
                    TapHandler { onTapped: page.openStart() }
                }
            }
            SingleSprintRow {
                width: parent.width
                label: L.text("endDate", "End Date")
                required: form.mode === "start"
                fieldOpacity: form.fixedDuration ? 0.5 : 1
                Item {
                    TabStop.onActivated: page.openEnd()
                    TabStop.enabled: !form.fixedDuration
                    objectName: "sprintEndRow"
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    Text {
                        textFormat: Text.PlainText
                        objectName: "sprintEndText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: form.endText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                    CalendarIcon { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
                    TapHandler { enabled: !form.fixedDuration; onTapped: page.openEnd() }
                }
            }
        }
    }

    DatePickerPopup {
        id: datePicker
        onPicked: (year, month, day) => {
            page.pendingDay = { year: year, month: month, day: day }
            timePicker.open()
        }
    }
    TimePickerPopup {
        id: timePicker
        onPicked: (hour, minute) => page.dayTimePicked(true, hour, minute)
        onCancelled: page.dayTimePicked(false, 0, 0)
    }
}
