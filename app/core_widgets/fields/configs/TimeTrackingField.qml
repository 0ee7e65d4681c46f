import QtQuick
import Orvane

// The time-tracking rows: "Original Estimate" and, on a Data Center site,
// "Remaining Estimate", each a boxed input in Jira's duration notation. The
// text goes straight into the model; nothing is posted.
Column {
    id: root
    objectName: "timeTrackingField"

    property FieldModelHandle model
    readonly property alias editor: editor

    width: ScreenUtil.sw(1)

    TimeTrackingFieldEditor {
        id: editor
        model: root.model
    }

    component EstimateRow: BaseCreateWidget {
        id: row
        property TextEditingController controller
        property bool showCross: false
        property var edited: null
        property var cleared: null
        property string rowName
        width: root.width
        model: root.model
        body: Component {
            Rectangle {
                objectName: row.rowName + "Card"
                implicitHeight: input.implicitHeight
                height: implicitHeight
                radius: 8
                color: "#F4F5F7"
                Row {
                    width: parent.width
                    CreateTextInput {
                        id: input
                        objectName: row.rowName + "Input"
                        width: parent.width - cross.width
                        textEditingController: row.controller
                        hintText: "*w *d *h *m"
                        onChanged: function(text) { row.edited(text) }
                        onEmptyValue: row.edited("")
                    }
                    Item {
                        id: cross
                        objectName: row.rowName + "Clear"
                        visible: row.showCross
                        width: visible ? 40 : 0
                        height: input.height
                        ClearWidget {
                            anchors.centerIn: parent
                            clearAction: function() { row.cleared() }
                        }
                    }
                }
            }
        }
    }

    EstimateRow {
        rowName: "originalEstimate"
        labelText: L.text("originalEstimate", "Original Estimate")
        controller: editor.originalController
        showCross: editor.originalClear
        edited: function(text) { editor.originalEdited(text) }
        cleared: function() { editor.clearOriginal() }
    }
    EstimateRow {
        visible: editor.showsRemaining
        height: visible ? implicitHeight : 0
        rowName: "remainingEstimate"
        labelText: L.text("remainingEstimate", "Remaining Estimate")
        controller: editor.remainingController
        showCross: editor.remainingClear
        edited: function(text) { editor.remainingEdited(text) }
        cleared: function() { editor.clearRemaining() }
    }
}
