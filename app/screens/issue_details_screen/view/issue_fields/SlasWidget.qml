import QtQuick
import Orvane

// The SLA section of a service-desk issue: one row per running SLA cycle, or
// per completed cycle of an SLA that has none running. Nothing shows until
// the SLAs are in; when they cannot be read the section says why and offers
// Retry.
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
        FailureState {
            objectName: "slasFailure"
            namePrefix: "slasFailure"
            visible: presenter.failure.length > 0
            width: parent.width
            height: visible ? implicitHeight : 0
            title: L.text("slasNotLoaded", "The SLAs could not be loaded.")
            message: presenter.failure
            onRetry: presenter.retry()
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
