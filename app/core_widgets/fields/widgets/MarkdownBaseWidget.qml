import QtQuick
import Orvane

// The form row of a rich-text field (description, environment, multi-line
// text, a transition's comment): the labelled row around a grey card that
// holds the editor panel.
Item {
    id: root
    objectName: "markdownField_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    property int index: 0
    property FieldFormScope scope: null
    property var projectType
    property string issueKey: ""

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    BaseCreateWidget {
        id: frame
        width: parent.width
        model: root.model
        body: Component {
            Rectangle {
                objectName: "markdownFieldCard"
                implicitHeight: panel.implicitHeight
                height: implicitHeight
                radius: 8
                color: "#F4F5F7"
                CreateTextFullScreen {
                    id: panel
                    width: parent.width
                    height: implicitHeight
                    model: root.model
                    position: root.index
                    formScope: root.scope
                    projectType: root.projectType
                    issueKey: root.issueKey
                }
            }
        }
    }
}
