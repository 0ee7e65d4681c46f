import QtQuick
import QtQuick.Controls
import Orvane

// A write still waiting for the site after 3 s says so and offers Cancel, as
// the reads do. Cancel stops the wait, not the request: whoever shows the
// notice then reads the site back. The objects are named `namePrefix` +
// "Waiting", "WaitingText" and "WaitCancel".
Rectangle {
    id: notice
    property bool waiting: false
    property string namePrefix: "write"
    // What it says; a screen with several writes waiting may name how many.
    property string text: L.text("stillWaiting", "Still waiting for the site…")
    signal cancelled()

    // Cancel was pressed: the notice goes while the site is read back.
    property bool stopped: false
    onWaitingChanged: if (waiting) stopped = false

    objectName: namePrefix + "Waiting"
    visible: waitTimer.fired && waiting && !stopped
    z: 3
    width: Math.min(parent ? parent.width - 24 : implicitWidth, waitRow.implicitWidth + 32)
    height: waitRow.implicitHeight + 16
    radius: 8
    color: "white"
    border.color: "#dfe1e6"

    Timer {
        id: waitTimer
        // Set once the wait has lasted; cleared when the next one starts (the
        // timer stops by itself when it fires).
        property bool fired: false
        interval: 3000
        running: notice.waiting
        onRunningChanged: if (running) fired = false
        onTriggered: fired = true
    }
    Row {
        id: waitRow
        anchors.centerIn: parent
        spacing: 16
        Text {
            objectName: notice.namePrefix + "WaitingText"
            anchors.verticalCenter: parent.verticalCenter
            text: notice.text
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.GrayText)
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
        Button {
            objectName: notice.namePrefix + "WaitCancel"
            text: L.text("cancel", "Cancel")
            onClicked: {
                notice.stopped = true
                notice.cancelled()
            }
        }
    }
}
