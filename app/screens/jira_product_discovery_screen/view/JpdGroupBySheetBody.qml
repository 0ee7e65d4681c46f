import QtQuick
import Orvane

// The group-by sheet's content: search, the chosen field with its cross, and
// the fields that can group.
Column {
    id: body
    objectName: "jpdGroupBySheetBody"
    property var sheet: null
    spacing: 8
    SearchTextField {
        id: search
        objectName: "jpdGroupBySearch"
        width: body.width
        focusAtOnce: true
        placeholderText: L.text("searchForAField", "Search field")
        onEdited: t => body.sheet.setSearch(t)
        onEmptied: body.sheet.setSearch("")
    }
    BottomSheetsSubtitle {
        width: body.width
        text: L.text("SelectAFieldTheDifferentValuesOfThatFieldWillBeSwimlanesInYourList",
                     "Select a field. The different values of that field will be swimlanes in your list.")
    }
    BottomSheetsTitle { text: L.text("groupBy", "Group by") }
    JpdChosenFieldRow {
        objectName: "jpdGroupByChosen"
        visible: body.sheet && body.sheet.hasChosen
        width: body.width
        row: body.sheet ? body.sheet.chosen : ({})
        JpdIconButton {
            objectName: "jpdGroupByRemove"
            glyph: "clear"
            tint: Theme.color(ColorKey.LightGrayText)
            onClicked: body.sheet.remove()
        }
    }
    Repeater {
        model: body.sheet ? body.sheet.rows : null
        JpdFieldTile {
            required property var model
            required property int index
            objectName: "jpdGroupByRow_" + model.key
            width: body.width
            row: model
            onTapped: { search.clear(); body.sheet.choose(index) }
        }
    }
}
