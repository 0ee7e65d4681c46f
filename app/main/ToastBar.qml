import QtQuick
import Orvane

// A short message at the bottom of the window for four seconds.
Item {
    id: bar
    objectName: "toastBar"
    height: card.height + ScreenUtil.h(24)
    visible: opacity > 0
    opacity: 0

    property string message

    function show(text) {
        message = text
        opacity = 1
        hideTimer.restart()
    }

    Behavior on opacity {
        NumberAnimation { duration: 500; easing.type: Easing.OutCubic }
    }

    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: bar.opacity = 0
    }

    Rectangle {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ScreenUtil.h(12)
        width: Math.min(label.implicitWidth + ScreenUtil.w(32), parent.width - ScreenUtil.w(32))
        height: label.implicitHeight + ScreenUtil.h(20)
        radius: ScreenUtil.r(8)
        color: Theme.color(ColorKey.DarkMain)

        Text {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, bar.width - ScreenUtil.w(64))
            wrapMode: Text.WordWrap
            text: bar.message
            font.family: Theme.fontFamily
            font.pixelSize: ScreenUtil.sp(14)
            color: Theme.color(ColorKey.Background)
        }
    }
}
