import QtQuick
import QtQuick.Controls
import Orvane

// The frame every picker, form and confirmation opens in. When the window is
// over 600 pixels both wide and high, a centred box at most 640 wide and at
// least `dialogMinHeight` high over a dimmed barrier; otherwise the whole
// window. Under the optional title bar (title, close button, divider) the
// content follows: filling the rest of the box with 20 on every side when
// `isScrollable` (it scrolls by itself), otherwise inset by `padding` (20 on
// every side when none is given) and scrolling under the title bar, which
// stays in place.
Item {
    id: frame
    objectName: "dialogFrame"
    anchors.fill: parent

    property var content
    property var contentProperties: ({})
    property string title
    property real dialogMinHeight: 300
    property bool isScrollable: false
    // null, a number for every side, or {left, top, right, bottom}.
    property var padding: null
    property bool showTitleBar: true
    property bool barrierDismissible: true

    readonly property bool fullWindow: !(width > 600 && height > 600)
    readonly property alias box: box
    readonly property alias contentItem: loader.item
    readonly property var insets: isScrollable ? _uniform(20) : _insets(padding)

    function _uniform(v) { return { left: v, top: v, right: v, bottom: v } }
    function _insets(p) {
        if (p === null || p === undefined)
            return _uniform(20)
        if (typeof p === "number")
            return _uniform(p)
        return { left: p.left || 0, top: p.top || 0, right: p.right || 0, bottom: p.bottom || 0 }
    }
    function close() { AppNavigator.requestClose(frame) }

    Rectangle {
        anchors.fill: parent
        color: "#8A000000"
        visible: !frame.fullWindow
    }
    // keyboard: a backdrop: Escape closes the dialog as well
    MouseArea {
        objectName: "dialogBarrier"
        anchors.fill: parent
        onClicked: if (frame.barrierDismissible) frame.close()
        // A wheel over the dialog never scrolls the page behind it.
        onWheel: function(wheel) { wheel.accepted = true }
    }

    Rectangle {
        id: box
        objectName: "dialogBox"
        anchors.centerIn: parent
        color: "white"
        radius: frame.fullWindow ? 0 : 12
        clip: true
        width: frame.fullWindow ? frame.width : Math.min(640, frame.width - 80)
        height: frame.fullWindow ? frame.height
              : frame.isScrollable ? Math.max(frame.height - 48, Math.min(frame.dialogMinHeight, frame.height))
              : Math.min(frame.height - 48, Math.max(frame.dialogMinHeight, header.height + body.height))
        opacity: frame.fullWindow ? 1 : 0
        Component.onCompleted: opacity = 1
        Behavior on opacity { enabled: !frame.fullWindow; NumberAnimation { duration: 150 } }

        MouseArea { anchors.fill: parent } // taps inside never reach the barrier

        // The title bar stays in place; only what is under it scrolls.
        Item {
            id: header
            width: box.width
            height: frame.showTitleBar ? titleRow.height + 20 + divider.height + 10 : 10

            Item {
                id: titleRow
                visible: frame.showTitleBar
                x: 20
                y: 20
                width: parent.width - 40
                height: Math.max(titleText.implicitHeight, closeButton.height)

                Text {
                    id: titleText
                    objectName: "dialogTitle"
                    anchors.left: parent.left
                    anchors.right: closeButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: frame.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    color: Theme.color(ColorKey.LightGrayText)
                }
                ToolButton {
                    id: closeButton
                    objectName: "dialogClose"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    contentItem: Item {
                        CloseCrossIcon { anchors.centerIn: parent; size: 24; color: Theme.color(ColorKey.LightGrayText) }
                    }
                    onClicked: frame.close()
                }
            }
            Rectangle {
                id: divider
                visible: frame.showTitleBar
                anchors.top: titleRow.bottom
                width: parent.width
                height: 1
                color: Theme.color(ColorKey.SelectedChip)
            }
        }

        Flickable {
            id: scroller
            objectName: "dialogScroller"
            anchors.fill: parent
            anchors.topMargin: header.height
            // What scrolls stays under the title bar, never over it.
            clip: true
            contentWidth: width
            contentHeight: frame.isScrollable ? height : body.height
            interactive: !frame.isScrollable && contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: scroller.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

            Item {
                id: body
                width: box.width
                height: frame.isScrollable ? Math.max(0, box.height - header.height)
                                           : loader.height + frame.insets.top + frame.insets.bottom

                DialogContentLoader {
                    id: loader
                    objectName: "dialogContent"
                    x: frame.insets.left
                    y: frame.insets.top
                    width: body.width - frame.insets.left - frame.insets.right
                    height: frame.isScrollable ? body.height - frame.insets.top - frame.insets.bottom : undefined
                    content: frame.content
                    contentProperties: frame.contentProperties
                }
            }
        }
    }
}
