import QtQuick
import QtQuick.Controls
import Orvane

// Opens the attachment sheet; the chosen files enter the text as embeds. In a
// comment they are uploaded to the issue first; in the create and edit forms
// they join the form's attachment field.
ToolButton {
    id: root
    objectName: "attachmentButton"
    property RichTextController controller
    property string issueKey: ""
    property FieldModelHandle fieldData: null
    property FieldFormScope formScope: null

    text: "\u{1F4CE}"
    font.pixelSize: 15
    focusPolicy: Qt.NoFocus
    ToolTip.visible: hovered
    ToolTip.text: L.text("insertAttachment", "Insert Attachment")
    onClicked: ToolbarInsertActions.pickAttachments(controller, issueKey, fieldData, formScope)
}
