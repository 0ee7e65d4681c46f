import QtQuick
import QtQuick.Controls
import Orvane

// The transition form's rows: one editor per field model, the comment last.
Item {
    id: body

    property TransitionScreenController controller: null

    readonly property alias rows: rows
    readonly property alias list: list

    IssueFormRows {
        id: rows
        controller: body.controller
        tabIndex: -1
    }

    AppListView {
        id: list
        objectName: "transitionFieldList"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        topMargin: 16
        bottomMargin: 16
        spacing: 4
        clip: true
        cacheBuffer: 2000
        model: rows
        delegate: FormFieldRow {
            width: ListView.view.width
        }
    }

    // The site refused fields: the first of them comes into view.
    Connections {
        target: rows
        function onFieldErrorRowShown(row) { list.positionViewAtIndex(row, ListView.Beginning) }
    }
}
