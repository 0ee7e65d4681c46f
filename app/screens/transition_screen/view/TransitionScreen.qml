import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Orvane

// The page on which the user fills in one workflow transition's screen and
// performs it: a progress view while the form is built, then the form with
// the action button named after the transition. The form closes the page
// with {"result": 204} once the transition is done.
Item {
    id: page
    objectName: "transitionScreen"

    property string issueKey: ""
    property var transitionFields
    property var transitionId: 0
    property string issueId: ""
    property string targetStatusName: ""
    property string transitionName: ""
    // An object with a transitionDone() method, run after success.
    property QtObject transitionDoneHandler: null
    property bool isCommentRequired: false
    // The site's answer that refused the transition before this page opened.
    property var refusal
    property QtObject issueDetailsScreenContext: null
    property string projectTypeKey: ""
    property TransitionBloc bloc: null

    readonly property alias controller: formController
    readonly property string stateKind: formController.stateKind
    readonly property bool showsForm: stateKind === "TransitionLoaded" || stateKind === "ApplyingTransition"

    implicitWidth: 640
    implicitHeight: Window.window ? Math.max(400, Window.window.height - 64) : 720

    TransitionScreenController {
        id: formController
        page: page
        bloc: page.bloc
        issueKey: page.issueKey
        issueId: page.issueId
        transitionFields: page.transitionFields
        transitionId: page.transitionId
        isCommentRequired: page.isCommentRequired
        refusal: page.refusal
        issueDetailsScreenContext: page.issueDetailsScreenContext
        doneHandler: page.transitionDoneHandler
        projectTypeKey: page.projectTypeKey
    }

    // The navigator asks this before any way out (the close button, Escape).
    function holdsChanges() { return formController.holdsChanges() }

    Rectangle { anchors.fill: parent; color: "white" }

    Component {
        id: closeButton
        ToolButton {
            objectName: "transitionCloseButton"
            visible: AppNavigator.canGoBack
            width: 40
            height: 40
            onClicked: AppNavigator.requestClose(page)
            contentItem: Item {
                Repeater {
                    model: [45, -45]
                    Rectangle {
                        required property int modelData
                        anchors.centerIn: parent
                        width: 18
                        height: 2
                        radius: 1
                        rotation: modelData
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                }
            }
        }
    }
    Component {
        id: applyAction
        ToolButton {
            objectName: "transitionApplyButton"
            text: page.transitionName
            contentItem: ControlText {}
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: 600
            onClicked: formController.apply()
        }
    }

    AppBarWidget {
        id: bar
        objectName: "transitionBar"
        width: parent.width
        title: L.text("transition", "Transition")
        leading: closeButton
        actions: page.showsForm ? [applyAction] : []
        isLoading: page.stateKind === "ApplyingTransition"
    }

    BusyIndicator {
        objectName: "transitionLoadingIndicator"
        visible: page.stateKind === "TransitionLoading"
        running: visible
        anchors.centerIn: parent
        palette.dark: Theme.color(ColorKey.PrimaryColor)
    }

    FailureState {
        objectName: "transitionErrorView"
        namePrefix: "transitionError"
        visible: page.stateKind === "TransitionLoadError"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        title: L.text("editErrorMessage", "An error has occured , please try again later.")
        message: visible ? formController.loadFailure : ""
        showClose: true
        onRetry: formController.retry()
        onClose: formController.close()
    }

    TransitionScreenBody {
        objectName: "transitionBody"
        visible: page.showsForm
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        controller: formController
    }
}
