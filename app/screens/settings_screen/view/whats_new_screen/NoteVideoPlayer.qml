import QtQuick
import QtQuick.Controls
import QtWebEngine
import Orvane

// The video of a release note: the video site's embedded player, 16:9, not
// starting by itself, with English captions, driven through the page's video
// element from a bar of our own (position, progress, remaining time, speed).
// The controls hide after 3 seconds; while hidden a thin line shows the progress.
Item {
    TabStop.onActivated: player.togglePlay()
    id: player
    objectName: "noteVideoPlayer"

    // Tab onto the video shows its bar, so that Tab goes on to the bar's controls.
    onActiveFocusChanged: if (activeFocus) showControls()

    property string videoId
    property string thumbnail
    // The page to play; tests give a local page with the same video element.
    property string pageUrl: WhatsNewFormat.embedUrl(videoId)

    property real position: 0
    property real duration: 0
    property real buffered: 0
    property bool playing: false
    property bool started: false
    property real speed: 1
    property bool controlsVisible: true
    readonly property var speeds: [0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2]

    function timeText(seconds) {
        const s = Math.max(0, Math.floor(seconds))
        const m = Math.floor(s / 60)
        return m + ":" + String(s % 60).padStart(2, "0")
    }
    function run(script) { browser.runJavaScript(script) }
    function togglePlay() {
        run("(function(){var v=document.querySelector('video');if(!v)return;if(v.paused)v.play();else v.pause();})()")
        showControls()
    }
    function seek(fraction) {
        if (duration <= 0)
            return
        run("(function(){var v=document.querySelector('video');if(v)v.currentTime=" + (fraction * duration) + ";})()")
    }
    // Moves the video by `seconds` (back when negative), within its length.
    function seekBy(seconds) {
        if (duration <= 0)
            return
        seek(Math.max(0, Math.min(duration, position + seconds)) / duration)
        showControls()
    }
    function nextSpeed() {
        const i = speeds.indexOf(speed)
        speed = speeds[(i + 1) % speeds.length]
        run("(function(){var v=document.querySelector('video');if(v)v.playbackRate=" + speed + ";})()")
    }
    function showControls() {
        controlsVisible = true
        hideTimer.restart()
    }

    WebEngineView {
        id: browser
        anchors.fill: parent
        url: player.pageUrl
        settings.playbackRequiresUserGesture: true
        onFeaturePermissionRequested: (origin, feature) => grantFeaturePermission(origin, feature, false)
        onNewWindowRequested: request => {}
        onNavigationRequested: request => {
            // Only the player page itself is shown here.
            if (request.navigationType !== WebEngineNavigationRequest.TypedNavigation && request.isMainFrame)
                request.reject()
        }
    }

    // Reads the player's state four times a second.
    Timer {
        interval: 250
        repeat: true
        running: player.visible && player.pageUrl.length > 0
        onTriggered: browser.runJavaScript(
            "(function(){var v=document.querySelector('video');if(!v)return null;"
            + "var b=v.buffered.length?v.buffered.end(v.buffered.length-1):0;"
            + "return [v.currentTime, isFinite(v.duration)?v.duration:0, b, !v.paused];})()",
            result => {
                if (!result)
                    return
                player.position = result[0]
                player.duration = result[1]
                player.buffered = result[2]
                player.playing = result[3]
                if (player.playing)
                    player.started = true
            })
    }
    // The bar stays while one of its controls has the keys: hiding it would
    // take the focus away from under them.
    Timer {
        id: hideTimer
        interval: 3000
        onTriggered: {
            if (player.activeFocus || progress.activeFocus || speedButton.activeFocus)
                restart()
            else
                player.controlsVisible = false
        }
    }
    Component.onCompleted: hideTimer.start()

    Image {
        objectName: "noteVideoThumbnail"
        anchors.fill: parent
        visible: !player.started && player.thumbnail.length > 0
        source: player.thumbnail
        fillMode: Image.PreserveAspectCrop
    }

    MouseArea {
        anchors.fill: parent
        onClicked: player.togglePlay()
    }

    Rectangle {
        objectName: "noteVideoBar"
        visible: player.controlsVisible
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        height: 28
        color: "#66000000"
        radius: 4
        Row {
            anchors.fill: parent
            spacing: 0
            Item { width: 14; height: 1 }
            Text {
                textFormat: Text.PlainText
                objectName: "noteVideoPosition"
                anchors.verticalCenter: parent.verticalCenter
                text: player.timeText(player.position)
                color: "white"
                font.pixelSize: 12
            }
            Item { width: 8; height: 1 }
            Item {
                id: progress
                objectName: "noteVideoProgress"
                // The seek bar by keys: Left and Right move five seconds,
                // Home and End go to the start and the end; Enter or Space
                // plays or pauses, as a click on the video does.
                TabStop.onActivated: player.togglePlay()
                Keys.onLeftPressed: player.seekBy(-5)
                Keys.onRightPressed: player.seekBy(5)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
                        player.seekBy(event.key === Qt.Key_Home ? -player.duration : player.duration)
                        event.accepted = true
                    }
                }
                onActiveFocusChanged: if (activeFocus) player.showControls()
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 14 - 8 - 110 - 40
                height: 12
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width; height: 3
                    color: Theme.color(ColorKey.Background)
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: player.duration > 0 ? parent.width * Math.min(1, player.buffered / player.duration) : 0
                    height: 3
                    color: Theme.color(ColorKey.LightGrayText)
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: player.duration > 0 ? parent.width * Math.min(1, player.position / player.duration) : 0
                    height: 3
                    color: Theme.color(ColorKey.DarkMain)
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    x: (player.duration > 0 ? parent.width * Math.min(1, player.position / player.duration) : 0) - 5
                    width: 10; height: 10; radius: 5
                    color: Theme.color(ColorKey.AccentColor)
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: mouse => { player.seek(mouse.x / width); player.showControls() }
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "noteVideoRemaining"
                anchors.verticalCenter: parent.verticalCenter
                width: 50
                horizontalAlignment: Text.AlignHCenter
                text: "-" + player.timeText(player.duration - player.position)
                color: "white"
                font.pixelSize: 12
            }
            Text {
                textFormat: Text.PlainText
                TabStop.onActivated: { player.nextSpeed(); player.showControls() }
                id: speedButton
                objectName: "noteVideoSpeed"
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                horizontalAlignment: Text.AlignHCenter
                text: player.speed + "x"
                color: "white"
                font.pixelSize: 12
                MouseArea { anchors.fill: parent; onClicked: { player.nextSpeed(); player.showControls() } }
            }
        }
    }

    // The thin progress line while the controls are hidden.
    Rectangle {
        visible: !player.controlsVisible && player.position > 0.1
        anchors.bottom: parent.bottom
        height: 2
        width: player.duration > 0 ? parent.width * Math.min(1, player.position / player.duration) : 0
        color: Theme.color(ColorKey.DarkMain)
    }
}
