import QtQuick
import Orvane

// Native log work on one issue, driven by the app-wide LogWorkBloc: the
// loading skeleton, the form for every loaded state (a fresh form each time)
// or the error view. After a save it shows the outcome in a dialog. Leaving
// through the form's back arrow hands the form's time tracking back.
//
// Open it with AppNavigator.pushPage or CommonFunctions.openScreen:
//   qrc:/Orvane/screens/log_work_screen/view/LogWorkScreen.qml { issueKey }
Rectangle {
    id: screen
    objectName: "logWorkScreen"

    property string issueKey

    readonly property var bloc: BlocRegistry.logWorkBloc
    readonly property var blocState: bloc.state

    implicitWidth: 640
    implicitHeight: 660
    color: "white"
    clip: true

    function close(result) { AppNavigator.popRoute(screen, result) }

    function showForm() {
        // Every loaded state starts the form over from its data.
        body.sourceComponent = undefined
        body.sourceComponent = formComponent
    }

    function react(state) {
        if (state.kind !== "loaded")
            return
        if (state.isLogged)
            CommonFunctions.alertDialog(L.text("success", "Success"),
                                        L.text("logTimeAddedSuccessfully", "Log time added successfully"),
                                        () => {})
        else if (state.isFailed)
            CommonFunctions.alertDialog(L.text("error", "Error"),
                                        L.text("errorPleaseTryAgain", "Error! Please try again.")
                                        + (state.failure ? "\n" + state.failure : ""), () => {})
    }

    // Shows the bloc's state; a state that just arrived also shows its outcome.
    function follow(arrived) {
        const state = blocState
        if (state.kind === "loaded")
            showForm()
        else
            body.sourceComponent = state.kind === "loading" ? loadingComponent
                                 : state.kind === "error" ? errorComponent : initialComponent
        if (arrived)
            react(state)
    }

    Connections {
        target: screen.bloc
        function onStateChanged() { screen.follow(true) }
    }

    Component.onCompleted: {
        bloc.initialize(issueKey, true)
        follow(false)
    }

    Loader {
        id: body
        anchors.fill: parent
    }

    Component {
        id: initialComponent
        Text { objectName: "logWorkInitial"; text: "initial state" }
    }
    Component {
        id: loadingComponent
        LogWorkLoadingView {}
    }
    Component {
        id: errorComponent
        LogWorkErrorView {
            message: screen.blocState.message || ""
            onBack: screen.close(undefined)
            onReload: screen.bloc.initialize("", false)
        }
    }
    Component {
        id: formComponent
        LogWorkLoadedStateScreen {
            timeTracking: screen.blocState.timeTracking
            hasTimeTracking: screen.blocState.hasTimeTracking
            isSaving: screen.blocState.isSubmitting
            animate: screen.blocState.animate
            onBack: result => screen.close(result)
            onReload: screen.bloc.initialize("", false)
        }
    }
}
