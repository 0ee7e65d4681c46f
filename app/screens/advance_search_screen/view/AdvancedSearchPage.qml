import QtQuick
import QtQuick.Controls
import Orvane

// The free-JQL tab: opens with the form's JQL; what is typed here is what a
// search from this tab runs.
Item {
    id: page
    objectName: "advancedSearchPage"

    property string initialText: ""
    // Enter in the field: the search runs as from the search button.
    signal searchRequested()
    readonly property alias jqlText: input.text

    Component.onCompleted: input.text = initialText

    Column {
        x: 12
        width: parent.width - 24
        spacing: 8

        Text {
            width: parent.width
            text: L.text("enterJQLStatement")
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color(ColorKey.SecondaryText)
        }

        TextArea {
            id: input
            objectName: "advancedSearchJqlInput"
            width: parent.width
            wrapMode: TextEdit.Wrap
            placeholderText: L.text("typeHere", "Type Here")
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color(ColorKey.PrimaryText)
            // Enter runs the search; Shift+Enter starts a new line.
            Keys.onReturnPressed: event => page.enter(event)
            Keys.onEnterPressed: event => page.enter(event)
        }
    }

    function enter(event) {
        if (event.modifiers & Qt.ShiftModifier) {
            event.accepted = false
            return
        }
        event.accepted = true
        page.searchRequested()
    }
}
