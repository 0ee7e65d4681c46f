import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Orvane

// The page that creates an issue, a sub-task or a service-desk request. It
// shows the state of its form: the error with "Retry" and a way out, the loading pages, and
// the loaded form with its title bar (close, refresh, create) and, when
// Jira's quick-create form groups the fields into tabs, one body per tab.
// The page is given its form (`bloc`) or makes one of its own.
Item {
    id: page
    objectName: "createScreenHome"

    property bool isSubTask: false
    property var subTaskProjectId
    property var subTaskIssueId
    property var subTaskIssueKey
    property var selectedIssueTypeId
    property var selectedProjectId
    property var linkedIssueKey
    property CreateScreenBloc bloc: null

    readonly property alias controller: formController
    readonly property CreateScreenBloc form: formController.bloc
    readonly property string stateKind: formController.stateKind
    readonly property var tabs: {
        const labels = formController.tabLabels
        const out = []
        for (let i = 0; i < labels.length; ++i)
            out.push({ label: labels[i] })
        return out
    }
    readonly property bool tabbed: tabs.length >= 2

    implicitWidth: 640
    implicitHeight: Window.window ? Math.max(400, Window.window.height - 64) : 720

    CreateScreenController {
        id: formController
        page: page
        bloc: page.bloc
        isSubTask: page.isSubTask
        linkedIssueKey: page.linkedIssueKey
        selectedIssueTypeId: page.selectedIssueTypeId
        selectedProjectId: page.selectedProjectId
        subTaskIssueId: page.subTaskIssueId
        subTaskIssueKey: page.subTaskIssueKey
        subTaskProjectId: page.subTaskProjectId
    }

    // The navigator's way out (Escape, the close button, the barrier) asks
    // these: the discard dialog opens while the form holds changes; leaving
    // starts the form over.
    function holdsChanges() { return formController.holdsChanges() }
    function discardChanges() { formController.discardForm() }

    Component {
        id: closeButton
        ToolButton {
            objectName: "createCloseButton"
            width: 40
            height: 40
            onClicked: AppNavigator.requestClose(page)
            contentItem: Item {
                Repeater {
                    model: [45, -45]
                    Rectangle {
                        required property int modelData
                        objectName: "createCloseMark"
                        anchors.centerIn: parent
                        width: 18
                        height: 2
                        radius: 1
                        rotation: modelData
                        color: formController.closeInDefaultColour ? Theme.color(ColorKey.PrimaryText)
                                                               : Theme.color(ColorKey.PrimaryColor)
                    }
                }
            }
        }
    }
    Component {
        id: refreshOnly
        ToolButton {
            objectName: "appBarRefresh"
            width: 40
            height: 40
            contentItem: SvgPicture { svg: ShellIcons.svg("refresh"); tint: Theme.color(ColorKey.PrimaryText) }
            onClicked: formController.refresh()
        }
    }

    Rectangle { anchors.fill: parent; color: "white" }

    // The bar of the pages before the form: the title, the close action and,
    // by state, the refresh action.
    AppBarWidget {
        id: plainBar
        objectName: "createPlainBar"
        visible: page.stateKind === "CreateGetFieldsError" || page.stateKind === "CreateScreenLoading"
                 || page.stateKind === "CreateScreenProjectsLoaded" || page.stateKind === "CreateScreenLoadingError"
        width: parent.width
        leading: closeButton
        actions: page.stateKind === "CreateScreenProjectsLoaded" ? [refreshOnly] : []
        onRefreshRequested: formController.refresh()
    }

    Column {
        objectName: "createErrorPage"
        // The fields could not be read, or the project's issue types.
        visible: page.stateKind === "CreateGetFieldsError" || page.stateKind === "CreateScreenLoadingError"
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 16
        Text {
            objectName: "createErrorMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: page.stateKind === "CreateScreenLoadingError"
                  ? L.text("issueTypesNotLoaded", "The issue types of this project could not be loaded.")
                  : formController.errorMessage
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: "black"
        }
        Button {
            objectName: "createRetryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: L.text("retry", "Retry")
            onClicked: page.stateKind === "CreateScreenLoadingError" ? formController.refresh() : formController.retry()
            background: Rectangle { radius: 6; color: Theme.color(ColorKey.PrimaryColor) }
            contentItem: Text {
                text: L.text("retry", "Retry")
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    BusyIndicator {
        objectName: "createLoadingIndicator"
        visible: page.stateKind === "CreateScreenLoading" || page.stateKind === "CreateScreenProjectsLoaded"
        running: visible
        anchors.centerIn: parent
        palette.dark: Theme.color(ColorKey.PrimaryColor)
    }

    // The loaded form.
    Item {
        objectName: "createForm"
        visible: page.stateKind === "CreateScreenLoaded"
        anchors.fill: parent

        AppBarWidget {
            id: formBar
            objectName: "createFormBar"
            width: parent.width
            height: page.tabbed ? 100 : 60
            leading: closeButton
            tabs: page.tabs
            isLoading: false
            actions: formController.hasFields ? null : [refreshOnly]
            onRefreshRequested: formController.refresh()
            onCreateRequested: formController.create()
        }

        CreateScreenHomeBody {
            objectName: "createBody"
            visible: !page.tabbed
            anchors.top: formBar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            controller: formController
            tabIndex: -1
        }

        StackLayout {
            objectName: "createTabView"
            visible: page.tabbed
            anchors.top: formBar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            currentIndex: formBar.currentTab
            Repeater {
                model: page.tabbed ? page.tabs.length : 0
                CreateScreenHomeBody {
                    required property int index
                    objectName: "createBody_" + index
                    controller: formController
                    tabIndex: index
                    onFieldErrorShown: formBar.currentTab = index
                }
            }
        }
    }

    // Over the whole page while the form loads its fields.
    Rectangle {
        objectName: "createStackLoader"
        visible: formController.showStackLoader && page.stateKind === "CreateScreenLoaded"
        anchors.fill: parent
        color: Qt.rgba(1, 1, 1, 0.6)
        MouseArea { anchors.fill: parent; hoverEnabled: true }
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
            palette.dark: Theme.color(ColorKey.PrimaryColor)
        }
    }

}
