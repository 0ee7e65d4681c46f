import QtQuick
import QtQuick.Controls
import Orvane

// Opens a page in the system's default browser and leaves: shown once, it
// hands the url on and closes the page (or sheet) that holds it.
Item {
    id: screen

    property string title: ""
    property string url: ""
    property bool withAuthentication: false
    property bool isDocumentation: false

    // For a sheet that holds the screen; a page on a StackView is popped.
    signal closeRequested()

    property bool _shown: false

    function _show() {
        if (_shown)
            return
        _shown = true
        WebLinkLauncher.openInBrowser(screen.url)
        screen.closeRequested()
        if (AppNavigator.popRoute(screen))
            return
        const stack = screen.StackView.view
        if (stack && stack.currentItem === screen)
            stack.pop()
    }

    Component.onCompleted: Qt.callLater(_show)
}
