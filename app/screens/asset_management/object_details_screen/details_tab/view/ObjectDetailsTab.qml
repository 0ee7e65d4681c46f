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

    Component {
        id: textContent
        Column {
            property var content: ({})
            property var field: ({})
            spacing: 8
            RowTitle { text: parent.content.title || "" }
            Text {
                objectName: "detailsRowText"
                width: parent.width
                text: parent.content.text || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: parent.content.maxLines || 8
                elide: Text.ElideRight
                color: Theme.color(ColorKey.PrimaryText)
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
        }
    }
    Component {
        id: chipsContent
        Column {
            id: chipsColumn
            property var content: ({})
            property var field: ({})
            spacing: 8
            RowTitle { text: chipsColumn.content.title || "" }
            Flow {
                width: parent.width
                spacing: 6
                Repeater {
                    model: chipsColumn.content.chips || []
                    DetailsChip {
                        required property var modelData
                        required property int index
                        objectName: "detailsChip_" + (chipsColumn.content.title || "") + "_" + index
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
        Column {
            property var content: ({})
            property var field: ({})
            spacing: 8
            RowTitle { text: parent.content.title || "" }
            Rectangle {
                objectName: "detailsRowLozenge"
                height: 24
                radius: 4
                width: lozengeLabel.implicitWidth + 16
                color: parent.content.background || Theme.color(ColorKey.FirstStatusCategoryBackground)
                Text {
                    id: lozengeLabel
                    anchors.centerIn: parent
                    text: (parent.parent.content.text || "").replace(/ /g, "\u00a0")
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
        Column {
            id: linked
            property var content: ({})
            property var field: ({})
            readonly property bool issues: content.kind === "linkedIssues"
            spacing: 6
            Text {
                width: parent.width
                text: linked.content.title || ""
                textFormat: Text.PlainText
                color: Theme.color(linked.issues ? ColorKey.SecondaryText : ColorKey.AccentColor)
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Text {
                visible: !linked.issues && !!linked.content.outboundHeading
                text: linked.content.outboundHeading || ""
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Repeater {
                model: linked.issues ? (linked.content.rows || []) : (linked.content.outbound || [])
                LinkSubTasksRow {
                    required property var modelData
                    width: linked.width
                    row: modelData
                    controller: tab.controller
                    onTap: linked.issues ? (() => tab.bloc.openTicket(modelData.key || ""))
                                         : (() => tab.bloc.openObject(modelData.objectJson))
                }
            }
            Item { width: 1; height: linked.issues ? 0 : (linked.content.outboundBottomPadding || 0) }
            Text {
                visible: !linked.issues && !!linked.content.inboundHeading
                text: linked.content.inboundHeading || ""
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Repeater {
                model: linked.issues ? [] : (linked.content.inbound || [])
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
    Component {
        id: attachmentsContent
        Column {
            property var content: ({})
            property var field: ({})
            spacing: 6
            RowTitle { text: L.text("attachments", "Attachments") }
            Repeater {
                model: parent.field.value || []
                Text {
                    required property var modelData
                    objectName: "detailsAttachment_" + (modelData.filename || "")
                    text: modelData.filename || ""
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.PrimaryText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
        }
    }

    // ---- loaded: the rows ----
    ListView {
        id: rowList
        objectName: "objectDetailsRows"
        anchors.fill: parent
        visible: tab.kind === "ObjectDetailsLoaded"
        model: tab.rows
        leftMargin: 15
        rightMargin: 15
        topMargin: 5
        bottomMargin: 15
        spacing: 16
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
                item.content = Qt.binding(() => rowLoader.content)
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

    // ---- error: the message ----
    Text {
        objectName: "objectDetailsError"
        anchors.centerIn: parent
        width: parent.width - 40
        visible: tab.kind === "ObjectDetailsLoadingError"
        text: visible ? (tab.bloc.state.message || "") : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.color(ColorKey.LightGrayText)
        font.family: "MontserratMedium"
        font.pixelSize: 15
    }
}
