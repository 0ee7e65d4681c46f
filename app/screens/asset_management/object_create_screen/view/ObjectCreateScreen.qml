import QtQuick
import QtQuick.Controls
import Orvane

// The Assets object form: in create mode the schema and object type
// selectors, then one editor per value-editable attribute of the type; in
// edit mode the object's attributes alone. The title bar's action creates or
// saves once there are attribute fields. Every opening makes its own bloc.
Rectangle {
    id: screen
    objectName: "objectCreateScreen"

    property string workspaceId
    // The schema, the object type and the object edited as JSON texts ("" for none).
    property string schemaJson
    property string objecttypeJson
    property bool isEdit: false
    property string objectJson
    // The object's attribute records (a JSON list) in edit mode.
    property string attributesJson

    readonly property alias bloc: formBloc
    readonly property var st: formBloc.state
    readonly property bool loaded: st.kind === "ObjectCreateLoaded"
    readonly property var object: objectJson ? JSON.parse(objectJson) : ({})
    readonly property var selectorRows: loaded && !isEdit ? (st.selectors || []) : []
    readonly property var attributeRows: loaded ? (st.attributes || []) : []
    readonly property string title: isEdit ? L.text("edit", "Edit") + " " + (object.name || object.label || "")
                                           : L.text("createObject", "Create Object")

    color: "white"

    // One field: the editor its model's class asks for.
    component FieldEditorRow: Loader {
        id: rowLoader
        property var row: ({})
        property FieldFormScope scope: null
        objectName: "objectCreateField_" + (row.fieldId || "") + "_" + row.index
        active: row.kind !== "none"
        visible: active
        height: active && item ? item.implicitHeight : 0
        source: {
            switch (row.kind) {
            case "select": return "qrc:/Orvane/core_widgets/fields/widgets/SelectField.qml"
            case "date": return "qrc:/Orvane/core_widgets/fields/configs/CreateDateTimeField.qml"
            case "text": return "qrc:/Orvane/core_widgets/fields/widgets/TextInputField.qml"
            case "multi": return "qrc:/Orvane/core_widgets/fields/widgets/MultiBoxBottomSheetSelect.qml"
            case "markdown": return "qrc:/Orvane/core_widgets/fields/widgets/MarkdownBaseWidget.qml"
            default: return ""
            }
        }
        onLoaded: {
            item.width = Qt.binding(function() { return rowLoader.width })
            item.model = row.handle
            if (row.kind === "date") {
                item.position = row.index
                item.formScope = scope
            } else if (row.kind !== "text") {
                item.index = row.index
                item.scope = scope
            }
        }
    }

    ObjectCreateBloc { id: formBloc }

    Connections {
        target: formBloc
        function onCloseRequested(result) { AppNavigator.popRoute(screen, result) }
    }

    // The navigator asks this before any way out (the back arrow, Escape).
    function holdsChanges() { return formBloc.holdsChanges() }

    function start() {
        formBloc.getSchemas(workspaceId, schemaJson, objecttypeJson, isEdit, objectJson, attributesJson)
    }

    Component.onCompleted: Qt.callLater(start) // after the first frame

    // ---- the app bar ----
    Item {
        id: appBar
        width: parent.width
        height: 56
        ToolButton {
            id: backButton
            objectName: "objectCreateBack"
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            onClicked: AppNavigator.requestClose(screen)
            Text {
                anchors.centerIn: parent
                text: "arrow_back"
                font.family: "Material Icons"
                font.pixelSize: 24
                color: Theme.color(ColorKey.PrimaryText)
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "objectCreateTitle"
            anchors.left: backButton.right
            anchors.leftMargin: 4
            anchors.right: action.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: screen.title
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.color(ColorKey.PrimaryText)
        }
        Button {
            id: action
            objectName: "objectCreateAction"
            visible: screen.loaded && screen.attributeRows.length > 0
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: screen.isEdit ? L.text("edit", "Edit") : L.text("create", "Create")
            onClicked: {
                AnalyticsManager.logEvent(screen.isEdit ? "assetsEditScreenEditButton" : "assetsCreateScreenCreateButton")
                formBloc.createObject()
            }
        }
    }

    // ---- the body ----
    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        BusyIndicator {
            objectName: "objectCreateLoading"
            anchors.centerIn: parent
            visible: screen.st.kind === "ObjectCreateLoading"
            running: visible
        }
        Column {
            visible: screen.st.kind === "ObjectCreateLoadingError"
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 14
            Text {
                objectName: "objectCreateError"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: L.text("error", "error") + ", " + (screen.st.message || "")
                color: "black"
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
            Button {
                objectName: "objectCreateRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: L.text("retry", "Retry")
                onClicked: screen.start()
            }
        }

        Flickable {
            id: form
            objectName: "objectCreateForm"
            visible: screen.loaded
            anchors.fill: parent
            contentHeight: Math.max(height + 1, column.implicitHeight + 24)
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            onDragEnded: if (contentY < -60) formBloc.refresh()
            Column {
                id: column
                width: form.width - 36
                x: 18
                y: 12
                spacing: 4
                Repeater {
                    model: screen.selectorRows
                    FieldEditorRow {
                        required property var modelData
                        width: column.width
                        row: modelData
                        scope: formBloc.formScope
                    }
                }
                Rectangle {
                    objectName: "objectCreateDivider"
                    visible: screen.selectorRows.length > 0 && screen.attributeRows.length > 0
                    width: column.width
                    height: visible ? 1 : 0
                    color: "grey"
                }
                Repeater {
                    model: screen.attributeRows
                    FieldEditorRow {
                        required property var modelData
                        width: column.width
                        row: modelData
                        scope: formBloc.formScope
                    }
                }
            }
        }
    }
}
