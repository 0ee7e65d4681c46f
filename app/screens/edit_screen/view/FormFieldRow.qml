import QtQuick
import Orvane

// One row of the edit or transition form: the editor its model asks for,
// given what the editor takes. A row without an editor is an empty box.
Item {
    id: row
    objectName: "formRow_" + rowKey

    required property string rowKind
    required property url editorUrl
    required property var editorProperties
    required property string rowKey
    required property string fieldId
    required property int editorIndex
    // What the site said about this field's value; stays until it changes.
    required property string fieldError

    implicitHeight: rowKind === "empty" ? 0 : editor.implicitHeight + (errorText.text.length > 0 ? errorText.height : 0)
    height: implicitHeight

    function load() {
        if (rowKind === "empty") {
            editor.source = ""
            return
        }
        const props = {}
        for (const name in editorProperties)
            props[name] = editorProperties[name]
        editor.setSource(editorUrl, props)
    }
    onEditorUrlChanged: load()
    onRowKindChanged: load()
    onEditorPropertiesChanged: {
        if (!editor.item) {
            load()
            return
        }
        for (const name in editorProperties)
            editor.item[name] = editorProperties[name]
    }
    Component.onCompleted: load()

    Loader {
        id: editor
        objectName: "formRowEditor"
        width: parent.width
        onLoaded: item.width = Qt.binding(function() { return editor.width })
    }
    FieldErrorText {
        id: errorText
        anchors.top: editor.bottom
        fieldId: row.fieldId
        text: row.fieldError
    }
}
