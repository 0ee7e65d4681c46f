import QtQuick
import Orvane

// The SLA section of a service-desk issue: one row per running SLA cycle, or
// per completed cycle of an SLA that has none running. Nothing shows until
// the SLAs are in, or when they cannot be read.
Item {
    id: section
    objectName: "slasWidget"

    property var field
    property bool loading: false
    property var issue
    property var detailsBloc

    readonly property alias presenter: presenter

    SlasPresenter {
        id: presenter
        issueKey: section.issue && section.issue.key ? String(section.issue.key) : ""
    }

    visible: presenter.shown
    implicitHeight: presenter.shown ? column.implicitHeight : 0

    Column {
        id: column
        width: parent.width
        visible: presenter.shown
        spacing: 4
        IssueFieldsWidgetHeader {
            width: parent.width
            field: section.field
        }
        Repeater {
            model: presenter.rows
            SlaRow {
                required property var modelData
                required property int index
                objectName: "slaRow_" + index
                width: column.width
                row: modelData
            }
        }
        Item { width: 1; height: 12 }
    }
}
