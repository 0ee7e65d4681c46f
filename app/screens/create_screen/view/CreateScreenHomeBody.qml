import QtQuick
import QtQuick.Controls
import Orvane

// One body of the create form: a list that a pull from the top refreshes,
// holding the selectors (without tabs, or on the first tab), the linked-issue
// row on tabbed forms that need it, and the field rows.
Item {
    id: body

    property CreateScreenController controller: null
    // The tab's position, or -1 for a form without tabs.
    property int tabIndex: -1

    readonly property alias rows: rows
    // The first field the site refused lies in this body (its tab is then
    // the one to show).
    signal fieldErrorShown()
    readonly property alias list: list

    CreateFormRows {
        id: rows
        controller: body.controller
        tabIndex: body.tabIndex
    }

    AppListView {
        id: list
        objectName: "createFieldList" + (body.tabIndex >= 0 ? "_" + body.tabIndex : "")
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        topMargin: 16
        bottomMargin: 16
        clip: true
        model: rows
        boundsBehavior: Flickable.DragOverBounds
        cacheBuffer: 2000
        onDragEnded: if (contentY - originY < -topMargin - 70 && body.controller) body.controller.refresh()
        delegate: CreateFormRow {
            width: ListView.view.width
            controller: body.controller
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
