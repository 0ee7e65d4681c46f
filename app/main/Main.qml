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

    // Enter presses a focused button; the focus ring follows the tab stop
    // focused by keys, drawn over it in the accent colour of either theme.
    KeyboardFocus {
        id: keyboardFocus
        window: mainApp.Window.window
    }
    // Drawn over the tree (not inside the focused item, whose size may follow
    // its children) and placed again on every frame, so it follows a list
    // that scrolls the item. It lies above the popups' layer too, so a menu's
    // focused entry shows it.
    Rectangle {
        id: focusRing
        objectName: "focusRing"
        parent: mainApp.Window.contentItem
        readonly property Item target: keyboardFocus.ringItem
        function place() {
            if (!target || !parent)
                return
            const p = target.mapToItem(parent, 0, 0)
            // Around the control, and inside it where it touches the
            // window's edge, so no side is cut off.
            const left = Math.max(0, p.x - 2)
            const top = Math.max(0, p.y - 2)
            x = left
            y = top
            width = Math.max(0, Math.min(parent.width, p.x + target.width + 2) - left)
            height = Math.max(0, Math.min(parent.height, p.y + target.height + 2) - top)
        }
        onTargetChanged: place()
        visible: target !== null && target.visible
        z: 2000000
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: Theme.color(ColorKey.AccentColor)
        antialiasing: true
        Connections {
            target: focusRing.target ? mainApp.Window.window : null
            function onAfterAnimating() { focusRing.place() }
        }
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
