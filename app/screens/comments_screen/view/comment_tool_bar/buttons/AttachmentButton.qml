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

    // The icon font's "attach_file" ligature: the app's fonts have no emoji.
    text: "attach_file"
    font.family: "Material Icons"
    font.capitalization: Font.MixedCase
    font.pixelSize: 18
    // Reached by Tab; a click leaves the focus (and the caret) in the editor.
    focusPolicy: Qt.TabFocus
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.timeout: 4000
    ToolTip.text: L.text("insertAttachment", "Insert Attachment")
    onClicked: ToolbarInsertActions.pickAttachments(controller, issueKey, fieldData, formScope)
}
