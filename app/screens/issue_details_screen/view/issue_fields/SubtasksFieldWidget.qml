import QtQuick
import Orvane

// The subtasks section: one row per sub-task; a row opens the sub-task. The
// status chip has no action here.
Item {
    id: section
    objectName: "subtasksFieldWidget"

    property var field
    property bool loading: false
    property var issue
    property IssueDetailsScreenBloc detailsBloc: null

    readonly property alias presenter: presenter

    LinkedIssuesPresenter {
        id: presenter
        kind: "subtasks"
        field: section.field ? section.field : ({})
        detailsBloc: section.detailsBloc
    }

    visible: presenter.shown
    implicitHeight: presenter.shown ? column.implicitHeight : 0

    Column {
        id: column
        width: parent.width
        visible: presenter.shown
        IssueFieldsWidgetHeader {
            width: parent.width
            field: section.field
        }
        Item { width: 1; height: 8 }
        Repeater {
            model: presenter.shown ? presenter.groups[0].rows : []
            Item {
                required property var modelData
                width: column.width
                height: subtaskRow.implicitHeight + 8
                LinkedIssueRow {
                    id: subtaskRow
                    objectName: "subtaskRow_" + parent.modelData.key
                    width: parent.width
                    height: implicitHeight
                    row: parent.modelData
                    chipActive: false
                    onOpen: presenter.openIssue(row)
                }
            }
        }
        Item { width: 1; height: 8 }
    }
}
