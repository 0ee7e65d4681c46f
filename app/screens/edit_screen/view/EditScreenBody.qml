import QtQuick
import QtQuick.Controls
import Orvane

// One body of the edit form: the field rows of the whole form (tabIndex -1)
// or of one tab of Jira's quick-edit form.
Item {
    id: body

    property EditScreenController controller: null
    property int tabIndex: -1

    readonly property alias rows: rows
    // The first field the site refused lies in this body (its tab is then
    // the one to show).
    signal fieldErrorShown()
    readonly property alias list: list

    IssueFormRows {
        id: rows
        controller: body.controller
        tabIndex: body.tabIndex
    }

    AppListView {
        id: list
        objectName: "editFieldList" + (body.tabIndex >= 0 ? "_" + body.tabIndex : "")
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
        function onFieldErrorRowShown(row) {
            list.positionViewAtIndex(row, ListView.Beginning)
            body.fieldErrorShown()
        }
    }
}
