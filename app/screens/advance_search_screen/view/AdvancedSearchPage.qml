import QtQuick
import QtQuick.Controls
import Orvane

// The free-JQL tab: opens with the form's JQL; what is typed here is what a
// search from this tab runs.
Item {
    id: page
    objectName: "advancedSearchPage"

    property string initialText: ""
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
        }
    }
}
