import QtQuick
import Orvane

// The log-work page when the time tracking could not be read: back arrow,
// title, the reason with Retry and Close; pulling it down reloads too.
AppScaffold {
    id: root
    objectName: "logWorkError"

    property string message

    signal back()
    signal reload()

    appBar: WorkLogBar {
        width: root.width
        title: L.text("logTime", "Log Time")
        onBack: () => root.back()
    }
    refreshAction: () => root.reload()

    FailureState {
        objectName: "logWorkFailure"
        namePrefix: "logWorkFailure"
        width: parent.width
        height: 400
        title: L.text("timeTrackingNotLoaded", "The time tracking of this issue could not be loaded.")
        message: root.message
        showClose: true
        onRetry: root.reload()
        onClose: root.back()
    }
}
