import QtQuick
import QtQuick.Controls
import Orvane

// One row of the create form: the editor its model asks for, given what the
// editor takes; the request-type selector also offers the switch between the
// request type's fields and the issue's own. A row without an editor is an
// empty box.
Item {
    id: row
    objectName: "createRow_" + rowKey

    required property string rowKind
    required property url editorUrl
    required property var editorProperties
    required property string rowKey
    required property bool hasValue
    required property string fieldId
    // What the site said about this field's value; stays until it changes.
    required property string fieldError
    property CreateScreenController controller: null

    implicitHeight: rowKind === "empty" ? 0 : column.implicitHeight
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

    Column {
        id: column
        width: parent.width
        Loader {
            id: editor
            objectName: "createRowEditor"
            width: parent.width
            onLoaded: item.width = Qt.binding(function() { return editor.width })
        }
        FieldErrorText {
            fieldId: row.fieldId
            text: row.fieldError
        }
        Item {
            objectName: "requestTypeSwitchRow"
            visible: row.rowKind === "requestType" && row.hasValue
            width: parent.width
            height: visible ? switchLine.implicitHeight : 0
            Row {
                id: switchLine
                anchors.right: parent.right
                spacing: 10
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L.text("useRequestTypeFields", "Use request type fields")
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.PrimaryColor)
                }
                Switch {
                    objectName: "requestTypeFieldsSwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: row.controller ? row.controller.useRequestTypeFields : false
                    onToggled: if (row.controller) row.controller.setRequestTypeFields(checked)
                }
            }
        }
        Item {
            visible: row.rowKind === "requestType"
            width: 1
            height: visible ? 15 : 0
        }
    }
}
