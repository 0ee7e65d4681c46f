import QtQuick
import Orvane

// The parent section: the parent as one row; the row opens it, the status
// chip moves it through a transition.
Item {
    id: section
    objectName: "parentFieldWidget"

    property var field
    property bool loading: false
    property var issue
    property IssueDetailsScreenBloc detailsBloc: null

    readonly property alias presenter: presenter

    LinkedIssuesPresenter {
        id: presenter
        kind: "parent"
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
            LinkedIssueRow {
                required property var modelData
                objectName: "parentRow"
                width: column.width
                height: implicitHeight
                row: modelData
                onOpen: presenter.openIssue(row)
                onStatusTapped: presenter.transition(row)
            }
        }
        Item { width: 1; height: 16 }
    }
}
