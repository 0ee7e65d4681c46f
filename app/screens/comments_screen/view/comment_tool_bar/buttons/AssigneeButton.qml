import QtQuick
import QtQuick.Controls
import Orvane

// The mention button: the selection becomes "@" (the editor then offers its
// suggestions) and the caret goes to the end of the document.
ToolButton {
    id: root
    objectName: "assigneeButton"
    property RichTextController controller
    property string issueKey: ""

    text: "@"
    font.pixelSize: 16
    // Reached by Tab; a click leaves the focus (and the caret) in the editor.
    focusPolicy: Qt.TabFocus
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.timeout: 4000
    ToolTip.text: L.text("insertAssignee", "Insert Assignee")
    onClicked: {
        ToolbarInsertActions.insertAtSign(controller)
        controller.returnFocus()
    }
}
