import QtQuick
import QtQuick.Controls
import Orvane

// The composer under the thread: the toolbar page of the project type over
// the list's editor controller. Sending adds the comment; a blank one is
// refused with an alert.
Rectangle {
    id: composer
    objectName: "commentComposer"

    property RichTextController controller
    property CommentComposerController composerLogic
    property string issueKey
    property var projectType

    function focusEditor() { toolbar.focusEditor() }

    implicitHeight: toolbar.implicitHeight + 2
    color: "white"
    border.color: Theme.color(ColorKey.LightGrayText)
    radius: 8

    // Takes the focus from the editor once a comment was added.
    Item { id: focusSink; activeFocusOnTab: false }

    CommentToolbar {
        id: toolbar
        anchors.fill: parent
        anchors.margins: 1
        controller: composer.controller
        issueKey: composer.issueKey
        sends: true
        projectType: composer.projectType !== undefined && composer.projectType !== null ? composer.projectType : "description"
        visibilityValue: composer.composerLogic ? composer.composerLogic.visibilityValue : undefined
        onVisibilityChanged: value => composer.composerLogic.visibilityValue = value
        onSendData: (text, visibility, isServiceDesk, replyToCustomer) =>
                    composer.composerLogic.sendData(text, visibility, isServiceDesk, replyToCustomer)
    }
    Connections {
        target: composer.composerLogic
        function onAdded() { focusSink.forceActiveFocus() }
    }
}
