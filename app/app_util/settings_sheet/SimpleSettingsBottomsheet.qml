import QtQuick
import Orvane

// The settings sheet of the sign-in screens: contact support, change language
// and about on a white sheet that slides up from the bottom of the window,
// with a drag handle, over a dimmed barrier. It is a route of the navigator:
// a page pushed from it covers it, and it shows again when that page is
// popped. A tap on the barrier, or dragging the sheet down, closes it.
Item {
    id: sheet
    objectName: "simpleSettingsSheet"

    anchors.fill: parent

    // Shorter side of the sheet under 600 logical pixels.
    readonly property bool narrow: Math.min(panel.width, panel.height) < 600
    property bool closing: false

    // How far the panel sits below its resting place: its height while it
    // slides in or out, 0 at rest.
    property real offset: panel.height

    function close() {
        if (closing)
            return
        closing = true
        slide.to = panel.height
        slide.restart()
    }

    Rectangle {
        objectName: "sheetBarrier"
        anchors.fill: parent
        color: "black"
        opacity: 0.32 * Math.min(1, Math.max(0, 1 - sheet.offset / Math.max(1, panel.height)))
        // keyboard: a backdrop: Escape closes the sheet as well
        MouseArea {
            anchors.fill: parent
            onClicked: sheet.close()
        }
    }

    Rectangle {
        id: panel
        objectName: "sheetPanel"
        width: sheet.width
        height: content.implicitHeight
        y: sheet.height - height + sheet.offset
        color: "white"
        radius: 12
        // Square lower corners.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: "white"
        }
        // Taps inside the sheet stay in it.
        MouseArea { anchors.fill: parent }

        DragHandler {
            id: drag
            target: null
            xAxis.enabled: false
            property real startOffset: 0
            onActiveChanged: {
                if (active) {
                    slide.stop()
                    startOffset = sheet.offset
                } else if (sheet.offset > panel.height / 3) {
                    sheet.close()
                } else {
                    slide.to = 0
                    slide.restart()
                }
            }
            onTranslationChanged: if (active)
                sheet.offset = Math.max(0, startOffset + translation.y)
        }

        Column {
            id: content
            width: parent.width
            topPadding: 10
            bottomPadding: 16

            Rectangle {
                objectName: "dragHandle"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 32
                height: 4
                radius: 2
                color: "#c4c4c4"
            }

            Item { width: 1; height: 16 }

            Column {
                x: 16
                width: parent.width - 32
                spacing: 10

                ContactSupportSettingsRow {
                    width: parent.width
                    isLogin: true
                }
                ChangeLanguageSettingsRow {
                    width: parent.width
                    wide: sheet.narrow
                    isLogin: true
                }
                AboutSettingsRow {
                    width: parent.width
                }
            }
        }
    }

    NumberAnimation {
        id: slide
        target: sheet
        property: "offset"
        duration: 250
        easing.type: Easing.OutCubic
        onFinished: if (sheet.closing) AppNavigator.popRoute(sheet)
    }

    Component.onCompleted: {
        slide.to = 0
        slide.start()
    }
}
