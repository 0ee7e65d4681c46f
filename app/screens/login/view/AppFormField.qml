import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Orvane

// The single-line text field of the sign-in screens: a coloured frame with
// curved corners around the text and a trailing icon button. With a
// `toggledIcon`, each press of the icon shows or hides the text, and the icon
// follows. The hint shows only while the field has no focus.
Item {
    id: root

    property string initialValue
    property string hintText
    // Set: the field's second look (no borders, text in `color`).
    property string showcaseKey
    property string showcaseDescription
    property int keyboardType: Qt.ImhNone
    property real padding: 8
    property bool obscureText: false
    property int textInputAction: Qt.EnterKeyDone
    property bool autovalidate: false
    property color color: Theme.color(ColorKey.LoginScreenMain)
    // A glyph code of the icon font, or SVG markup / an icon name.
    property var icon
    property var toggledIcon
    property color iconColor: Theme.color(ColorKey.LoginScreenMain)
    property real iconSize: 24
    property int textAlign: TextInput.AlignHCenter
    property int textAlignVertical: TextInput.AlignVCenter
    property int textColorKey: ColorKey.LoginScreenMain

    property alias text: input.text
    readonly property alias input: input
    readonly property alias controller: controller
    readonly property bool hintVisible: internal.hintVisible

    signal edited(string text)
    signal iconPressed()
    // Whether the icon does something when pressed (a toggle does; a page that
    // handles iconPressed sets it): only then is it a stop of the Tab order.
    property bool iconActs: internal.toggles
    signal editingComplete()
    // The onboarding highlight was ended by a press.
    signal showcaseFinished()

    // The highlight while it is drawn (over the whole window), else null.
    readonly property Item showcaseItem: internal.highlight

    // Draws the onboarding highlight of a field with a showcase key: the
    // window darkened but for the field, the field outlined with rounded
    // corners and the description in a white tooltip. The next press
    // anywhere ends it and still reaches what was pressed. False (nothing
    // drawn) without a key.
    function startShowcase() {
        if (!internal.secondLook || internal.highlight || !root.Window.window)
            return false
        internal.highlight = highlightComponent.createObject(root.Window.window.contentItem)
        return internal.highlight !== null
    }
    function endShowcase() {
        if (!internal.highlight)
            return
        internal.highlight.destroy()
        internal.highlight = null
        root.showcaseFinished()
    }

    implicitWidth: 300
    implicitHeight: frame.implicitHeight + 2 * padding

    AppFormFiledController {
        id: controller
    }

    QtObject {
        id: internal
        property bool hintVisible: true
        property Item highlight: null
        readonly property bool secondLook: root.showcaseKey !== ""
        readonly property bool toggles: root.toggledIcon !== undefined && root.toggledIcon !== null
                                        && root.toggledIcon !== ""
        readonly property var shownIcon: controller.iconClicked ? root.toggledIcon : root.icon
    }

    Rectangle {
        id: frame
        objectName: "frame"
        x: 0
        y: root.padding
        width: root.width
        height: root.height - 2 * root.padding
        implicitHeight: internal.secondLook ? 50 : 48
        radius: 10
        // The second look draws the text, the hint and the icon in `color`, so
        // its box takes only a light tint of it (a box in `color` itself would
        // hide all three).
        color: internal.secondLook ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0.08) : "white"
        border.width: internal.secondLook ? 0 : 1
        border.color: root.color
        opacity: root.enabled ? 1 : 0.6

        TextField {
            id: input
            objectName: "input"
            anchors.left: parent.left
            anchors.right: iconButton.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 8
            text: root.initialValue
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: internal.secondLook ? root.color : Theme.color(root.textColorKey)
            placeholderText: internal.hintVisible ? root.hintText : ""
            placeholderTextColor: internal.secondLook ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0.7)
                                                      : Theme.color(ColorKey.Hint)
            horizontalAlignment: root.textAlign
            verticalAlignment: root.textAlignVertical
            echoMode: controller.obscureText ? TextInput.Password : TextInput.Normal
            inputMethodHints: root.keyboardType | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            EnterKey.type: root.textInputAction
            enabled: root.enabled
            selectByMouse: true
            background: Item {}
            onTextEdited: root.edited(text)
            onEditingFinished: if (activeFocus) root.editingComplete()
            Keys.onReturnPressed: root.editingComplete()
            Keys.onEnterPressed: root.editingComplete()
            onActiveFocusChanged: internal.hintVisible = !activeFocus
        }

        // A press of the pointer never takes the focus, so it leaves the text
        // being edited; Tab reaches it and Enter or Space presses it.
        Item {
            id: iconButton
            objectName: "iconButton"
            function press() {
                root.iconPressed()
                controller.iconPressed(internal.toggles)
            }
            TabStop.onActivated: press()
            TabStop.enabled: root.iconActs
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? root.iconSize + 8 : 0
            height: root.iconSize + 8
            visible: internal.shownIcon !== undefined && internal.shownIcon !== null && internal.shownIcon !== ""

            KestronaGlyph {
                anchors.centerIn: parent
                visible: typeof internal.shownIcon === "number"
                code: typeof internal.shownIcon === "number" ? internal.shownIcon : 0
                color: root.iconColor
                size: root.iconSize
            }
            SvgPicture {
                anchors.centerIn: parent
                width: root.iconSize
                height: root.iconSize
                visible: typeof internal.shownIcon === "string"
                svg: typeof internal.shownIcon === "string" ? internal.shownIcon : ""
                tint: root.iconColor
            }
            TapHandler {
                onTapped: iconButton.press()
            }
        }
    }

    Component.onCompleted: controller.setTextObscured(root.obscureText)
    Component.onDestruction: if (internal.highlight) internal.highlight.destroy()

    Component {
        id: highlightComponent
        Item {
            id: highlight
            objectName: "showcaseHighlight"
            anchors.fill: parent
            z: 10000
            // The field's frame in window coordinates, 4 pixels around.
            readonly property rect target: {
                const p = frame.mapToItem(highlight, 0, 0)
                return Qt.rect(p.x - 4, p.y - 4, frame.width + 8, frame.height + 8)
            }
            Canvas {
                anchors.fill: parent
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.fillStyle = "rgba(0, 0, 0, 0.75)"
                    ctx.fillRect(0, 0, width, height)
                    ctx.globalCompositeOperation = "destination-out"
                    ctx.roundedRect(highlight.target.x, highlight.target.y, highlight.target.width,
                                    highlight.target.height, 8, 8)
                    ctx.fill()
                }
                onWidthChanged: requestPaint()
                onHeightChanged: requestPaint()
            }
            Rectangle {
                x: highlight.target.x
                y: highlight.target.y
                width: highlight.target.width
                height: highlight.target.height
                radius: 8
                color: "transparent"
                border.color: "white"
                border.width: 2
            }
            Rectangle {
                id: tooltip
                objectName: "showcaseTooltip"
                readonly property bool below: highlight.target.y + highlight.target.height + height + 12 < highlight.height
                x: Math.max(8, Math.min(highlight.width - width - 8,
                                        highlight.target.x + (highlight.target.width - width) / 2))
                y: below ? highlight.target.y + highlight.target.height + 12 : highlight.target.y - height - 12
                width: Math.min(300, highlight.width - 16)
                height: tipText.implicitHeight + 24
                radius: 8
                color: "white"
                Text {
                    textFormat: Text.PlainText
                    id: tipText
                    objectName: "showcaseDescription"
                    x: 12
                    y: 12
                    width: parent.width - 24
                    wrapMode: Text.Wrap
                    text: root.showcaseDescription
                    color: "black"
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            // keyboard: a hint over the field, gone at the next press; it passes the press on
            MouseArea {
                anchors.fill: parent
                onPressed: mouse => {
                    mouse.accepted = false
                    Qt.callLater(root.endShowcase)
                }
            }
        }
    }
}
