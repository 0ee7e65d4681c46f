import QtQuick
import QtQuick.Controls
import Orvane

// The form tab: contain text, project, type, status and assignee, the further
// fields the user added, the order field with ASC / DESC and "Add another
// field". It loads the form from the site each time it is made and on a pull.
Item {
    id: page
    objectName: "issueSearchScreen"

    property var bloc: null
    readonly property var st: bloc ? bloc.state : ({ kind: "" })
    readonly property bool loaded: st.kind === "AdvancedSearchDataLoaded"

    Component.onCompleted: if (bloc) bloc.loadAdvancedSearch()

    component NotAvailable: Text {
        width: parent ? parent.width : 0
        horizontalAlignment: Text.AlignHCenter
        text: L.text("errorFetchingData", "N/A")
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: "black"
    }

    // A choice row, or "N/A" when its model could not be built.
    component ChoiceRow: Item {
        id: row
        property var handle: null
        property string name: ""
        width: parent ? parent.width : 0
        height: handle ? editor.implicitHeight : na.implicitHeight
        MultiBoxBottomSheetSelect {
            id: editor
            width: parent.width
            visible: !!row.handle
            model: row.handle ? row.handle : null
        }
        NotAvailable {
            id: na
            objectName: "advancedSearchNA_" + row.name
            visible: !row.handle
        }
    }

    BusyIndicator {
        objectName: "advancedSearchLoading"
        anchors.centerIn: parent
        visible: page.st.kind === "LoadAdvancedSearchData"
        running: visible
        palette.dark: Theme.color(ColorKey.PrimaryColor)
    }

    NotAvailable {
        objectName: "advancedSearchError"
        anchors.centerIn: parent
        visible: page.st.kind === "ErrorLoadAdvancedSearchData"
    }

    Flickable {
        id: form
        objectName: "advancedSearchForm"
        anchors.fill: parent
        visible: page.loaded
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -60 && page.bloc) page.bloc.loadAdvancedSearch()

        Column {
            id: column
            x: 12
            width: form.width - 24
            spacing: 8

            TextInputField {
                width: column.width
                visible: !!page.st.containText
                model: page.st.containText ? page.st.containText : null
            }
            NotAvailable { visible: page.loaded && !page.st.containText }

            ChoiceRow { handle: page.st.projectField || null; name: "project" }
            ChoiceRow { handle: page.st.typeField || null; name: "type" }
            ChoiceRow { handle: page.st.statusField || null; name: "status" }
            ChoiceRow { handle: page.st.assigneeField || null; name: "assignee" }

            Text {
                TabStop.onActivated: page.bloc.removeSaved()
                objectName: "advancedSearchRemoveSaved"
                width: column.width
                horizontalAlignment: Text.AlignRight
                visible: (page.st.otherFieldList || []).length > 0 && page.st.hasOtherFields === true
                text: L.text("removeSavedField", "Remove saved fields")
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.underline: true
                color: Theme.color(ColorKey.AccentColor)
                MouseArea {
                    anchors.fill: parent
                    onClicked: page.bloc.removeSaved()
                }
            }

            Repeater {
                model: page.st.otherFieldList || []
                delegate: Loader {
                    required property var modelData
                    required property int index
                    objectName: "advancedSearchOtherField_" + index
                    width: column.width
                    sourceComponent: modelData.isText ? otherText : otherChoice
                    Component {
                        id: otherText
                        TextInputField { width: column.width; model: modelData.handle }
                    }
                    Component {
                        id: otherChoice
                        MultiBoxBottomSheetSelect { width: column.width; model: modelData.handle }
                    }
                }
            }

            ChoiceRow { handle: page.st.orderByField || null; name: "orderBy" }

            Row {
                spacing: 24
                RadioButton {
                    objectName: "advancedSearchAsc"
                    text: L.text("asc", "ASC")
                    checked: page.bloc && page.bloc.sortOrder === "ASC"
                    onClicked: page.bloc.sortOrder = "ASC"
                }
                RadioButton {
                    objectName: "advancedSearchDesc"
                    text: L.text("desc", "DESC")
                    checked: page.bloc && page.bloc.sortOrder === "DESC"
                    onClicked: page.bloc.sortOrder = "DESC"
                }
            }

            Item {
                width: column.width
                height: addButton.implicitHeight
                visible: page.st.hasFieldsSearch === true
                Button {
                    id: addButton
                    objectName: "advancedSearchAddField"
                    anchors.right: parent.right
                    flat: true
                    text: "+  " + L.text("addAnotherField", "Add another field")
                    font.family: Theme.fontFamily
                    palette.buttonText: Theme.color(ColorKey.AccentColor)
                    onClicked: page.bloc.addAnotherField()
                }
            }
        }
    }
}
