import QtQuick
import Orvane

// The log-work page when the time tracking could not be read: back arrow,
// title and the empty-result view; pulling it down reloads.
AppScaffold {
    id: root
    objectName: "logWorkError"

    signal back()
    signal reload()

    appBar: WorkLogBar {
        width: root.width
        title: L.text("logTime", "Log Time")
        onBack: () => root.back()
    }
    refreshAction: () => root.reload()

    NoResults {
        objectName: "logWorkNoResults"
        width: parent.width
        height: 400
        interactive: false
    }
}
