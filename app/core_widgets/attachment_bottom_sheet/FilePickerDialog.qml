import QtQuick
import QtQuick.Dialogs
import Orvane

// The platform's file dialog for files of any type (several, or one when
// `multiple` is false): the desktop's own where the platform theme offers
// one, Qt's own dialog in this window otherwise. It opens at the folder last
// picked from (else the home folder) and pops with the chosen file URLs,
// exactly the rows chosen or the path typed, or without a value when
// cancelled.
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
        onAccepted: {
            const files = selection.chosen(dialog.selectedFiles)
            selection.rememberFolderOf(files)
            AppNavigator.popRoute(frame, files)
        }
        onRejected: AppNavigator.popRoute(frame)
    }

    FileDialogSelection {
        id: selection
        multiple: frame.multiple
    }

    // Opened once the frame is in the window, so that a dialog drawn in the
    // window has one to be drawn in.
    function openInWindow() {
        if (opened || !frame.Window.window)
            return
        opened = true
        dialog.parentWindow = frame.Window.window
        dialog.currentFolder = selection.startFolder()
        dialog.open()
        selection.follow(dialog, frame.Window.window)
    }
    Window.onWindowChanged: openInWindow()
    Component.onCompleted: Qt.callLater(openInWindow)
}
