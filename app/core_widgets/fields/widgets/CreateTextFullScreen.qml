import QtQuick
import Orvane

// The rich-text field's editor panel: the toolbar page its form chooses,
// over the field's own editor controller, at most 640 by 400. It grows with
// what the editor holds (a picture, more lines) from 260 up to that height,
// so a picture shows whole above the bar under the editor; past it the
// editor scrolls.
PanelField {
    id: panel
    objectName: "createTextFullScreen_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    property int position: 0
    property FieldFormScope formScope: null
    property var projectType
    property string issueKey: ""
    readonly property alias editor: fieldEditor

    implicitHeight: Math.max(260, Math.min(maxHeight, toolbar.implicitHeight))
    implicitWidth: 640

    MarkdownFieldEditor {
        id: fieldEditor
        model: panel.model
        position: panel.position
        formScope: panel.formScope
        projectType: panel.projectType
        issueKey: panel.issueKey
    }

    CommentToolbar {
        id: toolbar
        objectName: "fieldToolbar"
        width: panel.width
        height: panel.height
        controller: fieldEditor.controller
        document: fieldEditor.documentJson
        fieldData: panel.model
        formScope: panel.formScope
        fieldOnTransition: fieldEditor.onTransition
        fieldInternal: fieldEditor.fieldInternal
        issueKey: fieldEditor.attachIssueKey
        visibilityValue: fieldEditor.visibilityValue
        projectType: fieldEditor.toolbarProjectType
        onSendData: (text, visibility, isServiceDesk, replyToCustomer) =>
                    fieldEditor.sendData(text, visibility, isServiceDesk, replyToCustomer)
        onReplyToCustomerChanged: value => fieldEditor.replyToCustomerChanged(value)
        onVisibilityChanged: value => fieldEditor.visibilityPicked(value)
    }
}
