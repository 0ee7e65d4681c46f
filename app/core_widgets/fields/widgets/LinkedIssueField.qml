import QtQuick
import Orvane

// The editor of the linked-issues field: the link-type row above the issues
// row, in a column only as tall as the two. The inner rows post nothing to the
// form; the field's value is read when the form submits.
Item {
    id: root
    objectName: "linkedIssueField_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    property int index: 0
    property FieldFormScope scope: null
    // Empty on the create form; the edited or transitioned issue's key otherwise.
    property string issueKey: ""

    readonly property alias editor: fieldEditor
    readonly property alias linkTypeField: linkTypeField
    readonly property alias issuesField: issuesField

    implicitWidth: ScreenUtil.sw(1)
    implicitHeight: column.implicitHeight

    LinkedIssueFieldController {
        id: fieldEditor
        issueKey: root.issueKey
        scope: root.scope
        model: root.model
    }

    Column {
        id: column
        width: parent.width
        SelectField {
            id: linkTypeField
            objectName: "linkedIssueType"
            width: parent.width
            model: fieldEditor.linkTypeRow
        }
        MultiBoxBottomSheetSelect {
            id: issuesField
            objectName: "linkedIssueIssues"
            width: parent.width
            model: fieldEditor.issuesRow
        }
    }
}
