import QtQuick
import QtQuick.Controls
import Orvane

// Deletes one worklog with one of Jira's remaining-estimate choices
// (DeleteWorkLogHistoryController decides and sends). Closes itself once
// Jira confirms; a refusal says why and keeps the Delete action.
Rectangle {
    id: page
    objectName: "deleteWorkLogHistoryScreen"

    property string worklogId
    property string issueKey

    implicitWidth: 640
    // Room below the form for the notice of a write that waits.
    implicitHeight: column.implicitHeight + bar.height + 40 + (waitNotice.visible ? waitNotice.height + 8 : 0)
    color: "white"

    DeleteWorkLogHistoryController {
        id: controller
        issueKey: page.issueKey
        worklogId: page.worklogId
        onToast: text => CommonFunctions.showToast(text)
        onCloseRequested: AppNavigator.popRoute(page, true)
    }
    readonly property alias controller: controller

    Component.onCompleted: AnalyticsManager.logEvent("workLogDelete")

    WorkLogBar {
        id: bar
        width: parent.width
        title: L.text("deleteLogWork", "Delete Log Work")
        actionText: controller.labelVisible ? L.text("delete", "Delete") : ""
        actionColor: Theme.color(ColorKey.RedColor)
        busy: controller.deleting
        onBack: () => AppNavigator.popRoute(page)
        onAction: () => controller.deleteWorklog()
    }

    Column {
        id: column
        anchors.top: bar.bottom
        anchors.topMargin: 16
        x: 18
        width: parent.width - 36
        spacing: 14

        WorkLogTextInput {
            width: parent.width
            inputName: "deleteSetToInput"
            label: L.text("remainingEstimate", "Remaining Estimate") + " " + L.text("durationExample", "(eg. 3w 4d 12h)")
            hint: L.text("setTo", "Set to") + " " + L.text("durationExample", "(eg. 3w 4d 12h)")
            onEdited: text => controller.setTo = text
        }
        WorkLogTextInput {
            width: parent.width
            inputName: "deleteIncreaseByInput"
            hint: L.text("increaseEstimatedTimeRemainingBy", "Increase estimated time remaining by") + " " + L.text("durationExample", "(eg. 3w 4d 12h)")
            onEdited: text => controller.increaseBy = text
        }
        WorkLogCheckRow {
            objectName: "deleteAdjustAutomatically"
            text: L.text("adjustAutomatically", "Adjust Automatically")
            checked: controller.adjustAutomatically
            onToggled: controller.toggleAdjustAutomatically()
        }
        WorkLogCheckRow {
            objectName: "deleteUseExistingEstimate"
            text: L.text("useExistingEstimate", "Use Existing Estimate")
            checked: controller.useExistingEstimate
            onToggled: controller.toggleUseExistingEstimate()
        }
    }

    // A delete still waiting after 3 s: the form stays as it is, and Cancel
    // stops the wait (the site is then asked whether the work log is gone).
    WriteWaitNotice {
        id: waitNotice
        namePrefix: "worklogDelete"
        waiting: controller.waiting
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        onCancelled: controller.stopWaiting()
    }
}
