import QtQuick
import QtQuick.Controls
import Orvane

// The fields sheet's content: search, the view's fields (switched on, moved
// by their drag handles, the first one fixed) and the other project fields.
Column {
    id: body
    objectName: "jpdFieldsSheetBody"
    property var sheet: null
    spacing: 6

    SearchTextField {
        objectName: "jpdFieldsSearch"
        width: body.width
        focusAtOnce: true
        onEdited: t => body.sheet.setSearch(t)
        onEmptied: body.sheet.setSearch("")
    }
    BottomSheetsTitle {
        objectName: "jpdFieldsInViewTitle"
        text: L.text("fieldsInThisView", "Fields in this view") + " (" + (body.sheet ? body.sheet.viewRows.count : 0) + ")"
    }
    NoMatchesFoundText { visible: body.sheet && body.sheet.viewRows.count === 0 }
    Column {
        id: viewList
        width: body.width
        // The row under a drag, and where it would be dropped.
        property int dragFrom: -1
        Repeater {
            id: viewRepeater
            model: body.sheet ? body.sheet.viewRows : null
            JpdFieldSwitchRow {
                required property var model
                required property int index
                objectName: "jpdFieldsViewRow_" + model.key
                width: body.width
                row: model
                draggable: true
                onToggled: body.sheet.toggleViewField(index)
                onDropped: dy => {
                    const target = Math.max(0, Math.min(viewRepeater.count, index + Math.round(dy / height) + (dy > 0 ? 1 : 0)))
                    body.sheet.reorder(index, target)
                }
            }
        }
    }
    Rectangle { width: body.width; height: 1; color: "#E0E0E0" }
    BottomSheetsTitle {
        objectName: "jpdAvailableFieldsTitle"
        text: L.text("availableFields", "Available fields") + " (" + (body.sheet ? body.sheet.availableRows.count : 0) + ")"
    }
    BottomSheetsSubtitle { width: body.width; text: L.text("toggleAFieldToAddItToThisView", "Toggle a field to add it to this view.") }
    NoMatchesFoundText { visible: body.sheet && body.sheet.availableRows.count === 0 }
    Repeater {
        model: body.sheet ? body.sheet.availableRows : null
        JpdFieldSwitchRow {
            required property var model
            required property int index
            objectName: "jpdFieldsAvailableRow_" + model.key
            width: body.width
            row: model
            onToggled: body.sheet.toggleAvailableField(index)
        }
    }
}
