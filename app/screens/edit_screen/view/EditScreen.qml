import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Orvane

// The page that edits an issue's fields: a progress view while the form is
// built, then the form (in tabs when Jira's quick-edit form has two or more)
// with Save and a back button that, like Escape, asks before discarding the
// changes (the navigator's discard dialog, when the form holds any); when
// the form cannot be built, the reason with Retry and Close (a pull starts
// again too).
Item {
    id: page
    objectName: "editScreen"

    property string issueKey: ""
    property var details: ({})
    property string issueTypeId: ""
    property string projectId: ""
    property var description
    property EditScreenBloc bloc: null

    readonly property alias controller: formController
    readonly property string stateKind: formController.stateKind
    readonly property var tabs: {
        const labels = formController.tabLabels
        const out = []
        for (let i = 0; i < labels.length; ++i)
            out.push({ label: labels[i] })
        return out
    }
    readonly property bool tabbed: tabs.length >= 2
    readonly property string title: L.text("edit", "Edit") + " " + issueKey

    implicitWidth: 640
    implicitHeight: Window.window ? Math.max(400, Window.window.height - 64) : 720

    EditScreenController {
        id: formController
        page: page
        bloc: page.bloc
        issueKey: page.issueKey
        details: page.details ? page.details : ({})
        issueTypeId: page.issueTypeId
        projectId: page.projectId
        description: page.description
    }

    // The navigator asks this before any way out: the discard dialog opens
    // while the form holds changes.
    function holdsChanges() { return page.stateKind === "EditScreenLoaded" && formController.holdsChanges() }

    Rectangle { anchors.fill: parent; color: "white" }

    Component {
        id: backButton
        ToolButton {
            objectName: "editBackButton"
            width: 40
            height: 40
            onClicked: AppNavigator.requestClose(page)
            contentItem: Text {
                text: "\u2190"
                font.pixelSize: 22
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.color(ColorKey.PrimaryText)
            }
        }
    }
    Component {
        id: plainBack
        ToolButton {
            objectName: "editPlainBack"
            visible: AppNavigator.canGoBack
            width: 40
            height: 40
            onClicked: formController.discard()
            contentItem: Text {
                text: "\u2190"
                font.pixelSize: 22
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.color(ColorKey.PrimaryText)
            }
        }
    }
    Component {
        id: saveAction
        ToolButton {
            objectName: "editSaveButton"
            text: L.text("save", "Save")
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: 600
            onClicked: formController.save()
        }
    }

    // Loading: the title, the toolkit's back button and the progress indicator.
    AppBarWidget {
        objectName: "editLoadingBar"
        visible: page.stateKind === "EditScreenLoading"
        width: parent.width
        title: page.title
        leading: plainBack
        actions: []
    }
    BusyIndicator {
        objectName: "editLoadingIndicator"
        visible: page.stateKind === "EditScreenLoading"
        running: visible
        anchors.centerIn: parent
        palette.dark: Theme.color(ColorKey.PrimaryColor)
    }

    // The form cannot be built: the title with the back button, the message,
    // and a pull starts again.
    AppBarWidget {
        id: errorBar
        objectName: "editErrorBar"
        visible: page.stateKind === "EditScreenError"
        width: parent.width
        title: page.title
        leading: plainBack
        actions: []
    }
    Flickable {
        id: errorView
        objectName: "editErrorView"
        visible: page.stateKind === "EditScreenError"
        anchors.top: errorBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        contentHeight: Math.max(height + 1, failure.implicitHeight)
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -70) formController.retry()
        // The reason, Retry and Close: a page opened in a dialog has no
        // back button of the toolkit to leave by.
        FailureState {
            id: failure
            objectName: "editFailure"
            namePrefix: "editFailure"
            width: errorView.width
            height: errorView.height
            title: L.text("editErrorMessage", "An error has occured , please try again later.")
            message: errorView.visible && formController.stateMessage ? formController.stateMessage : ""
            showClose: true
            onRetry: formController.retry()
            onClose: formController.discard()
        }
    }

    Item {
        objectName: "editForm"
        visible: page.stateKind === "EditScreenLoaded"
        anchors.fill: parent

        AppBarWidget {
            id: formBar
            objectName: "editFormBar"
            width: parent.width
            height: page.tabbed ? 100 : 60
            title: page.title
            leading: backButton
            tabs: page.tabs
            isLoading: formController.isSaving
            actions: [saveAction]
        }

        EditScreenBody {
            objectName: "editBody"
            visible: !page.tabbed
            anchors.top: formBar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            controller: formController
            tabIndex: -1
        }

        StackLayout {
            objectName: "editTabView"
            visible: page.tabbed
            anchors.top: formBar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            currentIndex: formBar.currentTab
            Repeater {
                model: page.tabbed ? page.tabs.length : 0
                EditScreenBody {
                    required property int index
                    objectName: "editBody_" + index
                    controller: formController
                    tabIndex: index
                    onFieldErrorShown: formBar.currentTab = index
                }
            }
        }
    }
}
