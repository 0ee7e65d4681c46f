import QtQuick
import QtQuick.Controls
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
    signal editingComplete()

    implicitWidth: 300
    implicitHeight: frame.implicitHeight + 2 * padding

    AppFormFiledController {
        id: controller
    }

    QtObject {
        id: internal
        property bool hintVisible: true
        readonly property bool secondLook: root.showcaseKey !== ""
        readonly property bool toggles: root.toggledIcon !== undefined && root.toggledIcon !== null
                                        && root.toggledIcon !== ""
        readonly property var shownIcon: controller.iconClicked ? root.toggledIcon : root.icon
    }

    Rectangle {
        id: frame
        x: 0
        y: root.padding
        width: root.width
        height: root.height - 2 * root.padding
        implicitHeight: internal.secondLook ? 50 : 48
        radius: 10
        color: internal.secondLook ? root.color : "white"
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
            color: internal.secondLook ? "white" : Theme.color(root.textColorKey)
            placeholderText: internal.hintVisible ? root.hintText : ""
            placeholderTextColor: Theme.color(ColorKey.Hint)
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

        // Never takes the focus, so pressing it leaves the text being edited.
        Item {
            id: iconButton
            objectName: "iconButton"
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
                onTapped: {
                    root.iconPressed()
                    controller.iconPressed(internal.toggles)
                }
            }
        }
    }

    Component.onCompleted: controller.setTextObscured(root.obscureText)
}
