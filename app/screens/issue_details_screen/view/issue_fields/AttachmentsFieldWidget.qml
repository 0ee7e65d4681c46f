import QtQuick
import QtQuick.Controls
import Orvane

// The attachments section: "Add" in the header (a spinner while the section
// is busy), up to nine tiles (the ninth reads "N +" when there are more),
// flowing on wide windows and in a three-column grid on narrow ones, the box
// as high as its rows. An issue without attachments shows a box with "Add".
Item {
    id: section
    objectName: "attachmentsFieldWidget"

    property var field
    property bool loading: false
    property var issue
    property IssueDetailsScreenBloc detailsBloc: null

    readonly property alias presenter: presenter
    property int pendingDelete: -1
    // The file the confirmation names.
    property string pendingDeleteName: ""

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property real windowHeight: Window.window ? Window.window.height : height
    readonly property bool wide: Math.min(windowWidth, windowHeight) > 600

    AttachmentsPresenter {
        id: presenter
        field: section.field ? section.field : ({})
        issueKey: section.issue && section.issue.key ? String(section.issue.key) : ""
        detailsBloc: section.detailsBloc
    }

    implicitHeight: column.implicitHeight

    SectionConfirmDialog {
        id: confirm
        objectName: "deleteAttachmentDialog"
        message: L.text("attachmentDeleteNamed", "Delete the attachment \"%1\"?").arg(section.pendingDeleteName)
        onConfirmed: presenter.remove(section.pendingDelete)
    }

    Component {
        id: addButton
        Item {
            TabStop.onActivated: presenter.add()
            implicitWidth: addText.implicitWidth
            implicitHeight: addText.implicitHeight
            Text {
                id: addText
                objectName: "attachmentsAdd"
                text: L.text("add", "Add")
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.AccentColor)
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: presenter.add()
            }
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: 8

        IssueFieldsWidgetHeader {
            objectName: "attachmentsHeader"
            width: parent.width
            field: section.field
            isLoading: section.loading
            txtBtnWidget: presenter.count > 0 ? addButton : null
        }

        // No attachments: the box with "Add".
        Rectangle {
            TabStop.onActivated: presenter.add()
            objectName: "attachmentsEmptyBox"
            visible: presenter.count === 0
            width: parent.width
            height: visible ? 150 : 0
            radius: 20
            border.width: 1
            border.color: "#dfe1e6"
            Row {
                anchors.centerIn: parent
                spacing: 6
                Text { text: "+"; color: Theme.color(ColorKey.AccentColor); font.pixelSize: 18 }
                Text {
                    objectName: "attachmentsEmptyAdd"
                    text: L.text("add", "Add")
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.AccentColor)
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: presenter.add()
            }
        }

        Item {
            objectName: "attachmentsTiles"
            visible: presenter.count > 0
            width: parent.width
            // Narrow: the grid's box of 145, 275 or 415 for one, two or three
            // rows, higher where the rows need more, so that no row and no
            // name under a tile is cut off at any width.
            height: !visible ? 0 : section.wide ? flow.implicitHeight
                                                : Math.max(presenter.gridHeight(presenter.tiles.length), flow.implicitHeight)

            Flow {
                id: flow
                width: parent.width
                Repeater {
                    model: presenter.tiles
                    Item {
                        id: cell
                        required property var modelData
                        // Wide: 130 tiles that flow; narrow: three square columns
                        // holding tiles of 180 (less where a column is narrower).
                        width: section.wide ? 140 : flow.width / 3
                        height: section.wide ? 140 : flow.width / 3
                        Loader {
                            anchors.centerIn: parent
                            sourceComponent: cell.modelData.kind === "more" ? moreTile : attachmentTile
                            property var tileData: cell.modelData
                            property real side: section.wide ? 130 : Math.min(180, cell.width - 10)
                        }
                    }
                }
            }
        }
        Item { width: 1; height: 16 }
    }

    Component {
        id: attachmentTile
        DetailsAttachment {
            tileData: parent.tileData
            side: parent.side
            progress: presenter.downloads[tileData.id]
            progressText: presenter.downloadTexts[tileData.id] || ""
            videoThumb: presenter.videoThumbs[tileData.id] || ""
            onOpenTapped: presenter.open(tileData.index)
            onCancelTapped: presenter.cancel(tileData.index)
            onDeleteTapped: {
                section.pendingDelete = tileData.index
                section.pendingDeleteName = tileData.filename || ""
                confirm.open()
            }
        }
    }
    Component {
        id: moreTile
        Rectangle {
            TabStop.onActivated: presenter.openGallery()
            objectName: "attachmentsMoreTile"
            width: parent.side
            height: parent.side
            radius: 10
            border.width: 1
            border.color: "#dfe1e6"
            color: "#f4f5f7"
            Text {
                objectName: "attachmentsMoreText"
                anchors.centerIn: parent
                text: parent.parent.tileData.text
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.AccentColor)
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.weight: Font.DemiBold
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: presenter.openGallery()
            }
        }
    }
}
