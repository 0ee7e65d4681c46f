import QtQuick
import Orvane

// The editor of a cascading select: the parent option's row and its child's
// row side by side, each half the width with 10 between them. The rows are
// ordinary single-choice rows over models made from the cascade model.
Item {
    id: root
    objectName: "cascadeField_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    property int index: 0
    property FieldFormScope scope: null

    readonly property alias editor: fieldEditor
    readonly property alias parentField: parentField
    readonly property alias childField: childField

    implicitWidth: ScreenUtil.sw(1)
    implicitHeight: Math.max(parentField.implicitHeight, childField.implicitHeight)

    CascadeFieldController {
        id: fieldEditor
        model: root.model
        index: root.index
        scope: root.scope
    }

    SelectField {
        id: parentField
        objectName: "cascadeParent"
        width: (root.width - 10) / 2
        model: fieldEditor.parentRow
    }
    SelectField {
        id: childField
        objectName: "cascadeChild"
        x: parentField.width + 10
        // The child has no label: its card lines up with the parent's.
        anchors.bottom: parentField.bottom
        width: (root.width - 10) / 2
        model: fieldEditor.childRow
    }
}
