import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The software and business page: styles over the editor; under it the
// "Restricted To" notice while the editor has the focus and a role is
// chosen, then the inserts with the visibility button, and the send icon
// (or Cancel and Save while a comment is edited).
ColumnLayout {
    id: page
    objectName: "softwareToolbarPage"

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
        option: ToolBarOption.Software
        controller: page.controller
        hasField: page.fieldData !== null
        isEdit: page.isEdit
        visibilityValue: page.visibilityValue
        focused: editor.textEdit.activeFocus
        onSendData: (text, visibility, isServiceDesk, replyToCustomer) => page.sendData(text, visibility, isServiceDesk, replyToCustomer)
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.margins: 4
        Layout.preferredHeight: 36
        radius: 15
        color: "transparent"
        ToolbarStyleRow {
            anchors.fill: parent
            controller: page.controller
            dividerAfterColour: false
        }
    }

    MyQuillEditor {
        id: editor
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: implicitHeight
        controller: page.controller
        issueKey: page.issueKey
        isDescription: false
        inCreate: false
        formScope: page.formScope
        fieldData: page.fieldData
        sendAction: logic.showSendButton || logic.showCancelSave ? (() => logic.send(false)) : null
    }

    PastedPictureWait {
        controller: logic
    }

    Row {
        objectName: "restrictedToNotice"
        visible: logic.restrictedTo.length > 0
        Layout.margins: 8
        Text { text: L.text("restrictedTo", "Restricted To") + " "; textFormat: Text.PlainText; color: "black"; font.pixelSize: 13 }
        Text { objectName: "restrictedToRole"; text: logic.restrictedTo; textFormat: Text.PlainText; color: "red"; font.pixelSize: 13 }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(50, insertRow.implicitHeight + 10)
        radius: 15
        color: "transparent"
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolbarInsertRow {
                id: insertRow
                Layout.fillWidth: true
                Layout.fillHeight: true
                controller: page.controller
                issueKey: page.issueKey
                fieldData: page.fieldData
                formScope: page.formScope
                showVisibility: true
                onVisibilityChanged: value => page.visibilityChanged(value)
            }
            ToolButton {
                objectName: "toolbarSend"
                visible: logic.showSendButton
                text: "\u27A4"
                font.pixelSize: 18
                onClicked: logic.send(false)
            }
            Button {
                objectName: "toolbarCancel"
                visible: logic.showCancelSave
                text: L.text("cancel", "Cancel")
                flat: true
                onClicked: page.cancelled()
            }
            Item { visible: logic.showCancelSave; implicitWidth: 10 }
            Button {
                objectName: "toolbarSave"
                visible: logic.showCancelSave
                text: L.text("save", "Save")
                palette.button: Theme.color(ColorKey.AccentColor)
                palette.buttonText: "white"
                onClicked: logic.send(false)
            }
            Item { visible: logic.showCancelSave; implicitWidth: 10 }
        }
    }
}
