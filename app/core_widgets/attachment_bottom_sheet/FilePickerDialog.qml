import QtQuick
import QtQuick.Dialogs
import Orvane

// The platform's file dialog for files of any type (several, or one when
// `multiple` is false): the desktop's own where the platform theme offers
// one, Qt's own dialog in this window otherwise. Pops with the chosen file
// URLs, or without a value when cancelled.
Item {
    id: frame
    objectName: "filePickerDialog"
    anchors.fill: parent

    property bool multiple: true
    property bool opened: false

    FileDialog {
        id: dialog
        objectName: "filePickerFileDialog"
        fileMode: frame.multiple ? FileDialog.OpenFiles : FileDialog.OpenFile
        onAccepted: AppNavigator.popRoute(frame, dialog.selectedFiles)
        onRejected: AppNavigator.popRoute(frame)
    }

    // Opened once the frame is in the window, so that a dialog drawn in the
    // window has one to be drawn in.
    function openInWindow() {
        if (opened || !frame.Window.window)
            return
        opened = true
        dialog.parentWindow = frame.Window.window
        dialog.open()
    }
    Window.onWindowChanged: openInWindow()
    Component.onCompleted: Qt.callLater(openInWindow)
}
