import QtQuick
import QtQuick.Controls
import Orvane

// A labelled one-line input of the work-log pages: the label (with a red
// mark when required), the input on light grey and a clear cross in the
// accent colour while it holds text.
Column {
    id: root

    property string label
    property bool required: false
    property string hint
    property alias text: input.text
    property alias input: input
    property string inputName: "input"
    // What is wrong with the typed text, in red under the input.
    property string errorText

    // The user changed the text (typing or the clear cross).
    signal edited(string text)

    spacing: 8

    Row {
        visible: root.label.length > 0
        spacing: 0
        Text {
            textFormat: Text.PlainText
            text: root.label
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: 500
            color: Theme.color(ColorKey.GrayText)
        }
        Text {
            visible: root.required
            text: " *"
            font.pixelSize: 14
            color: Theme.color(ColorKey.RedColor)
        }
    }

    Rectangle {
        width: root.width
        height: 48
        radius: 6
        color: "#F4F5F7"
        TextField {
            id: input
            objectName: root.inputName
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: clear.visible ? clear.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: root.hint
            placeholderTextColor: Theme.color(ColorKey.LightGrayText)
            color: Theme.color(ColorKey.PrimaryText)
            font.family: Theme.fontFamily
            font.pixelSize: 14
            selectByMouse: true
            background: Item {}
            onTextEdited: root.edited(text)
        }
        ToolButton {
            id: clear
            objectName: root.inputName + "Clear"
            visible: input.text.length > 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            text: "×"
            font.pixelSize: 18
            palette.buttonText: Theme.color(ColorKey.AccentColor)
            onClicked: {
                input.clear()
                root.edited("")
            }
        }
    }
    Text {
        objectName: root.inputName + "Error"
        visible: root.errorText.length > 0
        width: root.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: root.errorText
        color: Theme.color(ColorKey.RedColor)
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
}
