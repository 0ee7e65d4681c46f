import QtQuick
import Orvane

// The section of a text or number field: the value as text, the description
// rendered from Jira's HTML, or a coordinate of a configured location field.
Item {
    id: section
    objectName: "textFieldWidget"

    property var field
    property bool loading: false
    property var issue
    property var detailsBloc

    readonly property alias controller: controller

    TextFieldController {
        id: controller
        field: section.field ? section.field : ({})
    }

    readonly property bool shown: controller.mode !== "hidden"
    visible: shown
    implicitHeight: shown ? column.implicitHeight : 0

    Column {
        id: column
        width: parent.width
        spacing: 0

        IssueFieldsWidgetHeader {
            objectName: "textSectionHeader"
            visible: controller.mode !== "location"
            width: parent.width
            field: section.field
            isLoading: controller.downloading ? true : undefined
        }
        // While an attachment of the text is fetched: how much has arrived,
        // and the way to stop it.
        Row {
            objectName: "textSectionDownload"
            visible: controller.downloading && controller.downloadText.length > 0
            height: visible ? implicitHeight : 0
            spacing: 10
            Text {
                objectName: "textSectionDownloadText"
                text: controller.downloadText
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Text {
                TabStop.onActivated: controller.cancelDownloads()
                objectName: "textSectionDownloadCancel"
                text: L.text("cancel", "Cancel")
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.AccentColor)
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    cursorShape: Qt.PointingHandCursor
                    onClicked: controller.cancelDownloads()
                }
            }
        }
        Item { width: 1; height: controller.mode === "plain" ? 8 : controller.mode === "rendered" ? 0 : 0 }

        // "No Description"
        Text {
            objectName: "noDescription"
            visible: controller.mode === "noDescription"
            width: parent.width
            text: L.text("noDescription", "No Description")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.GrayText)
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }

        // The rendered description, one block per part of Jira's HTML: a
        // part with links or pictures through the Markdown view.
        Repeater {
            model: controller.mode === "rendered" ? controller.parts : []
            Loader {
                id: partLoader
                required property var modelData
                required property int index
                width: column.width
                height: item ? item.implicitHeight + 8 : 0
                sourceComponent: modelData.kind === "markdown" ? markdownPart : htmlPart
            }
        }
        Component {
            id: markdownPart
            Item {
                implicitHeight: md.implicitHeight
                MarkdownView {
                    id: md
                    objectName: "descriptionBlock" + parent.parent.index
                    y: 8
                    width: column.width
                    text: parent.parent.modelData.text
                    // The Markdown view has a controller of its own: this section's is named.
                    onLinkTapped: (text, href, title) => section.controller.openLink(href)
                }
            }
        }
        Component {
            id: htmlPart
            TextEdit {
                objectName: "descriptionBlock" + parent.index
                width: column.width
                topPadding: 8
                readOnly: true
                selectByMouse: true
                // rich text: the description's HTML after renderedBlocks (pictures only through the site's image provider, no scripts or event attributes)
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.Wrap
                color: "black"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                text: parent.modelData.text
                onLinkActivated: link => section.controller.openLink(link)
                HoverHandler {
                    cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
                }
            }
        }

        // A configured latitude or longitude field.
        ImageTextRow {
            objectName: "locationRow"
            visible: controller.mode === "location"
            width: parent.width
            height: visible ? implicitHeight : 0
            label: controller.text
            iconSize: ScreenUtil.w(20)
            svgString: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M12 2C8.13 2 5 5.13 5 9c0 5.25 7 13 7 13s7-7.75 7-13c0-3.87-3.13-7-7-7zm0 9.5a2.5 2.5 0 1 1 0-5 2.5 2.5 0 0 1 0 5z"/></svg>'
            svgIconColor: Theme.color(ColorKey.BlueLink)
            onClick: () => controller.openMap(
                         section.detailsBloc ? section.detailsBloc.fieldValue(controller.latitudeFieldId) : undefined,
                         section.detailsBloc ? section.detailsBloc.fieldValue(controller.longitudeFieldId) : undefined)
        }

        IssueFieldsWidgetBody {
            visible: controller.mode === "plain"
            width: parent.width
            height: visible ? implicitHeight : 0
            text: controller.mode === "plain" ? controller.text : ""
        }
        Item { width: 1; height: section.shown ? 16 : 0 }
    }
}
