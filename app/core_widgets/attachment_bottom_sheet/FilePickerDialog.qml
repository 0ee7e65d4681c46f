import QtQuick
import QtQuick.Dialogs
import Orvane

// The platform's file dialog for several files of any type; pops with the
// chosen file URLs, or without a value when cancelled.
Item {
    id: frame
    objectName: "filePickerDialog"
    anchors.fill: parent

    FileDialog {
        id: dialog
        fileMode: FileDialog.OpenFiles
        onAccepted: AppNavigator.popRoute(frame, dialog.selectedFiles)
        onRejected: AppNavigator.popRoute(frame)
    }
    Component.onCompleted: dialog.open()
}
