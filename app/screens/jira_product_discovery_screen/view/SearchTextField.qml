import QtQuick
import QtQuick.Controls
import Orvane

// The one-line search box of the Product Discovery sheets: `edited` with
// every non-empty text, `emptied` when the text becomes empty.
TextField {
    id: field
    property bool focusAtOnce: false
    signal edited(string text)
    signal emptied()
    height: 45
    leftPadding: 10
    rightPadding: 10
    placeholderText: L.text("searchAllProjectFields", "Search all project fields")
    font.family: "Montserrat"
    font.pixelSize: 14
    background: Rectangle { radius: 7; border.color: "#D0D0D0"; color: "white" }
    onTextEdited: text.length > 0 ? field.edited(text) : field.emptied()
    // Enter runs the search at once with the text as it stands.
    onAccepted: text.length > 0 ? field.edited(text) : field.emptied()
    Component.onCompleted: if (focusAtOnce) forceActiveFocus()
}
