import QtQuick
import QtQuick.Controls
import Orvane

// The Tempo "Log Time" form. Pushed, it makes a bloc of its own; shown as the
// home page (after a tracker is paused) it uses the app-wide one. It shows a
// progress view while loading, the Tempo-unavailable view on failure (pull
// to load again) and the form once loaded; the check button saves and the
// page stays open with its values (also while a save waits and after its
// wait is stopped).
//
// Open it with AppNavigator.pushPage:
//   qrc:/Orvane/screens/tempo_time_sheets_screen/log_time/view/LogTempoTimeScreen.qml
//   { issue: {key, summary, iconUrl, id}, planAllocation: {...}, workLog: {...}, date: "yyyy-MM-dd" }
// (all optional; planAllocation and workLog are Tempo's JSON items).
Rectangle {
    id: screen
    objectName: "logTempoTimeScreen"

    property var issue: ({})
    property var planAllocation: ({})
    property var workLog: ({})
    property string date: ""
    // The home shell's form uses the app-wide bloc.
    property bool useAppWideBloc: false

    readonly property TempoLogtimeBloc bloc: useAppWideBloc ? BlocRegistry.tempoLogtimeBloc : ownBloc
    readonly property var blocState: bloc ? bloc.state : ({ kind: "loading" })
    readonly property alias form: form

    implicitWidth: 640
    implicitHeight: 720
    color: "white"
    clip: true

    TempoLogtimeBloc { id: ownBloc }

    LogTempoTimeForm {
        id: form
        onMessage: text => screen.lastMessage = text
        // Saved, the values are the site's: leaving no longer asks to discard them.
        onSaved: snapshot.take()
    }
    property string lastMessage: ""
    property string requestKey: ""

    function getData() { bloc.load(requestKey) }
    function close() { AppNavigator.popRoute(screen) }
    // The navigator asks this before any way out (the back arrow, Escape):
    // the form as the site filled it in is what "unchanged" means.
    function holdsChanges() { return snapshot.differs() }
    InputSnapshot {
        id: snapshot
        target: form
        properties: ["selectedIssue", "description", "worked", "billable", "remainingEstimate", "date", "endDate",
                     "startTime", "endTime", "period", "workAttributes"]
    }

    Component.onCompleted: {
        requestKey = form.setUp(issue || {}, planAllocation || {}, workLog || {}, date)
        AnalyticsManager.logEvent("tempoLogtime")
        getData()
    }
    Connections {
        target: screen.bloc
        function onStateChanged() {
            form.takeLoaded(screen.bloc.state)
            if (!snapshot.taken && screen.bloc.state.kind === "loaded")
                snapshot.take()
        }
    }

    WorkLogBar {
        id: bar
        width: parent.width
        title: L.text("logTime", "Log Time")
        // Read again once the bloc answers: at creation the page is not on the stack yet.
        showBack: screen.blocState.kind.length > 0 && AppNavigator.canGoBack
        onBack: () => AppNavigator.requestClose(screen)
        actionText: screen.blocState.kind === "loaded" ? "✓" : ""
        busy: form.busy
        onAction: () => form.save()
    }

    BusyIndicator {
        objectName: "logTempoTimeLoading"
        anchors.centerIn: parent
        visible: screen.blocState.kind === "loading"
        running: visible
    }

    Flickable {
        id: errorView
        objectName: "logTempoTimeError"
        visible: screen.blocState.kind === "error"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: height + 1
        onDragEnded: if (contentY < -60) screen.getData()
        EmptyState {
            objectName: "logTempoTimeUnavailable"
            width: parent.width
            height: errorView.height
            vectorPath: "assets/svg/tempo_error_state.svg"
            title: L.text("tempoTimesheetUnavailable", "Tempo Timesheet Unavailable")
            message: L.text("toUnlockThisFeatureOfTempo", "To unlock this feature, you must have Tempo Timesheet installed")
            actionText: L.text("installNow", "Install Now")
            action: () => { TempoHomePages.openInstallTempo(); screen.getData() }
        }
    }

    Flickable {
        id: formView
        objectName: "logTempoTimeForm"
        visible: screen.blocState.kind === "loaded"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: fields.implicitHeight + 40
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: fields
            x: 18
            y: 12
            width: formView.width - 36
            spacing: 16

            IssuePickerWithFilters {
                id: picker
                objectName: "logTempoTimeIssue"
                width: parent.width
                variant: "log"
                selectedIssue: form.selectedIssue
                groups: form.groups
                onSelected: value => form.chooseIssue(value)
                onCleared: form.clearIssue()
            }
            LogTimeField {
                objectName: "logTempoTimeDescription"
                width: parent.width
                label: L.text("description", "Description")
                hint: L.text("startTypingHere", "Start typing here")
                isRequired: form.descriptionRequired
                isTextInput: true
                initialValue: form.description
                onChanged: value => form.editDescription(value)
                onClear: form.clearDescription()
            }
            // The worker: a Jira user search (the field's own sheet).
            Item {
                objectName: "logTempoTimeUser"
                visible: form.showUser && form.userField !== null
                width: parent.width
                height: visible ? userField.implicitHeight : 0
                SelectField {
                    id: userField
                    width: parent.width
                    model: form.userField
                }
            }
            Row {
                spacing: 10
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L.text("period", "Period")
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.PrimaryColor)
                }
                Switch {
                    objectName: "logTempoTimePeriod"
                    checked: form.period
                    onToggled: form.togglePeriod()
                }
            }
            LogTimeField {
                objectName: "logTempoTimeDate"
                width: parent.width
                label: L.text("date", "Date")
                hint: L.text("selectADate", "Select a date")
                isRequired: true
                isDate: true
                initialValue: form.date
                onChanged: value => form.editDate(value)
                onClear: form.clearDate()
            }
            LogTimeField {
                objectName: "logTempoTimeEndDate"
                visible: !form.fromPlan && form.period
                width: parent.width
                label: L.text("endDate", "End Date")
                hint: L.text("selectADate", "Select a date")
                isRequired: true
                isDate: true
                initialValue: form.endDate
                onChanged: value => form.editEndDate(value)
                onClear: form.clearEndDate()
            }
            LogTimeField {
                id: worked
                objectName: "logTempoTimeWorked"
                width: parent.width
                label: L.text("worked", "Worked")
                hint: "0h"
                isRequired: true
                isTextInput: true
                initialValue: form.worked
                onChanged: value => form.editWorked(value)
                onEditingComplete: text => form.commitWorked(text)
                onClear: form.clearWorked()
                Connections {
                    target: worked.editor
                    function onActiveFocusChanged() { if (!worked.editor.activeFocus) form.commitWorked(worked.editor.text) }
                }
            }
            LogTimeField {
                id: billable
                objectName: "logTempoTimeBillable"
                visible: form.showBillable
                width: parent.width
                label: L.text("billable", "Billable")
                hint: "0h"
                isTextInput: true
                initialValue: form.billable
                onChanged: value => form.editBillable(value)
                onEditingComplete: text => form.commitBillable(text)
                onClear: form.clearBillable()
                Connections {
                    target: billable.editor
                    function onActiveFocusChanged() { if (!billable.editor.activeFocus) form.commitBillable(billable.editor.text) }
                }
            }
            LogTimeField {
                id: remaining
                objectName: "logTempoTimeRemaining"
                width: parent.width
                label: L.text("remainingEstimate", "Remaining Estimate")
                hint: "0h"
                isRequired: form.remainingRequired
                isTextInput: true
                initialValue: form.remainingEstimate
                onChanged: value => form.editRemaining(value)
                onEditingComplete: text => form.commitRemaining(text)
                onClear: form.clearRemaining()
                Connections {
                    target: remaining.editor
                    function onActiveFocusChanged() { if (!remaining.editor.activeFocus) form.commitRemaining(remaining.editor.text) }
                }
            }
            Row {
                visible: form.showFromTo
                width: parent.width
                spacing: 12
                LogTimeField {
                    objectName: "logTempoTimeFrom"
                    width: (parent.width - 12) / 2
                    label: L.text("from", "From")
                    isTime: true
                    initialValue: form.fromText
                    onChanged: value => form.chooseFrom(value)
                    onClear: form.clearFrom()
                }
                LogTimeField {
                    objectName: "logTempoTimeTo"
                    width: (parent.width - 12) / 2
                    label: L.text("to", "To")
                    isTime: true
                    initialValue: form.toText
                    onChanged: value => form.chooseTo(value)
                    onClear: form.clearTo()
                }
            }
            Rectangle {
                visible: form.workAttributes.length > 0
                width: parent.width
                height: 1
                color: "#DFE1E6"
            }
            Repeater {
                model: form.workAttributes
                delegate: LogTimeField {
                    required property var modelData
                    required property int index
                    objectName: "logTempoTimeAttribute_" + index
                    width: fields.width
                    label: modelData.name || ""
                    hint: L.text("selectValue", "Select a value")
                    isRequired: modelData.required === true
                    attributeType: typeof modelData.type === "object" && modelData.type ? (modelData.type.value || "") : (modelData.type || "")
                    listValues: modelData.staticListValues || modelData.values || []
                    externalUrl: modelData.externalUrl || ""
                    issueKey: form.selectedIssue.key || ""
                    initialValue: modelData.chosenValue
                    onChanged: value => form.editAttribute(index, value)
                    onEditingComplete: text => form.editAttribute(index, text)
                    onClear: form.clearAttribute(index)
                }
            }
        }
    }

    // A save still waiting after 3 s: the form keeps its values, and Cancel
    // stops the wait (not the save); Tempo is then read back.
    WriteWaitNotice {
        namePrefix: "logTempoTime"
        waiting: form.waiting
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        onCancelled: form.stopWaiting()
    }
}
