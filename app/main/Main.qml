import QtQuick
import QtQuick.Controls
import Orvane

// MainApp, the root of the view tree: the layout scaler over the design size,
// the window-bounds wrapper around the navigator, and the home route, which
// shows the splash screen until the app bloc's first state and then AppHome
// (or, while the database's key is unavailable, the key-store screen).
Item {
    id: mainApp
    objectName: "mainApp"

    property string flavor: "desktop"
    property string savedLocale: "en"
    readonly property var appBloc: controller.appBloc
    readonly property string appStateKind: appBloc ? appBloc.state.kind : "AppStateInitial"

    LayoutMirroring.enabled: AppBlocValues.isRightToLeft
    LayoutMirroring.childrenInherit: true

    MainAppController {
        id: controller
        flavor: mainApp.flavor
        savedLocale: mainApp.savedLocale
    }

    // The interface language: read at start, switched by the languages page.
    Component.onCompleted: BlocRegistry.languageBloc.initialLanguage()

    ScreenUtilInit {
        anchors.fill: parent
        designSize: Qt.size(375, 815)
        builder: Component {
            DesktopWindowManagerWrapper {
                AppNavigatorView {
                    id: navigator
                    objectName: "navigator"
                    anchors.fill: parent
                    initialItem: homeRoute
                }
            }
        }
    }

    Component {
        id: homeRoute
        Item {
            objectName: "homeRoute"
            // The input the screen shown holds (see AppHome).
            function holdsChanges() { return AppNavigator.holdsChangesOf(homeScreen.item) }
            function discardChanges() { AppNavigator.discardChangesOf(homeScreen.item) }
            Loader {
                id: homeScreen
                anchors.fill: parent
                sourceComponent: DatabaseKeyGate.state === "unavailable" ? keyStoreUnavailable
                                 : DatabaseKeyGate.waiting ? keyStoreWaiting
                                 : mainApp.appStateKind === "AppStateInitial" ? splash : appHome
            }
        }
    }

    Component {
        id: keyStoreUnavailable
        KeyStoreUnavailableScreen {}
    }

    Component {
        id: keyStoreWaiting
        KeyStoreWaitingScreen {}
    }

    Component {
        id: splash
        SplashScreen {}
    }

    Component {
        id: appHome
        AppHome {
            appBloc: mainApp.appBloc
        }
    }
}
