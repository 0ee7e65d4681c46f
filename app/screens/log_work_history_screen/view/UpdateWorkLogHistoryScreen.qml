import QtQuick
import QtQuick.Controls
import Orvane

// Edits one worklog: start, time spent, remaining-estimate handling and
// description (UpdateWorkLogHistoryController checks and sends). Opened from
// a worklog row through CommonFunctions.openScreen; it stays open after a save.
Rectangle {
    id: page
    objectName: "updateWorkLogHistoryScreen"

    property string timeSpent
    property string started
    property string issueKey
    property string worklogId
    property string comment

    implicitWidth: 640
    // Room below the form for the notice of a write that waits.
    implicitHeight: column.implicitHeight + bar.height + 40 + (waitNotice.visible ? waitNotice.height + 8 : 0)
    color: "white"

    UpdateWorkLogHistoryController {
        id: controller
        issueKey: page.issueKey
        worklogId: page.worklogId
        originalTimeSpent: page.timeSpent
        started: page.started
        comment: page.comment
        onWarning: (title, message) => CommonFunctions.alertDialog(title, message, () => {})
        onToast: text => CommonFunctions.showToast(text)
        onSaved: snapshot.take()
    }
    readonly property alias controller: controller

    Component.onCompleted: {
        AnalyticsManager.logEvent("workLogEdit")
        Qt.callLater(snapshot.take)
    }
    // The navigator asks this before any way out (the back arrow, Escape):
    // the work log as opened is what "unchanged" means.
    function holdsChanges() { return snapshot.differs() }
    InputSnapshot {
        id: snapshot
        target: controller
        properties: ["comment", "timeSpentText", "newEstimate", "adjustAutomatically", "useExistingEstimate", "startValue"]
    }

    WorkLogBar {
        id: bar
        width: parent.width
        title: L.text("updateLogWork", "Update Log Work")
        actionText: L.text("update", "Update")
        busy: controller.saving
        onBack: () => AppNavigator.requestClose(page)
        onAction: () => controller.save()
    }

    Column {
        id: column
        anchors.top: bar.bottom
        anchors.topMargin: 16
        x: 18
        width: parent.width - 36
        spacing: 14

        Column {
            width: parent.width
            spacing: 8
            Text {
                text: L.text("startDate", "Start Date")
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: 500
                color: Theme.color(ColorKey.GrayText)
            }
            Rectangle {
                TabStop.onActivated: {
                    const d = controller.startValue
                    const valid = !isNaN(d.getTime())
                    const base = valid ? d : AppClock.now()
                    datePicker.initialYear = base.getFullYear()
                    datePicker.initialMonth = base.getMonth() + 1
                    datePicker.initialDay = base.getDate()
                    timePicker.initialHour = base.getHours()
                    timePicker.initialMinute = base.getMinutes()
                    datePicker.open()
                }
                objectName: "worklogStartField"
                width: parent.width
                height: 48
                radius: 6
                color: "#F4F5F7"
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    CalendarIcon { anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "worklogStartText"
                        anchors.verticalCenter: parent.verticalCenter
                        // The worklog's own start stays the value until a new one is picked.
                        text: isNaN(controller.startValue.getTime())
                              ? L.text("selectADate", "Select a date")
                              : DateForms.dateTime(controller.startValue)
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: isNaN(controller.startValue.getTime()) ? Theme.color(ColorKey.LightGrayText)
                                                                     : Theme.color(ColorKey.PrimaryText)
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        const d = controller.startValue
                        const valid = !isNaN(d.getTime())
                        const base = valid ? d : AppClock.now()
                        datePicker.initialYear = base.getFullYear()
                        datePicker.initialMonth = base.getMonth() + 1
                        datePicker.initialDay = base.getDate()
                        timePicker.initialHour = base.getHours()
                        timePicker.initialMinute = base.getMinutes()
                        datePicker.open()
                    }
                }
            }
        }

        WorkLogTextInput {
            width: parent.width
            inputName: "editTimeSpentInput"
            label: L.text("timeSpent", "Time Spent")
            hint: page.timeSpent
            onEdited: text => controller.timeSpentText = text
        }
        WorkLogTextInput {
            width: parent.width
            inputName: "editNewEstimateInput"
            label: L.text("remainingEstimate", "Remaining Estimate") + " " + L.text("durationExample", "(eg. 3w 4d 12h)")
            hint: L.text("startTypingHere", "Start typing here")
            onEdited: text => controller.newEstimate = text
        }
        WorkLogCheckRow {
            objectName: "editAdjustAutomatically"
            text: L.text("adjustAutomatically", "Adjust Automatically")
            checked: controller.adjustAutomatically
            onToggled: controller.toggleAdjustAutomatically()
        }
        WorkLogCheckRow {
            objectName: "editUseExistingEstimate"
            text: L.text("useExistingEstimate", "Use Existing Estimate")
            checked: controller.useExistingEstimate
            onToggled: controller.toggleUseExistingEstimate()
        }
        WorkLogTextInput {
            width: parent.width
            inputName: "editDescriptionInput"
            label: L.text("description", "Description")
            hint: L.text("startTypingHere", "Start typing here")
            text: page.comment
            onEdited: text => controller.comment = text
        }
    }

    property var pendingDay: null
    DatePickerPopup {
        id: datePicker
        parent: Overlay.overlay
        onPicked: (year, month, day) => {
            page.pendingDay = [year, month, day]
            timePicker.open()
        }
    }
    TimePickerPopup {
        id: timePicker
        parent: Overlay.overlay
        onPicked: (hour, minute) => {
            const d = page.pendingDay
            page.pendingDay = null
            if (d)
                controller.pickedStart = new Date(d[0], d[1] - 1, d[2], hour, minute, 0)
        }
        onCancelled: {
            const d = page.pendingDay
            page.pendingDay = null
            if (d)
                controller.pickedStart = new Date(d[0], d[1] - 1, d[2], 0, 0, 0)
        }
    }

    // A save still waiting after 3 s: the form stays as it is, and Cancel
    // stops the wait (the site is then asked whether it holds the change).
    WriteWaitNotice {
        id: waitNotice
        namePrefix: "worklogEdit"
        waiting: controller.waiting
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        onCancelled: controller.stopWaiting()
    }
}
