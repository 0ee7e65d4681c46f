import QtQuick

// Whether a wait has gone on for a moment: `waited` turns true once `waiting`
// has held for `delay` ms, and false again with it. A loading placeholder sets
// its motion going (a spinner shows) only then. Each step of a motion is a
// frame of the whole window, and a software-rendered window's frame takes
// much of the processor the load itself needs: a load that ends sooner draws
// its still placeholder once instead, and ends sooner for it.
QtObject {
    id: moment
    property bool waiting: false
    property int delay: 400
    readonly property bool waited: waiting && elapsed

    property bool elapsed: false
    onWaitingChanged: elapsed = false
    readonly property Timer timer: Timer {
        interval: moment.delay
        running: moment.waiting && !moment.elapsed
        onTriggered: moment.elapsed = true
    }
}
