import QtQuick
import QtQuick.Controls
import Orvane

// Retry for a failed load. When the site asked to be left alone until a
// moment (a busy answer's Retry-After), a press waits until then and says so,
// and only then asks again.
Button {
    id: root

    signal retry()

    property bool waiting: false

    text: waiting ? L.text("retryWaiting", "Retrying at %1…").arg(root.waitUntil) : L.text("retry", "Retry")
    contentItem: ControlText {}
    property string waitUntil: ""

    onClicked: {
        if (root.waiting)
            return
        const wait = SiteBusy.waitMs()
        if (wait <= 0) {
            root.retry()
            return
        }
        root.waitUntil = SiteBusy.untilText()
        root.waiting = true
        waitTimer.interval = wait
        waitTimer.restart()
    }

    Timer {
        id: waitTimer
        repeat: false
        onTriggered: {
            root.waiting = false
            root.retry()
        }
    }
}
