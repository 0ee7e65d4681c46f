import QtQuick
import Orvane

// The sort sheet's content: with no sorter the search and the candidates
// under "Sort by"; with sorters their rows ("Sort by", then "then by"), each
// with its direction and delete buttons, "Clear All", then the search and the
// candidates under "then by".
Column {
    id: body
    objectName: "jpdSortSheetBody"
    property var sheet: null
    readonly property bool hasSorters: sheet && sheet.sorters.count > 0
    spacing: 8

    function clearSearch() { topSearch.clear(); lowerSearch.clear() }

    SearchTextField {
        id: topSearch
        objectName: "jpdSortSearch"
        visible: !body.hasSorters
        width: body.width
        focusAtOnce: true
        placeholderText: L.text("searchForAField", "Search field")
        onEdited: t => body.sheet.setSearch(t)
        onEmptied: body.sheet.setSearch("")
    }
    BottomSheetsSubtitle {
        width: body.width
        text: L.text("SelectTheFieldsYouWantToUseToSortIdeasInThisView", "Select the fields you want to use to sort ideas in this view")
    }
    BottomSheetsTitle { visible: !body.hasSorters; text: L.text("sortBy", "Sort by") }
    Repeater {
        model: body.sheet ? body.sheet.sorters : null
        Column {
            required property var model
            required property int index
            width: body.width
            BottomSheetsTitle { text: index === 0 ? L.text("sortBy", "Sort by") : L.text("thenBy", "then by") }
            JpdChosenFieldRow {
                objectName: "jpdSorter_" + model.key
                width: body.width
                row: model
                JpdIconButton {
                    objectName: "jpdSorterDirection_" + model.key
                    glyph: model.ascending ? "arrow_upward" : "arrow_downward"
                    onClicked: body.sheet.flip(index)
                }
                JpdIconButton {
                    objectName: "jpdSorterDelete_" + model.key
                    glyph: "delete"
                    onClicked: body.sheet.remove(index)
                }
            }
        }
    }
    Item {
        visible: body.hasSorters
        width: body.width
        height: 44
        BottomSheetsClearChosenFieldsButton {
            objectName: "jpdSortClearAll"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("clearAll", "Clear All")
            onTapped: { body.clearSearch(); body.sheet.clearAll() }
        }
    }
    Text {
        visible: body.hasSorters
        text: L.text("thenBy", "then by")
        font.family: "Montserrat"
        font.pixelSize: 14
        color: Theme.color(ColorKey.PrimaryColor)
    }
    SearchTextField {
        id: lowerSearch
        objectName: "jpdSortSearchThenBy"
        visible: body.hasSorters
        width: body.width
        placeholderText: L.text("searchForAField", "Search field")
        onEdited: t => body.sheet.setSearch(t)
        onEmptied: body.sheet.setSearch("")
    }
    Repeater {
        model: body.sheet ? body.sheet.rows : null
        JpdFieldTile {
            required property var model
            required property int index
            objectName: "jpdSortRow_" + model.key
            width: body.width
            row: model
            onTapped: { body.clearSearch(); body.sheet.add(index) }
        }
    }
}
