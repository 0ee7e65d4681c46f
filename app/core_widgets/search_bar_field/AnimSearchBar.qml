import QtQuick
import QtQuick.Controls
import Orvane

// The search control of list screens' app bars. Closed, a round search icon;
// pressed, it widens to `openWidth` into a field with a back arrow and a close
// icon that turns once while the bar opens. Typed text reaches `changed(text)`
// at once or, with `debounceChanges`, once 1000 ms after the last change.
// Whether bars are open is one flag shared by every bar.
FocusScope {
    id: root

    // The width when open.
    property real openWidth: 300
    // The field's text; it stays across opening and closing, the screen clears it.
    property alias text: field.text
    property Component searchIcon: defaultSearchIcon
    property Component closeIcon: defaultCloseIcon
    property real closeIconLeftPadding: 20
    property real closeIconTopPadding: 8
    property real closeIconRightPadding: 29.5
    property real closeIconBottomPadding: 0
    property string hintText: ""
    property font hintFont: Qt.font({ family: "Montserrat", weight: 700, pixelSize: ScreenUtil.sp(20) })
    property color hintColor: Qt.rgba(1, 1, 1, 0.7)
    property int animationDurationMs: 500
    property alias debounceChanges: controller.debounceChanges
    property bool rightToLeft: AppBlocValues.isRightToLeft
    property color iconColor: Theme.color(ColorKey.PrimaryText)

    readonly property bool open: controller.open
    // 0 closed, 1 open; drives the close icon's turn.
    property real progress: 0
    readonly property alias field: field
    readonly property alias bar: bar
    readonly property alias closeButton: closeButton
    readonly property alias toggleButton: toggleButton

    signal changed(string text)
    signal closeIconTap()
    signal toggle()
    signal opened()
    signal closed()
    signal editingComplete()

    implicitWidth: openWidth
    implicitHeight: 48

    AnimSearchBarController {
        id: controller
        onTextReported: (text) => root.changed(text)
        onToggled: root.toggle()
        onOpened: root.opened()
        onClosed: root.closed()
        onEditingCompleted: root.editingComplete()
        onFocusRequested: field.forceActiveFocus()
        onKeyboardCloseRequested: {
            // Nothing to do when the bar itself holds the focus or none of it.
            if (field.activeFocus)
                field.focus = false
        }
        onRunForward: root._runTo(1)
        onRunBackward: root._runTo(0)
    }

    // Closes the bar as its back arrow does (nothing when it is closed).
    function closeBar() { if (controller.open) controller.pressButton() }

    function _runTo(target) {
        spin.stop()
        spin.to = target
        spin.duration = Math.round(root.animationDurationMs * Math.abs(target - root.progress))
        spin.start()
    }

    NumberAnimation {
        id: spin
        target: root
        property: "progress"
    }

    Rectangle {
        id: bar
        objectName: "bar"
        anchors.verticalCenter: parent.verticalCenter
        x: root.rightToLeft ? root.width - width : 0
        height: 48
        width: root.open ? root.openWidth : 48
        color: "transparent"
        radius: 30
        Behavior on width { NumberAnimation { duration: root.animationDurationMs; easing.type: Easing.OutCubic } }

        // Everything inside the 8 pixels of left padding.
        Item {
            id: content
            x: 8
            width: parent.width - 8
            height: parent.height

            Item {
                TabStop.onActivated: root.closeIconTap()
                TabStop.enabled: root.open
                id: closeButton
                objectName: "closeButton"
                y: 6
                x: root.rightToLeft ? 7 : content.width - 7 - width
                width: root.closeIconLeftPadding + closeLoader.width + root.closeIconRightPadding
                height: root.closeIconTopPadding + closeLoader.height + root.closeIconBottomPadding
                opacity: root.open ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 200 } }

                Loader {
                    id: closeLoader
                    x: root.closeIconLeftPadding
                    y: root.closeIconTopPadding
                    sourceComponent: root.closeIcon
                    rotation: root.progress * 360
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: root.open
                    onClicked: root.closeIconTap()
                }
            }

            TextField {
                id: field
                objectName: "field"
                y: 11
                readonly property real startOffset: root.open ? 40 : 20
                x: root.rightToLeft ? content.width - startOffset - width : startOffset
                width: root.openWidth / 1.7
                opacity: root.open ? 1 : 0
                enabled: root.open
                Behavior on opacity { NumberAnimation { duration: 200 } }
                leftPadding: 10
                rightPadding: 0
                topPadding: 0
                bottomPadding: 5
                topInset: 0
                bottomInset: 0
                font.family: "Montserrat"
                color: Theme.color(ColorKey.PrimaryText)
                selectByMouse: true
                inputMethodHints: Qt.ImhNone
                horizontalAlignment: root.rightToLeft ? TextInput.AlignRight : TextInput.AlignLeft
                background: Item {}
                // The hint, in its own style; it never floats.
                Text {
                    textFormat: Text.PlainText
                    objectName: "hint"
                    x: field.leftPadding
                    width: field.width - field.leftPadding
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: field.bottomPadding
                    visible: field.text.length === 0 && !field.preeditText.length
                    text: root.hintText
                    font: root.hintFont
                    color: root.hintColor
                    elide: Text.ElideRight
                    horizontalAlignment: field.horizontalAlignment
                }
                onTextEdited: controller.textEdited(text)
                onAccepted: controller.editingFinished()
            }

            Rectangle {
                TabStop.onActivated: controller.pressButton()
                objectName: "toggleSurface"
                x: root.rightToLeft ? content.width - width : 0
                anchors.verticalCenter: parent.verticalCenter
                width: 38
                height: 38
                radius: 30
                color: toggleButton.pressed ? Qt.rgba(0, 0, 0, 0.12) : "transparent"
                Behavior on color { ColorAnimation { duration: 200 } }

                MouseArea {
                    id: toggleButton
                    objectName: "toggleButton"
                    anchors.fill: parent
                    onClicked: controller.pressButton()
                }
                Loader {
                    anchors.centerIn: parent
                    sourceComponent: root.open ? backArrowIcon : root.searchIcon
                }
            }
        }
    }

    Component {
        id: defaultSearchIcon
        Canvas {
            width: 24
            height: 24
            onPaint: {
                const g = getContext("2d")
                g.reset()
                g.strokeStyle = root.iconColor
                g.lineWidth = 2
                g.beginPath(); g.arc(10, 10, 6, 0, 2 * Math.PI); g.stroke()
                g.beginPath(); g.moveTo(14.5, 14.5); g.lineTo(20, 20); g.stroke()
            }
        }
    }
    Component {
        id: defaultCloseIcon
        Canvas {
            width: 20
            height: 20
            onPaint: {
                const g = getContext("2d")
                g.reset()
                g.strokeStyle = root.iconColor
                g.lineWidth = 2
                g.beginPath(); g.moveTo(4, 4); g.lineTo(16, 16); g.moveTo(16, 4); g.lineTo(4, 16); g.stroke()
            }
        }
    }
    Component {
        id: backArrowIcon
        Canvas {
            width: 24
            height: 24
            // The arrow points towards the start side.
            transform: Scale { origin.x: 12; xScale: root.rightToLeft ? -1 : 1 }
            onPaint: {
                const g = getContext("2d")
                g.reset()
                g.strokeStyle = root.iconColor
                g.lineWidth = 2
                g.lineCap = "butt"
                g.lineJoin = "miter"
                g.beginPath(); g.moveTo(20, 12); g.lineTo(5, 12); g.stroke()
                g.beginPath(); g.moveTo(11, 5); g.lineTo(4, 12); g.lineTo(11, 19); g.stroke()
            }
        }
    }
}
