import QtQuick
import QtQuick.Controls
import Orvane

// A multi-column Elements Connect field: the columns' editors in column
// order (the first carries the field's label), then a divider. A choice in
// one column narrows the later ones; the form reads the field's value when
// it saves, so the columns post nothing.
Item {
    id: root
    objectName: "elementConnectField_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    property int index: 0
    property FieldFormScope scope: null

    implicitHeight: stack.implicitHeight

    ElementConnectFieldEditor {
        id: fieldEditor
        model: root.model
    }

    Column {
        id: stack
        width: parent.width

        Repeater {
            model: fieldEditor.columns
            delegate: Loader {
                id: column
                required property var modelData
                required property int index
                objectName: "elementConnectColumn_" + index
                width: stack.width
                Component.onCompleted: setSource(
                    modelData.isSelect ? "qrc:/Orvane/core_widgets/fields/widgets/SelectField.qml"
                                       : "qrc:/Orvane/core_widgets/fields/widgets/MultiBoxBottomSheetSelect.qml",
                    { model: modelData.handle, index: -1, scope: root.scope })
                onLoaded: item.width = Qt.binding(function() { return column.width })
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: "#E1E4E8"
        }
        Item {
            width: 1
            height: 20
        }
    }
}
