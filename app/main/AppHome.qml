import QtQuick
import Orvane

// Shows the first screen the app bloc's state names, again on every state.
Item {
    id: appHome
    objectName: "appHome"

    property var appBloc

    // The input the screen shown holds (asked before signing out, switching
    // the account or closing the window drops it).
    function holdsChanges() { return AppNavigator.holdsChangesOf(screen.item) }
    function discardChanges() { AppNavigator.discardChangesOf(screen.item) }

    function build() {
        if (!appBloc)
            return
        PlatformFlags.setIsDesktopOrTablet(true)
        const state = appBloc.state
        screen.setSource(state.firstScreen, state.firstScreenProperties)
        if (state.certificateError)
            CommonFunctions.showToast(L.text("certificatesNotLoaded", "The client certificates could not be loaded"))
    }

    Loader {
        id: screen
        objectName: "firstScreen"
        anchors.fill: parent
    }

    Connections {
        target: appHome.appBloc
        function onStateChanged() { appHome.build() }
    }

    Component.onCompleted: build()
}
