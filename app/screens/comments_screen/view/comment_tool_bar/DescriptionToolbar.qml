import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The description page: styles over the editor, inserts under it, and no
// send control; the host reads the document from the controller itself.
ColumnLayout {
    id: page
    objectName: "descriptionToolbarPage"

    property RichTextController controller
    property var document
    property FieldModelHandle fieldData: null
    property FieldFormScope formScope: null
    property bool fieldOnTransition: false
    property bool fieldInternal: false
    property string issueKey: ""
    property var visibilityValue
    property bool isEdit: false
    property bool inCreate: true

    signal sendData(string text, string visibility, bool isServiceDesk, bool replyToCustomer)
    signal visibilityChanged(string value)
    signal cancelled()
    signal replyToCustomerChanged(bool replyToCustomer)

    function focusEditor() { editor.textEdit.forceActiveFocus() }

    spacing: 0
    Component.onCompleted: if (document !== undefined && document !== null && controller) controller.setDeltaJson(document)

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
        inCreate: true
        formScope: page.formScope
        fieldData: page.fieldData
    }

    ToolbarInsertRow {
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        controller: page.controller
        issueKey: page.issueKey
        fieldData: page.fieldData
        formScope: page.formScope
    }
}
