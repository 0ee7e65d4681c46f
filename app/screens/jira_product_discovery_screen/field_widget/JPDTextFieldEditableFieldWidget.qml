import QtQuick
import Orvane

// The editor of a summary or text field: the boxed input, up to 5 lines,
// holding the starting text. Every change, the empty text included, is
// reported whole through `reported`.
Item {
    id: view
    objectName: "jpdTextEditable"
    property string ideaKey
    property bool shownInView: true
    property string startText: ""
    signal reported(string value)
    implicitHeight: shownInView ? input.implicitHeight : 0
    height: implicitHeight
    visible: shownInView

    CreateTextInput {
        id: input
        objectName: "jpdTextEditableInput"
        width: parent.width
        bodyText: view.startText
        maxLines: 5
        isFocused: true
        onChanged: text => view.reported(text)
        onEmptyValue: text => view.reported("")
    }
}
