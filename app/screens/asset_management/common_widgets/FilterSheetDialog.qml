import QtQuick
import QtQuick.Controls
import Orvane

// The Advanced AQL sheet's body: the AQL field and "Cancel" / "Search". From
// the schemas and types lists (`opensNewList`) Search makes the AQL's objects
// list the home page; on an objects list it searches that list's bloc by AQL,
// and Cancel starts the list again with its own AQL.
Rectangle {
    id: dialog
    objectName: "filterSheetDialog"

    property string labelText: L.text("advancedAql", "Advanced AQL")
    property string workspaceId
    property bool opensNewList: false
    property string schemaJson
    property string objecttypeJson
    property string aql
    property ObjectsListBloc bloc: null
    // The opener's field (kept between openings); a new one when not given.
    property FieldModelHandle fieldModel: null
    readonly property FieldModelHandle usedModel: fieldModel ? fieldModel : ownModel
    property FieldModelHandle ownModel: null

    // Search or Cancel was pressed on an objects list (the opener leaves search mode).
    signal closeRequested()
    // The sheet is to close.
    signal done()

    color: "white"
    implicitHeight: column.implicitHeight + 20

    Component.onCompleted: if (!fieldModel) ownModel = ObjectsListPages.aqlFieldModel(dialog, labelText)

    Column {
        id: column
        width: parent.width
        spacing: 10
        TextInputField {
            objectName: "aqlField"
            anchors.horizontalCenter: parent.horizontalCenter
            width: dialog.width * 0.95
            model: dialog.usedModel
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: dialog.width * 0.025
            spacing: 8
            Button {
                objectName: "aqlCancel"
                flat: true
                text: L.text("cancel", "Cancel")
                onClicked: {
                    if (!dialog.opensNewList) {
                        ObjectsListPages.aqlCancel(false, dialog.bloc, dialog.workspaceId, dialog.schemaJson,
                                                   dialog.aql, dialog.objecttypeJson)
                        dialog.closeRequested()
                    }
                    dialog.done()
                }
            }
            Button {
                objectName: "aqlSearch"
                text: L.text("search", "Search")
                onClicked: {
                    const closes = ObjectsListPages.aqlSearch(dialog.opensNewList, dialog.bloc,
                                                              ObjectsListPages.aqlText(dialog.usedModel),
                                                              ObjectsListPages.aqlTyped(dialog.usedModel),
                                                              dialog.schemaJson, dialog.workspaceId)
                    if (!closes)
                        return
                    if (!dialog.opensNewList)
                        dialog.closeRequested()
                    dialog.done()
                }
            }
        }
    }
}
