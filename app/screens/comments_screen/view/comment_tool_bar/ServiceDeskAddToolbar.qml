import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The service-desk page: styles over the editor, inserts under it. A comment
// is sent through the menu of "Reply to customer" and "Add internal note"; a
// rich-text field (the transition comment) has no send control: its text is
// handed back half a second after each pause in typing, and a switch above
// the editor chooses between a reply and an internal note.
ColumnLayout {
    id: page
    objectName: "serviceDeskToolbarPage"

    property RichTextController controller
    property var document
    property FieldModelHandle fieldData: null
    property FieldFormScope formScope: null
    property bool fieldOnTransition: false
    property bool fieldInternal: false
    property string issueKey: ""
    property var visibilityValue
    property bool isEdit: false
    property bool inCreate: false

    signal sendData(string text, string visibility, bool isServiceDesk, bool replyToCustomer)
    signal visibilityChanged(string value)
    signal cancelled()
    signal replyToCustomerChanged(bool replyToCustomer)

    readonly property alias pageController: logic
    function focusEditor() { editor.textEdit.forceActiveFocus() }

    spacing: 0
    Component.onCompleted: if (document !== undefined && document !== null && controller) controller.setDeltaJson(document)

    CommentToolbarPageController {
        id: logic
        issueKey: page.issueKey
        option: ToolBarOption.ServiceDesk
        controller: page.controller
        hasField: page.fieldData !== null
        fieldOnTransition: page.fieldOnTransition
        fieldInternal: page.fieldInternal
        isEdit: page.isEdit
        visibilityValue: page.visibilityValue
        focused: editor.textEdit.activeFocus
        onSendData: (text, visibility, isServiceDesk, replyToCustomer) => page.sendData(text, visibility, isServiceDesk, replyToCustomer)
        onReplyToCustomerChanged: value => page.replyToCustomerChanged(value)
    }

    Row {
        objectName: "replySwitch"
        visible: logic.showReplySwitch
        Layout.margins: 4
        spacing: 0
        Repeater {
            model: [{ value: true, text: "Reply to customer", icon: "\u2709" }, { value: false, text: "Internal", icon: "\u{1F512}" }]
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "replySwitch_" + index
                readonly property bool chosen: logic.replyToCustomerSelected === modelData.value
                // A tab stop: Enter and Space choose it as a tap does.
                TabStop.onActivated: if (!chosen) logic.chooseReplyToCustomer(modelData.value)
                width: segmentText.implicitWidth + 28
                height: 32
                radius: 6
                border.color: Theme.color(ColorKey.LightGrayText)
                color: chosen ? Theme.color(ColorKey.SelectedChip) : Theme.color(ColorKey.UnselectedChip)
                Text {
                    textFormat: Text.PlainText
                    id: segmentText
                    anchors.centerIn: parent
                    text: modelData.icon + " " + modelData.text
                    font.pixelSize: 13
                }
                TapHandler {
                    onTapped: if (!parent.chosen) logic.chooseReplyToCustomer(modelData.value)
                }
            }
        }
    }

    ToolbarStyleRow {
        Layout.fillWidth: true
        controller: page.controller
    }

    MyQuillEditor {
        id: editor
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: implicitHeight
        controller: page.controller
        issueKey: page.issueKey
        isDescription: false
        inCreate: page.inCreate
        formScope: page.formScope
        fieldData: page.fieldData
        sendAction: logic.showSendButton || logic.showCancelSave ? (() => page.toggleMenu()) : null
    }

    PastedPictureWait {
        controller: logic
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        ToolbarInsertRow {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            controller: page.controller
            issueKey: page.issueKey
            fieldData: page.fieldData
            formScope: page.formScope
            showCanned: true
        }
        Button {
            objectName: "toolbarCancel"
            visible: logic.showCancelSave
            text: L.text("cancel", "Cancel")
            flat: true
            onClicked: page.cancelled()
        }
        Item {
            id: sendAnchor
            visible: logic.showSendButton || logic.showCancelSave
            implicitWidth: logic.showCancelSave ? saveButton.implicitWidth : sendButton.implicitWidth
            implicitHeight: 36
            ToolButton {
                id: sendButton
                objectName: "toolbarSend"
                visible: logic.showSendButton
                anchors.centerIn: parent
                text: "\u27A4"
                font.pixelSize: 18
                onClicked: page.toggleMenu()
            }
            Button {
                id: saveButton
                objectName: "toolbarSave"
                visible: logic.showCancelSave
                anchors.centerIn: parent
                text: L.text("save", "Save")
                palette.button: Theme.color(ColorKey.AccentColor)
                palette.buttonText: "white"
                onClicked: page.toggleMenu()
            }
            Menu {
                id: sendMenu
                objectName: "sendMenu"
                // Above the button, its right edge at the button's, and kept inside the window.
                x: sendAnchor.width - width
                y: -height
                margins: 8
                MenuItem {
                    objectName: "sendReplyToCustomer"
                    text: L.text("replyToCustomer", "Reply to customer")
                    background: Rectangle { color: Theme.color(ColorKey.ShadowBlue) }
                    onTriggered: logic.send(true)
                }
                MenuItem {
                    objectName: "sendInternalNote"
                    text: L.text("addInternalNote", "Add internal note")
                    onTriggered: logic.send(false)
                }
            }
        }
    }

    function toggleMenu() {
        if (!logic.canSend)
            return
        if (sendMenu.opened)
            sendMenu.close()
        else
            sendMenu.open()
    }
}
