import QtQuick
import Orvane

// The editor of a multi-level cascading select: one single-choice row per
// level, one below the other.
Item {
    id: root
    objectName: "multiLevelCascade_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    property int index: 0
    property FieldFormScope scope: null

    readonly property alias editor: fieldEditor

    implicitWidth: ScreenUtil.sw(1)
    implicitHeight: column.implicitHeight

    MultiLevelCascadeController {
        id: fieldEditor
        model: root.model
        index: root.index
        scope: root.scope
    }

    Column {
        id: column
        width: parent.width
        Repeater {
            model: fieldEditor.levels
            Item {
                id: level
                required property var modelData
                required property int index
                objectName: "multiLevel_" + index
                width: column.width
                height: row.implicitHeight
                SelectField {
                    id: row
                    width: parent.width
                    model: level.modelData
                }
            }
        }
    }
}
