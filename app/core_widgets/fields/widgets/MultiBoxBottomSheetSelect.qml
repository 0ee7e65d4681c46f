import QtQuick
import Orvane

// The form row of a multi-choice field: the labelled row showing the chosen
// items as removable chips (or the placeholder text while none is chosen) and
// the chevron; a tap opens the multi-choice search sheet in a panel with a
// "done" button. Everything chosen lives in the model.
Item {
    id: root
    objectName: "multiBoxSelect_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    property int index: 0
    // The form's scope: where changes are posted and the sources read the form.
    property FieldFormScope scope: null

    readonly property alias editor: fieldEditor

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    MultiBoxSelectController {
        id: fieldEditor
        model: root.model
        index: root.index
        scope: root.scope
    }

    BaseCreateWidget {
        id: frame
        width: parent.width
        model: root.model
        tapCallback: function() { fieldEditor.openAction() }
        leading: fieldEditor.chips.length > 0 ? chipsView : null
    }

    // The chips take the card's width up to the chevron.
    Component {
        id: chipsView
        Item {
            implicitWidth: Math.max(0, frame.width - 12 - 8 - 8 - 28 - 8)
            implicitHeight: flow.implicitHeight + 8
            Flow {
                id: flow
                objectName: "multiBoxChips"
                width: parent.width
                y: 4
                spacing: 8
                Repeater {
                    model: fieldEditor.chips
                    MultiBoxChipsBody {
                        required property var modelData
                        required property int index
                        objectName: "multiBoxChip_" + index
                        text: modelData.text
                        imageUrl: modelData.imageUrl
                        maxLines: modelData.maxLines
                        removeAction: function() { fieldEditor.removeChip(index) }
                    }
                }
            }
        }
    }
}
