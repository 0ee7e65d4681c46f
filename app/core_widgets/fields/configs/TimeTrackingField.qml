import QtQuick
import Orvane

// The time-tracking rows: "Original Estimate" and, on a Data Center site,
// "Remaining Estimate", each a boxed input in Jira's duration notation. The
// text goes straight into the model; nothing is posted. Text that is no
// duration gets the form expected, in red, under its input.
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
        property string errorText: ""
        width: root.width
        model: root.model
        bottomSpacing: errorText.length > 0 ? 4 + errorLine.implicitHeight + 16 : 16
        Text {
            id: errorLine
            objectName: row.rowName + "Error"
            visible: row.errorText.length > 0
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            x: AppBlocValues.isRightToLeft ? 0 : 8
            width: parent.width - 8
            text: row.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: AppBlocValues.isRightToLeft ? Text.AlignRight : Text.AlignLeft
            color: Theme.color(ColorKey.RedColor)
            font.family: "Montserrat"
            font.pixelSize: 12
        }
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
        errorText: editor.originalError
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
        errorText: editor.remainingError
        edited: function(text) { editor.remainingEdited(text) }
        cleared: function() { editor.clearRemaining() }
    }
}
