import QtQuick
import QtQuick.Controls
import Orvane

// The Details tab of an object page: the detail rows of the page's
// ObjectDetailsBloc (one view per row content), the shimmering panel while
// they load, the error text; a pull at the top loads them again.
Item {
    id: tab
    objectName: "objectDetailsTab"

    property ObjectDetailsBloc bloc: null
    property ObjectDetailsScreenController controller: null
    property string workspaceId
    property string objectJson

    readonly property string kind: bloc ? bloc.state.kind : ""
    readonly property var rows: kind === "ObjectDetailsLoaded" ? (bloc.state.rows || []) : []

    function refresh() { if (bloc) bloc.getObjectDetails(workspaceId, objectJson) }
    function dateText(created) {
        const d = created ? new Date(created) : null
        return d && !isNaN(d.getTime()) ? DateForms.date(d) : ""
    }
    function sizeText(bytes) {
        if (bytes === undefined || bytes === null || bytes < 0)
            return ""
        if (bytes < 1024)
            return bytes + " B"
        if (bytes < 1024 * 1024)
            return (bytes / 1024).toFixed(1) + " KB"
        return (bytes / (1024 * 1024)).toFixed(1) + " MB"
    }

    // ---- the views of the row contents ----
    component RowTitle: Text {
        width: parent ? parent.width : 0
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.color(ColorKey.SecondaryText)
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }

    // Every row is a details row: its title as the one-line caption (cut at
    // 70 % of the window's width, 12 above and below), its content under it
    // and 15 below.
    Component {
        id: textContent
        SingleDetailsRow {
            id: textRow
            property var rowContent: ({})
            property var field: ({})
            label: rowContent.title || ""
            Text {
                objectName: "detailsRowText"
                width: textRow.width
                text: textRow.rowContent.text || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: textRow.rowContent.maxLines || 8
                elide: Text.ElideRight
                color: Theme.color(ColorKey.PrimaryText)
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
        }
    }
    Component {
        id: chipsContent
        SingleDetailsRow {
            id: chipsColumn
            property var rowContent: ({})
            property var field: ({})
            label: rowContent.title || ""
            Flow {
                width: chipsColumn.width
                spacing: 6
                Repeater {
                    model: chipsColumn.rowContent.chips || []
                    DetailsChip {
                        required property var modelData
                        required property int index
                        objectName: "detailsChip_" + (chipsColumn.rowContent.title || "") + "_" + index
                        label: modelData.text || ""
                        image: modelData.image || ""
                        showImage: !!modelData.showImage
                        onTap: modelData.opens ? (() => tab.bloc.openObject(modelData.objectJson)) : null
                    }
                }
            }
        }
    }
    Component {
        id: lozengeContent
        SingleDetailsRow {
            id: lozengeRow
            property var rowContent: ({})
            property var field: ({})
            label: rowContent.title || ""
            Rectangle {
                objectName: "detailsRowLozenge"
                height: 24
                radius: 4
                width: lozengeLabel.implicitWidth + 16
                color: lozengeRow.rowContent.background || Theme.color(ColorKey.FirstStatusCategoryBackground)
                Text {
                    id: lozengeLabel
                    anchors.centerIn: parent
                    text: (lozengeRow.rowContent.text || "").replace(/ /g, "\u00a0")
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.LightGrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
    }
    Component {
        id: linkedContent
        SingleDetailsRow {
            id: linkedRow
            property var rowContent: ({})
            property var field: ({})
            label: rowContent.title || ""
            Column {
                id: linked
                width: linkedRow.width
                readonly property var rowContent: linkedRow.rowContent
                readonly property bool issues: rowContent.kind === "linkedIssues"
                spacing: 6
                Text {
                    visible: !linked.issues && !!linked.rowContent.outboundHeading
                    text: linked.rowContent.outboundHeading || ""
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.GrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                Repeater {
                    model: linked.issues ? (linked.rowContent.rows || []) : (linked.rowContent.outbound || [])
                    LinkSubTasksRow {
                        required property var modelData
                        width: linked.width
                        row: modelData
                        controller: tab.controller
                        onTap: linked.issues ? (() => tab.bloc.openTicket(modelData.key || ""))
                                             : (() => tab.bloc.openObject(modelData.objectJson))
                    }
                }
                Item { width: 1; height: linked.issues ? 0 : (linked.rowContent.outboundBottomPadding || 0) }
                Text {
                    visible: !linked.issues && !!linked.rowContent.inboundHeading
                    text: linked.rowContent.inboundHeading || ""
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.GrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                Repeater {
                    model: linked.issues ? [] : (linked.rowContent.inbound || [])
                    LinkSubTasksRow {
                        required property var modelData
                        width: linked.width
                        row: modelData
                        controller: tab.controller
                        onTap: () => tab.bloc.openObject(modelData.objectJson)
                    }
                }
            }
        }
    }
    Component {
        id: attachmentsContent
        // The object's attachments: a tap on one downloads and opens it, its
        // bin asks before it deletes it; Attach (or files dropped on the
        // section) adds files to the object.
        DropArea {
            id: attachments
            objectName: "objectAttachments"
            property var rowContent: ({})
            property var field: ({})
            readonly property var files: field.value || []
            readonly property bool busy: !!field.showLoader
            // The media access or the list could not be read: the words and Retry instead.
            readonly property bool failed: rowContent.kind === "attachmentsError"
            // Spaced as the details rows: 12 above the title, 15 below the block.
            implicitHeight: attachmentsColumn.implicitHeight + 12 + 15
            onDropped: drop => {
                tab.bloc.dropFiles(drop.urls)
                drop.accept()
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: -4
                radius: 8
                visible: attachments.containsDrag
                color: Qt.rgba(0.0, 0.78, 0.33, 0.15)
            }
            Column {
                id: attachmentsColumn
                y: 12
                width: parent.width
                spacing: 6
                Item {
                    width: parent.width
                    height: 28
                    RowTitle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - attachButton.width - 8
                        text: L.text("attachments", "Attachments")
                    }
                    BusyIndicator {
                        objectName: "objectAttachmentsBusy"
                        anchors.right: attachButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        visible: attachments.busy
                        running: visible
                    }
                    Text {
                        TabStop.onActivated: tab.bloc.attachFiles()
                        TabStop.enabled: !attachments.busy
                        id: attachButton
                        objectName: "objectAttachmentsAdd"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !attachments.failed
                        text: L.text("attach", "Attach")
                        color: Theme.color(ColorKey.AccentColor)
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        opacity: attachments.busy ? 0.4 : 1
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -6
                            enabled: !attachments.busy
                            onClicked: tab.bloc.attachFiles()
                        }
                    }
                }
                Text {
                    objectName: "objectAttachmentsError"
                    visible: attachments.failed
                    width: parent.width
                    text: attachments.rowContent.message || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.color(ColorKey.GrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                Button {
                    objectName: "objectAttachmentsRetry"
                    visible: attachments.failed
                    text: L.text("retry", "Retry")
                    onClicked: tab.refresh()
                }
                Text {
                    TabStop.onActivated: tab.bloc.attachFiles()
                    TabStop.enabled: !attachments.busy
                    objectName: "objectAttachmentsEmpty"
                    visible: attachments.files.length === 0 && !attachments.failed
                    width: parent.width
                    text: L.text("dropFilesToAttach", "Drop files to attach, or ") + L.text("browse", "browse")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.color(ColorKey.GrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    MouseArea {
                        anchors.fill: parent
                        enabled: !attachments.busy
                        onClicked: tab.bloc.attachFiles()
                    }
                }
                Repeater {
                    model: attachments.files
                    Rectangle {
                        TabStop.onActivated: tab.bloc.openAttachment(fileRow.fileId)
                        id: fileRow
                        required property var modelData
                        readonly property string fileId: String(modelData.id || "")
                        // While the file downloads: how much has arrived.
                        readonly property string downloadText: tab.bloc ? (tab.bloc.downloadTexts[fileId] || "") : ""
                        objectName: "objectAttachment_" + fileId
                        width: attachmentsColumn.width
                        height: 52
                        radius: 8
                        color: "#F5F5F5"
                        MouseArea {
                            objectName: "objectAttachmentOpen_" + fileRow.fileId
                            anchors.fill: parent
                            onClicked: tab.bloc.openAttachment(fileRow.fileId)
                        }
                        SvgPicture {
                            id: fileMark
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: 26
                            height: 26
                            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8zm4 18H6V4h7v5h5zM8 12h8v2H8zm0 4h8v2H8z"/></svg>'
                            tint: Theme.color(ColorKey.LightGrayText)
                        }
                        Column {
                            anchors.left: fileMark.right
                            anchors.leftMargin: 10
                            anchors.right: fileRow.downloadText.length > 0 ? cancelDownload.left : deleteButton.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                objectName: "objectAttachmentName_" + fileRow.fileId
                                width: parent.width
                                text: fileRow.modelData.filename || ""
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                color: Theme.color(ColorKey.PrimaryText)
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                            }
                            Text {
                                width: parent.width
                                objectName: "objectAttachmentLine_" + fileRow.fileId
                                text: fileRow.downloadText.length > 0 ? fileRow.downloadText
                                    : [tab.sizeText(fileRow.modelData.size), fileRow.modelData.author || "",
                                       tab.dateText(fileRow.modelData.created)].filter(t => t.length > 0).join(" · ")
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.color(ColorKey.GrayText)
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                        Text {
                            TabStop.onActivated: tab.bloc.cancelAttachmentDownload(fileRow.fileId)
                            id: cancelDownload
                            objectName: "objectAttachmentCancel_" + fileRow.fileId
                            visible: fileRow.downloadText.length > 0
                            anchors.right: deleteButton.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: L.text("cancel", "Cancel")
                            textFormat: Text.PlainText
                            color: Theme.color(ColorKey.AccentColor)
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            MouseArea {
                                anchors.fill: parent
                                anchors.margins: -6
                                enabled: parent.visible
                                cursorShape: Qt.PointingHandCursor
                                onClicked: tab.bloc.cancelAttachmentDownload(fileRow.fileId)
                            }
                        }
                        SVGButton {
                            id: deleteButton
                            objectName: "objectAttachmentDelete_" + fileRow.fileId
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            svgWidth: 20
                            enabled: !attachments.busy
                            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#6b778c" d="M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z"/></svg>'
                            onTap: () => tab.bloc.confirmDeleteAttachment(fileRow.fileId)
                        }
                    }
                }
            }
        }
    }

    // ---- loaded: the rows ----
    AppListView {
        id: rowList
        objectName: "objectDetailsRows"
        anchors.fill: parent
        visible: tab.kind === "ObjectDetailsLoaded"
        model: tab.rows
        leftMargin: 15
        rightMargin: 15
        topMargin: 5
        bottomMargin: 15
        spacing: 0 // each row carries its own spacing
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY - originY < -64 - topMargin) tab.refresh()
        delegate: Loader {
            id: rowLoader
            required property var modelData
            required property int index
            readonly property var content: modelData.content || ({})
            objectName: "objectDetailsRow_" + index
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            height: item ? item.implicitHeight : 0
            sourceComponent: {
                if (modelData.name === "attachment")
                    return attachmentsContent
                switch (content.kind) {
                case "text": return textContent
                case "chips":
                case "referenceChips": return chipsContent
                case "lozenge": return lozengeContent
                case "linkedObjects":
                case "linkedIssues": return linkedContent
                default: return null // nothing to draw
                }
            }
            onLoaded: {
                item.width = Qt.binding(() => rowLoader.width)
                item.field = Qt.binding(() => rowLoader.modelData)
                item.rowContent = Qt.binding(() => rowLoader.content)
            }
        }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 4
            width: 28
            height: 28
            visible: rowList.contentY - rowList.originY < -64 - rowList.topMargin
            running: visible
        }
    }

    // ---- loading: five shimmering blocks on a white panel ----
    Rectangle {
        objectName: "objectDetailsLoading"
        anchors.fill: parent
        visible: tab.kind === "ObjectDetailsLoading"
        color: "white"
        radius: 12
        Column {
            x: 5
            y: 10
            width: parent.width - 10
            spacing: 12
            Repeater {
                model: 5
                WorkLogShimmer {
                    width: parent.width
                    height: 56
                }
            }
        }
    }

    // ---- error: the message and Retry ----
    Column {
        anchors.centerIn: parent
        width: parent.width - 40
        visible: tab.kind === "ObjectDetailsLoadingError"
        spacing: 14
        Text {
            objectName: "objectDetailsError"
            width: parent.width
            text: parent.visible ? (tab.bloc.state.message || "") : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.color(ColorKey.LightGrayText)
            font.family: "MontserratMedium"
            font.pixelSize: 15
        }
        Button {
            objectName: "objectDetailsRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: L.text("retry", "Retry")
            onClicked: tab.refresh()
        }
    }
}
