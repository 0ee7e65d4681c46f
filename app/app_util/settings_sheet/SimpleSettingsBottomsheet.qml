import QtQuick
import QtQuick.Controls
import Orvane

// The settings sheet of the sign-in screens: contact support, change language
// and about, on a white sheet from the bottom of the window with a drag
// handle. A row that opens a page closes the sheet first, so the page is not
// covered by it.
Drawer {
    id: sheet
    objectName: "simpleSettingsSheet"

    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 0
    height: content.implicitHeight
    padding: 0
    background: Rectangle {
        color: "white"
        radius: 12
        // Square lower corners.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: "white"
        }
    }

    // Shorter side of the sheet under 600 logical pixels.
    readonly property bool narrow: Math.min(width, height) < 600

    Column {
        id: content
        width: sheet.width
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
                beforePush: () => sheet.close()
            }
            AboutSettingsRow {
                width: parent.width
                beforePush: () => sheet.close()
            }
        }
    }
}
