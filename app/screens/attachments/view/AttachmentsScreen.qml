import QtQuick
import QtQuick.Controls
import Orvane

// The attachments gallery: every tile of an attachment field (field mode) or
// of an issue (issue mode) in rows that wrap. The back arrow leaves the page;
// what changed is already in the field or in the list the page hands back.
AppScaffold {
    id: root
    objectName: "attachmentsScreen"

    property AttachmentsScreenModel screenModel: null
    property int pendingDelete: -1
    // The file the confirmation names.
    property string pendingDeleteName: ""

    appBar: Rectangle {
        width: root.width
        height: 56
        color: "white"
        Row {
            anchors.fill: parent
            anchors.leftMargin: 8
            spacing: 8
            ToolButton {
                objectName: "attachmentsScreenBack"
                anchors.verticalCenter: parent.verticalCenter
                onClicked: AppNavigator.pop()
                contentItem: Text {
                    text: "arrow_back"
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: Theme.color(ColorKey.PrimaryText)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
            Text {
                objectName: "attachmentsScreenTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: L.text("attachments", "Attachments")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Theme.color(ColorKey.PrimaryText)
            }
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#ebecf0" }
    }

    SectionConfirmDialog {
        id: confirm
        objectName: "attachmentsScreenDeleteDialog"
        title: L.text("alert", "Alert")
        message: L.text("attachmentDeleteNamed", "Delete the attachment \"%1\"?").arg(root.pendingDeleteName)
        onConfirmed: if (root.screenModel) root.screenModel.remove(root.pendingDelete)
    }

    Column {
        width: parent.width
        Item { width: 1; height: 10 }
        Flow {
            objectName: "attachmentsScreenTiles"
            width: parent.width
            Repeater {
                model: root.screenModel ? root.screenModel.tiles : []
                Item {
                    id: cell
                    required property var modelData
                    width: root.screenModel && root.screenModel.issueMode ? 110 : 138
                    height: width
                    Loader {
                        anchors.centerIn: parent
                        sourceComponent: root.screenModel && root.screenModel.issueMode ? issueTile : fieldTile
                        property var tileData: cell.modelData
                    }
                }
            }
        }
    }

    // Deletions still waiting after 3 s: one notice for the page, whose
    // Cancel stops waiting for each of them (the site is then asked, for
    // each, whether it still holds the attachment).
    WriteWaitNotice {
        namePrefix: "attachmentDelete"
        // Over the page, not in its scrolling body.
        parent: root
        waiting: root.screenModel !== null && root.screenModel.deleteWaits
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        onCancelled: root.screenModel.stopWaiting()
    }

    Component {
        id: fieldTile
        AttachmentTile {
            objectName: "galleryFieldTile" + index
            tile: parent.tileData
            index: parent.tileData.index
            onDeleteRequested: root.screenModel.remove(index)
            onEditRequested: root.screenModel.edit(index)
        }
    }
    Component {
        id: issueTile
        DetailsAttachment {
            objectName: "galleryIssueTile" + tileData.index
            tileData: parent.tileData
            side: 100
            progress: root.screenModel.downloads[tileData.id]
            progressText: root.screenModel.downloadTexts[tileData.id] || ""
            videoThumb: root.screenModel.videoThumbs[tileData.id] || ""
            onOpenTapped: root.screenModel.open(tileData.index)
            onCancelTapped: root.screenModel.cancel(tileData.index)
            onDeleteTapped: {
                root.pendingDelete = tileData.index
                root.pendingDeleteName = tileData.filename || ""
                confirm.open()
            }
        }
    }
}
