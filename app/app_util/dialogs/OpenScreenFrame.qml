import QtQuick
import QtQuick.Controls
import Orvane

// A whole screen shown as a dialog: the content 640 wide, inset by
// `contentPadding` inside a white alert-style box (`useAlertDialog`) or
// outside a plain one. A tap outside closes it only when `barrierDismissible`.
Item {
    id: frame
    objectName: "screenDialog"
    anchors.fill: parent

    property var content
    property var contentProperties: ({})
    property bool barrierDismissible: false
    // a number for every side, or {left, top, right, bottom}
    property var contentPadding: 8
    property bool useAlertDialog: true

    readonly property alias box: box
    readonly property alias contentItem: loader.item
    readonly property var insets: typeof contentPadding === "number"
        ? { left: contentPadding, top: contentPadding, right: contentPadding, bottom: contentPadding }
        : { left: contentPadding.left || 0, top: contentPadding.top || 0,
            right: contentPadding.right || 0, bottom: contentPadding.bottom || 0 }
    // The alert-style box keeps the window's usual margin around it.
    readonly property real outerX: useAlertDialog ? 40 : insets.left
    readonly property real outerY: useAlertDialog ? 24 : insets.top
    readonly property real innerX: useAlertDialog ? insets.left : 0
    readonly property real innerY: useAlertDialog ? insets.top : 0

    Rectangle { anchors.fill: parent; color: "#8A000000" }
    // keyboard: a backdrop: Escape closes the dialog as well
    MouseArea {
        objectName: "dialogBarrier"
        anchors.fill: parent
        onClicked: if (frame.barrierDismissible) AppNavigator.requestClose(frame)
        // A wheel over the dialog never scrolls the page behind it.
        onWheel: function(wheel) { wheel.accepted = true }
    }

    Rectangle {
        id: box
        objectName: "dialogBox"
        anchors.centerIn: parent
        width: Math.min(640 + 2 * frame.innerX, frame.width - 2 * frame.outerX)
        height: Math.min(loader.height + 2 * frame.innerY, frame.height - 2 * frame.outerY)
        radius: frame.useAlertDialog ? 12 : 0
        color: "white"
        clip: true

        MouseArea { anchors.fill: parent }

        DialogContentLoader {
            id: loader
            objectName: "dialogContent"
            x: frame.innerX
            y: frame.innerY
            width: box.width - 2 * frame.innerX
            content: frame.content
            contentProperties: frame.contentProperties
        }
    }
}
