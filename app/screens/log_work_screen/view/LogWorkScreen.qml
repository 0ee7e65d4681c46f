import QtQuick
import Orvane

// Native log work on one issue, driven by the app-wide LogWorkBloc: the
// loading skeleton, the form for every loaded state (a fresh form each time)
// or the error view. A save under way or refused keeps the form and what was
// typed in it; after a save it shows the outcome in a dialog. Every way out
// (the back arrow, Escape) asks while the form holds input and hands the
// form's time tracking back.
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
    function holdsChanges() { return !!body.item && !!body.item.controller && body.item.controller.holdsChanges() }
    readonly property var closeValue: body.item && body.item.controller ? body.item.controller.timeTracking : undefined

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
                                        state.told ? state.told
                                                   : L.text("logTimeAddedSuccessfully", "Log time added successfully"),
                                        () => {})
        else if (state.isFailed) {
            // The site's texts for the form's inputs go under them, and a
            // toast says how many; anything else is one dialog with one
            // button: what did not happen and why.
            const atInputs = state.fieldErrors && Object.keys(state.fieldErrors).length > 0
            if (atInputs && body.item && body.item.controller)
                body.item.controller.showSiteErrors(state.fieldErrors)
            if (state.failure)
                CommonFunctions.alertDialog(L.text("error", "Error"), state.failure, null, "", "ok", "", "OK")
            else if (atInputs)
                CommonFunctions.showToast(state.attention)
        }
    }

    // Shows the bloc's state; a state that just arrived also shows its outcome.
    function follow(arrived) {
        const state = blocState
        // A save that starts or is refused keeps the form as the user left it.
        const keepForm = state.kind === "loaded" && (state.isSubmitting || state.isFailed)
                         && body.sourceComponent === formComponent
        if (keepForm)
            ; // the form's bindings follow the state
        else if (state.kind === "loaded")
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

    // A save still waiting after 3 s: the form stays as it is, and Cancel
    // stops the wait (the site is then asked whether it holds the work log).
    WriteWaitNotice {
        namePrefix: "logWorkSave"
        waiting: screen.blocState.kind === "loaded" && screen.blocState.isSubmitting === true
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        onCancelled: screen.bloc.stopWaitingForSave()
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
            onBack: AppNavigator.requestClose(screen)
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
            onBack: result => AppNavigator.requestClose(screen)
            onReload: screen.bloc.initialize("", false)
        }
    }
}
