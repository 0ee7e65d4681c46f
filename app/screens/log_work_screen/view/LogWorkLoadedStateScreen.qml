import QtQuick
import QtQuick.Controls
import Orvane

// The log-work form, built afresh for each loaded state: the progress clock
// with the logged time and the original estimate, the start date, time
// spent, remaining estimate and description. Log Time checks the durations
// (LogWorkFormController) and sends the worklog; invalid input shows the
// invalid-data notice instead.
AppScaffold {
    id: form
    objectName: "logWorkForm"

    property var timeTracking: ({})
    property bool hasTimeTracking: false
    property bool isSaving: false
    property bool animate: false

    signal back(var result)
    signal reload()

    readonly property alias controller: controller

    LogWorkFormController {
        id: controller
        timeTracking: form.timeTracking || ({})
        onInvalidData: invalidNotice.open()
    }

    appBar: WorkLogBar {
        width: form.width
        title: L.text("logTime", "Log Time")
        actionText: L.text("logtime", "Log Time")
        busy: form.isSaving
        onBack: () => form.back(controller.timeTracking)
        onAction: () => controller.submit()
    }
    refreshAction: () => form.reload()

    // Slides in from the side when the page was just opened.
    transform: Translate { id: slide; x: 0 }
    NumberAnimation {
        id: slideIn
        target: slide
        property: "x"
        from: form.width
        to: 0
        duration: 500
        easing.type: Easing.OutCubic
    }
    Component.onCompleted: if (animate) slideIn.start()

    Column {
        id: fields
        // The page's own width: in a dialog it is narrower than the window.
        width: form.width - 36
        topPadding: 20
        spacing: 18

        Row {
            spacing: 16
            KestronaSvgIcon {
                objectName: "logWorkClock"
                width: 60
                height: 60
                name: controller.clockIcon
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    objectName: "logWorkLogged"
                    text: L.text("logged", "Logged") + ": " + controller.loggedText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: 500
                    color: Theme.color(ColorKey.GrayText)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "logWorkOriginalEstimate"
                    text: L.text("originalEstimate", "Original Estimate") + ": " + controller.originalEstimateText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.LightGrayText)
                }
            }
        }

        Column {
            width: parent.width
            spacing: 8
            Row {
                Text {
                    text: L.text("date", "Date")
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: 500
                    color: Theme.color(ColorKey.GrayText)
                }
                Text { text: " *"; font.pixelSize: 14; color: Theme.color(ColorKey.RedColor) }
            }
            Rectangle {
                TabStop.onActivated: {
                    const d = controller.date
                    datePicker.initialYear = d.getFullYear()
                    datePicker.initialMonth = d.getMonth() + 1
                    datePicker.initialDay = d.getDate()
                    datePicker.open()
                }
                objectName: "logWorkDate"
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
                        objectName: "logWorkDateText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: DateForms.weekdayDate(controller.date)
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        const d = controller.date
                        datePicker.initialYear = d.getFullYear()
                        datePicker.initialMonth = d.getMonth() + 1
                        datePicker.initialDay = d.getDate()
                        datePicker.open()
                    }
                }
            }
            // The site's text about the start date of a refused save.
            Text {
                objectName: "logWorkDateError"
                visible: text.length > 0
                width: parent.width
                text: controller.dateError
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.RedColor)
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }

        WorkLogTextInput {
            width: parent.width
            inputName: "timeSpentInput"
            label: L.text("timeSpent", "TimeSpent")
            required: true
            hint: "(eg. 3w 4d 12h)"
            errorText: controller.timeSpentError
            onEdited: text => controller.timeSpent = text
        }
        WorkLogTextInput {
            width: parent.width
            inputName: "remainingEstimateInput"
            label: L.text("remainingEstimate", "Remaining Estimate")
            hint: "(eg. 3w 4d 12h)"
            text: controller.remainingEstimate
            errorText: controller.remainingEstimateError
            onEdited: text => controller.remainingEstimate = text
        }
        WorkLogTextInput {
            width: parent.width
            inputName: "descriptionInput"
            label: L.text("description", "Description")
            hint: L.text("startTypingHere", "Start typing here")
            errorText: controller.descriptionError
            onEdited: text => controller.description = text
        }
    }

    DatePickerPopup {
        id: datePicker
        parent: Overlay.overlay
        // A picked day starts at 00:00 local time.
        onPicked: (year, month, day) => controller.date = new Date(year, month - 1, day, 0, 0, 0)
    }

    // The invalid-data notice: slides in from the right, gone after 3 seconds.
    Popup {
        id: invalidNotice
        objectName: "invalidDataDialog"
        parent: Overlay.overlay
        width: 320
        height: noticeColumn.implicitHeight + 32
        y: 24
        x: parent ? parent.width - width - 24 : 0
        padding: 16
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        enter: Transition {
            NumberAnimation { property: "x"; from: invalidNotice.parent.width; to: invalidNotice.parent.width - invalidNotice.width - 24; duration: 300 }
        }
        background: Rectangle {
            radius: 10
            color: "white"
            border.color: Theme.color(ColorKey.RedColor)
            border.width: 2
        }
        onOpened: noticeTimer.restart()
        Timer { id: noticeTimer; interval: 3000; onTriggered: invalidNotice.close() }
        contentItem: Column {
            id: noticeColumn
            spacing: 6
            Text {
                objectName: "invalidDataTitle"
                text: L.text("invalidData", "Invalid Data")
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
                color: "grey"
            }
            Text {
                objectName: "invalidDataMessage"
                text: L.text("durationExample", "(eg. 3w 4d 12h)")
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color(ColorKey.LightGrayText)
            }
        }
    }
}
