import QtQuick
import QtQuick.Controls
import Orvane

// Submit Timesheet: an optional comment and the reviewer; Submit sends the
// period for approval and the page stays open.
Rectangle {
    id: screen
    objectName: "submitTempoTimesheetScreen"
    color: "white"
    implicitWidth: 640
    implicitHeight: 720

    property var reviewers: []
    property string fromDate: ""
    property string toDate: ""
    property string approvalPeriod: ""
    readonly property SubmitTempoTimesheetForm form: ownForm

    SubmitTempoTimesheetForm { id: ownForm }
    Component.onCompleted: form.setUp(reviewers, fromDate, toDate, approvalPeriod)

    WorkLogBar {
        id: bar
        width: parent.width
        title: L.text("submitTimesheet", "Submit Timesheet")
        showBack: true
        onBack: () => AppNavigator.popRoute(screen)
        busy: form.submitting
    }
    // Offered while the names load too; replaced by the progress ring while sending.
    Text {
        TabStop.onActivated: form.submit()
        objectName: "submitTimesheetAction"
        visible: !form.submitting
        anchors.right: bar.right
        anchors.rightMargin: 16
        anchors.verticalCenter: bar.verticalCenter
        text: L.text("submit", "Submit")
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: Theme.color(ColorKey.PrimaryColor)
        MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: form.submit() }
    }

    BusyIndicator {
        objectName: "submitTimesheetLoading"
        anchors.centerIn: parent
        visible: form.loading
        running: visible
    }

    Column {
        objectName: "submitTimesheetForm"
        visible: !form.loading
        anchors.top: bar.bottom
        anchors.topMargin: 12
        x: 18
        width: parent.width - 36
        spacing: 10

        LogTimeField {
            objectName: "submitTimesheetDescription"
            width: parent.width
            label: L.text("description", "Description")
            hint: L.text("startTypingHere", "Start typing here")
            isTextInput: true
            initialValue: form.comment
            onChanged: value => form.setComment(String(value))
            onClear: form.clearComment()
        }
        LogTimeField {
            objectName: "submitTimesheetReviewer"
            width: parent.width
            label: L.text("reviewer", "Reviewer")
            hint: L.text("pleaseSelect", "Please Select")
            isRequired: true
            attributeType: "STATIC_LIST"
            listValues: form.reviewers.map(r => ({ name: r.displayName || "" }))
            initialValue: form.chosenReviewerName.length ? form.chosenReviewerName : undefined
            onChanged: value => form.chooseReviewerNamed(String(value))
            onClear: form.clearReviewer()
        }
        Text {
            textFormat: Text.PlainText
            objectName: "submitTimesheetPeriod"
            text: form.periodStart + " – " + form.periodEnd
            font.pixelSize: 12
            color: Theme.color(ColorKey.LightGrayText)
        }
    }
}
