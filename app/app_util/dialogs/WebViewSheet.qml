import QtQuick
import Orvane

// The sheet that holds a web page under its title; it closes when the page
// has been handed on.
Item {
    id: sheet
    objectName: "webViewSheet"
    anchors.fill: parent

    property string title
    property string url
    property bool isDocumentation: true

    Rectangle { anchors.fill: parent; color: "#8A000000" }
    // keyboard: a backdrop: Escape closes the dialog as well
    MouseArea { anchors.fill: parent; onClicked: AppNavigator.popRoute(sheet) }

    WebViewScreen {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.height / 2
        title: sheet.title
        url: sheet.url
        withAuthentication: false
        isDocumentation: sheet.isDocumentation
        onCloseRequested: AppNavigator.popRoute(sheet)
    }
}
