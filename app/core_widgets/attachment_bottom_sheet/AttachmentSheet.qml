import QtQuick
import QtQuick.Controls
import Orvane

// The attachment sheet's body: the counter, the drop area with the tiles (or
// the invitation to drop or browse), the add button, and Cancel and Upload
// (once a file is chosen), or Retry after a failed upload.
Item {
    id: sheet
    objectName: "attachmentSheet"
    property AttachmentSheetModel model
    implicitHeight: column.implicitHeight

    Component.onCompleted: if (model) model.attachView(sheet)

    Column {
        id: column
        width: parent.width
        spacing: 16

        Row {
            width: parent.width
            spacing: 10

            Rectangle {
                objectName: "attachmentCount"
                width: 28; height: 28; radius: 14
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.color(ColorKey.AccentColor)
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: sheet.model ? sheet.model.count : 0
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }

            DropArea {
                TabStop.onActivated: sheet.model.attachFiles()
                id: drop
                objectName: "attachmentDropArea"
                width: parent.width - 38 - (addButton.visible ? addButton.width + 10 : 0)
                height: 160
                onEntered: sheet.model.setDragHover(true)
                onExited: sheet.model.setDragHover(false)
                onDropped: drop => {
                    sheet.model.dropFiles(drop.urls)
                    drop.accept()
                }

                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: sheet.model && sheet.model.dragHover ? Qt.rgba(0.0, 0.78, 0.33, 0.2)
                                                                : Qt.rgba(0.62, 0.62, 0.62, 0.2)
                }
                MouseArea {
                    objectName: "attachmentBrowse"
                    anchors.fill: parent
                    onClicked: sheet.model.attachFiles()
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 6
                    visible: sheet.model && sheet.model.count === 0
                    SvgPicture {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 40; height: 40
                        svg: IssueActionIcons.cloudUpload
                        tint: Theme.color(ColorKey.GrayText)
                    }
                    Text {
                        objectName: "attachmentDropText"
                        // rich text: our own underline around translated words
                        textFormat: Text.StyledText
                        text: L.text("dropFilesToAttach", "Drop files to attach, or ") + "<u>" + L.text("browse", "browse") + "</u>"
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.color(ColorKey.GrayText)
                    }
                }
                AppListView {
                    id: list
                    objectName: "attachmentTiles"
                    anchors.fill: parent
                    anchors.margins: 16
                    visible: sheet.model && sheet.model.count > 0
                    orientation: ListView.Horizontal
                    spacing: 10
                    clip: true
                    model: sheet.model ? sheet.model.tiles : []
                    ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
                    delegate: AttachmentTile {
                        required property var modelData
                        required index
                        objectName: "attachmentTile" + index
                        tile: modelData
                        width: 128
                        height: list.height - 8
                        onDeleteRequested: sheet.model.deleteTile(index)
                        onEditRequested: sheet.model.editTile(index)
                    }
                }
            }

            Rectangle {
                TabStop.onActivated: sheet.model.attachFiles()
                id: addButton
                objectName: "attachmentAdd"
                visible: sheet.model && sheet.model.count > 0
                width: 36; height: 36; radius: 18
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                border.color: Theme.color(ColorKey.AccentColor)
                Text { anchors.centerIn: parent; text: "+"; font.pixelSize: 22; color: Theme.color(ColorKey.AccentColor) }
                MouseArea { anchors.fill: parent; onClicked: sheet.model.attachFiles() }
            }
        }

        // A file sent in full whose answer has not come after 3 s: Cancel
        // stops the wait, not the upload (the site is then asked whether it
        // holds the file).
        WriteWaitNotice {
            namePrefix: "attachmentUpload"
            waiting: sheet.model !== null && sheet.model.waiting
            anchors.horizontalCenter: parent.horizontalCenter
            onCancelled: sheet.model.stopWaiting()
        }

        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "attachmentCancel"
                visible: sheet.model && !sheet.model.showRetry
                flat: true
                text: L.text("cancel", "cancel")
                onClicked: sheet.model.cancel()
            }
            Button {
                objectName: "attachmentUpload"
                // offered once there is a file to send (not one refused for its size)
                visible: sheet.model && !sheet.model.showRetry && sheet.model.canUpload
                text: sheet.model && sheet.model.uploadText === "add" ? L.text("add", "Add") : L.text("upload", "upload")
                onClicked: sheet.model.upload()
            }
            Button {
                objectName: "attachmentRetry"
                visible: sheet.model && sheet.model.showRetry
                text: L.text("retry", "retry")
                onClicked: sheet.model.retry()
            }
        }
    }
}
