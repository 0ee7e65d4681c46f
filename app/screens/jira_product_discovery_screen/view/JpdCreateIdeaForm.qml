import QtQuick
import QtQuick.Controls
import Orvane

// The create-idea form in the common dialog frame: the heading, the summary
// input and Create (a spinner while the idea is created). A created idea
// closes the form with {created: true}.
Column {
    id: root
    objectName: "jpdCreateIdeaForm"
    property JpdCreateIdeaForm form: null
    spacing: 16

    Connections {
        target: root.form
        function onCreated() { AppNavigator.popRoute(root, { created: true }) }
    }

    JpdText {
        objectName: "jpdCreateIdeaHeading"
        width: parent.width
        text: L.text("createAnIdea", "Create a new idea")
        textStyle: JPDTheme.jpdFieldsBottomSheetTextStyle
    }
    CreateTextInput {
        id: summary
        objectName: "jpdCreateIdeaSummary"
        width: parent.width
        isFocused: true
    }
    Item {
        width: parent.width
        height: 40
        BusyIndicator {
            objectName: "jpdCreateIdeaCreating"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 28; height: 28
            visible: root.form && root.form.creating
            running: visible
        }
        Button {
            objectName: "jpdCreateIdeaCreate"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !(root.form && root.form.creating)
            flat: true
            text: L.text("create", "Create")
            font.bold: true
            font.family: "Montserrat"
            onClicked: root.form.create(summary.text)
        }
    }
}
