import QtQuick
import QtQuick.Controls
import Orvane

// "Tempo Timesheet Unavailable", pulled down to load again; "Install Now"
// opens Tempo's install page in the browser and then loads again.
Flickable {
    id: view
    objectName: "tempoUnavailable"
    property string actionText: L.text("installNow", "Install Now")
    signal reload()

    contentHeight: height + 1
    boundsBehavior: Flickable.DragOverBounds
    onDragEnded: if (contentY < -60) view.reload()

    Column {
        width: view.width
        Item { width: 1; height: view.width * 0.3 * 0.3 }
        EmptyState {
            objectName: "tempoUnavailableState"
            width: view.width
            height: view.height * 0.8
            vectorPath: "assets/svg/tempo_error_state.svg"
            title: L.text("tempoTimesheetUnavailable", "Tempo Timesheet Unavailable")
            message: L.text("toUnlockThisFeatureOfTempo", "To unlock this feature, you must have Tempo Timesheet installed")
            actionText: view.actionText
            action: () => { TempoHomePages.openInstallTempo(); view.reload() }
        }
    }
}
