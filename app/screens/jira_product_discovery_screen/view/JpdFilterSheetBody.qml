import QtQuick
import QtQuick.Controls
import Orvane

// The filter sheet's content: in field-list mode the search and the fields
// that can filter; in option mode the option rows of one field and "Done".
// The filters are listed above either, each with its bin.
Column {
    id: body
    objectName: "jpdFilterSheetBody"
    property var sheet: null
    property var bloc: null
    property bool wideForm: true
    readonly property bool optionMode: sheet && sheet.optionMode
    spacing: 6

    SearchTextField {
        id: search
        objectName: "jpdFilterSearch"
        visible: !body.optionMode
        width: body.width
        focusAtOnce: true
        placeholderText: L.text("searchForAField", "Search field")
        onEdited: t => body.sheet.setSearch(t)
        onEmptied: body.sheet.setSearch("")
    }
    BottomSheetsSubtitle {
        width: body.width
        text: L.text("addAFilterToControlWhichIdeasToShowInThisView", "Add a filter to control which ideas to show in this view")
    }
    BottomSheetsTitle {
        visible: body.sheet && body.sheet.filters.count === 0
        text: L.text("filterBy", "Filter by")
    }
    Repeater {
        model: body.sheet ? body.sheet.filters : null
        Column {
            required property var model
            required property int index
            width: body.width
            BottomSheetsTitle { text: index === 0 ? L.text("filterBy", "Filter by") : L.text("thenBy", "then by") }
            JpdChosenFieldRow {
                objectName: "jpdFilter_" + model.key
                width: body.width
                row: model
                onTapped: body.sheet.openFilter(index)
                JpdIconButton {
                    objectName: "jpdFilterDelete_" + model.key
                    glyph: "delete"
                    tint: Theme.color(ColorKey.AccentColor)
                    onClicked: body.sheet.deleteFilter(index)
                }
            }
        }
    }
    Item {
        visible: body.sheet && body.sheet.filters.count > 0
        width: body.width
        height: 44
        BottomSheetsClearChosenFieldsButton {
            objectName: "jpdFilterClearAll"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("clearAll", "Clear All")
            onTapped: body.sheet.clearAll()
        }
    }
    Repeater {
        model: body.sheet && !body.optionMode ? body.sheet.fields : null
        JpdFieldTile {
            required property var model
            required property int index
            objectName: "jpdFilterField_" + model.key
            width: body.width
            iconBox: 15
            row: model
            onTapped: { search.clear(); body.sheet.openField(index) }
        }
    }
    Repeater {
        model: body.sheet && body.optionMode ? body.sheet.options : null
        JpdFilterOptionRow {
            required property var model
            objectName: "jpdFilterOption_" + model.index
            width: body.width
            row: model
            bloc: body.bloc
            sheet: body.sheet
            fieldKey: body.sheet.editingKey
        }
    }
    Item {
        visible: body.optionMode
        width: body.width
        height: 50
        Button {
            objectName: "jpdFilterDone"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            contentItem: Text {
                text: L.text("done", "Done")
                font.family: "Montserrat"
                font.weight: 500
                color: Theme.color(ColorKey.AccentColor)
            }
            onClicked: body.sheet.done()
        }
    }
}
