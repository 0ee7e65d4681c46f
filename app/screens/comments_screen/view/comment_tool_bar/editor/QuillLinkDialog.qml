import QtQuick
import QtQuick.Controls
import Orvane

// Asks for the text to show and the address of a link. OK is enabled while
// both are filled and the address (with "https://" put in front when it has
// neither "https://" nor "http://") passes the URL check.
Popup {
    id: root
    objectName: "linkDialog"
    signal accepted(string text, string link)

    property string textValue: ""
    property string linkValue: ""
    readonly property bool canPress: EditorRules.canSubmitLink(textValue, linkValue)

    parent: Overlay.overlay
    modal: true
    dim: true
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    // Wide enough for the longer hint on one line (it is not cut), within the window.
    width: Math.min(parent ? parent.width - 32 : 480,
                    Math.max(320, Math.ceil(hintMetrics.advanceWidth) + textField.leftPadding
                                  + textField.rightPadding + 2 * padding + 4))
    padding: 16

    TextMetrics {
        id: hintMetrics
        font: textField.font
        text: textField.placeholderText.length > linkField.placeholderText.length ? textField.placeholderText
                                                                                 : linkField.placeholderText
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.54) }

    function openWith(text, link) {
        textValue = text
        linkValue = link
        textField.text = text
        linkField.text = link
        open()
        textField.forceActiveFocus()
    }
    function apply() {
        if (!canPress)
            return
        const text = textValue.trim()
        const link = EditorRules.prefixedLink(linkValue).trim()
        close()
        accepted(text, link)
    }

    background: Rectangle { radius: 8; color: "white" }
    contentItem: Column {
        spacing: 8
        Text { text: L.text("text", "Text"); color: Theme.color(ColorKey.GrayText); font.pixelSize: 14 }
        TextField {
            id: textField
            objectName: "linkTextField"
            width: parent.width
            placeholderText: L.text("linkTextHint", "Please enter a text for your link (e.g., 'Learn more')")
            onTextChanged: root.textValue = text
            onAccepted: linkField.forceActiveFocus()
        }
        Text { text: L.text("link", "Link"); color: Theme.color(ColorKey.GrayText); font.pixelSize: 14 }
        TextField {
            id: linkField
            objectName: "linkUrlField"
            width: parent.width
            placeholderText: L.text("linkUrlHint", "Please enter the link address")
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText
            onTextChanged: root.linkValue = text
            onAccepted: root.apply()
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "linkCancelButton"
                text: L.text("cancel", "Cancel")
                flat: true
                onClicked: root.close()
            }
            Button {
                objectName: "linkOkButton"
                text: L.text("ok", "OK")
                enabled: root.canPress
                onClicked: root.apply()
                background: Rectangle {
                    radius: 4
                    color: root.canPress ? Theme.color(ColorKey.SelectedChip) : Theme.color(ColorKey.UnselectedChip)
                }
            }
        }
    }
}
