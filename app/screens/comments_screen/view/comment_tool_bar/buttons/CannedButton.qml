import QtQuick
import QtQuick.Controls
import Orvane

// The service desk's saved replies: a chip that opens the search dialog; the
// chosen reply, its variables filled in with the issue's values, replaces
// the selection.
Rectangle {
    TabStop.onActivated: root.showCannedDialog()
    id: root
    objectName: "cannedButton"
    property RichTextController controller
    property string issueKey: ""

    implicitWidth: chipRow.implicitWidth + 16
    implicitHeight: 28
    radius: 14
    color: Qt.rgba(Theme.color(ColorKey.SelectedTab).r, Theme.color(ColorKey.SelectedTab).g,
                   Theme.color(ColorKey.SelectedTab).b, 0.15)
    Row {
        id: chipRow
        anchors.centerIn: parent
        spacing: 4
        Text { text: "add_comment"; font.family: "Material Icons"; font.pixelSize: 15; color: Theme.color(ColorKey.GrayText) }
        Text { text: L.text("cannedResponses", "Canned Responses"); font.pixelSize: 13; color: Theme.color(ColorKey.GrayText) }
    }
    TapHandler {
        onTapped: root.showCannedDialog()
    }
    function showCannedDialog() {
        CommonFunctions.showDialogOrBottomsheet(
            Qt.resolvedUrl("SelectCannedDialog.qml"), { issueKey: root.issueKey, isCloud: root.controller ? root.controller.isCloud : false }, "",
            { dialogMinHeight: 400, isScrollable: true, showDialogOnTablet: true, showTitleBar: false })
            .then(function(index) {
                if (index !== undefined && index !== null && index >= 0)
                    ToolbarInsertActions.insertCanned(root.controller, BlocRegistry.cannedBloc, index, root.issueKey)
                if (root.controller)
                    root.controller.returnFocus()
            })
    }
}
