import QtQuick
import QtQuick.Controls
import Orvane

// The row under the editor: the header dropdown, then the attachment and
// mention buttons, the canned responses (service desk) or the visibility
// button (software), and the device-specs box. What does not fit the width
// goes on to a second line, so every entry reads whole on a narrow window.
Item {
    id: root
    objectName: "toolbarInsertRow"
    property RichTextController controller
    property string issueKey: ""
    property FieldModelHandle fieldData: null
    property FieldFormScope formScope: null
    property bool showCanned: false
    property bool showVisibility: false
    signal visibilityChanged(string value)

    implicitHeight: Math.max(40, row.implicitHeight)

    Flow {
        id: row
        width: root.width
        spacing: 4
        QuillToolbarSelectTextStyleButton {
            controller: root.controller
            defaultDisplayText: L.text("normalText", "Normal Text")
        }
        ToolbarDivider { }
        AttachmentButton {
            controller: root.controller
            issueKey: root.issueKey
            fieldData: root.fieldData
            formScope: root.formScope
        }
        AssigneeButton {
            controller: root.controller
            issueKey: root.issueKey
        }
        VisibilityButton {
            visible: root.showVisibility
            controller: root.controller
            issueKey: root.issueKey
            onVisibilityChanged: value => root.visibilityChanged(value)
        }
        CannedButton {
            visible: root.showCanned
            controller: root.controller
            issueKey: root.issueKey
        }
        AddDeviceSpecsButton {
            controller: root.controller
        }
    }
}
