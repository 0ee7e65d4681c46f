import QtQuick
import QtQuick.Controls
import Orvane

// The row under the editor: the header dropdown, then the attachment and
// mention buttons, the canned responses (service desk) or the visibility
// button (software), and the device-specs box. It scrolls sideways on its own.
Flickable {
    id: root
    objectName: "toolbarInsertRow"
    property RichTextController controller
    property string issueKey: ""
    property FieldModelHandle fieldData: null
    property FieldFormScope formScope: null
    property bool showCanned: false
    property bool showVisibility: false
    signal visibilityChanged(string value)

    implicitHeight: 40
    contentWidth: row.implicitWidth
    contentHeight: height
    clip: true
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded; height: 5 }

    Row {
        id: row
        height: root.height
        spacing: 4
        QuillToolbarSelectTextStyleButton {
            anchors.verticalCenter: parent.verticalCenter
            controller: root.controller
            defaultDisplayText: L.text("normalText", "Normal Text")
        }
        ToolbarDivider { anchors.verticalCenter: parent.verticalCenter }
        AttachmentButton {
            anchors.verticalCenter: parent.verticalCenter
            controller: root.controller
            issueKey: root.issueKey
            fieldData: root.fieldData
            formScope: root.formScope
        }
        AssigneeButton {
            anchors.verticalCenter: parent.verticalCenter
            controller: root.controller
            issueKey: root.issueKey
        }
        VisibilityButton {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.showVisibility
            controller: root.controller
            issueKey: root.issueKey
            onVisibilityChanged: value => root.visibilityChanged(value)
        }
        CannedButton {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.showCanned
            controller: root.controller
            issueKey: root.issueKey
        }
        AddDeviceSpecsButton {
            anchors.verticalCenter: parent.verticalCenter
            controller: root.controller
        }
    }
}
