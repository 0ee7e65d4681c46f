import QtQuick
import Orvane

// The issue links section: the links grouped under their wording; a row opens
// the linked issue, its chip moves it through a transition, its trash can
// deletes the link after asking; the add button opens the link-issue page.
// Under them the issue's web links, each opening its address in the browser.
Item {
    id: section
    objectName: "issueLinksFieldWidget"

    property var field
    property bool loading: false
    property var issue
    property IssueDetailsScreenBloc detailsBloc: null

    readonly property alias presenter: presenter
    property string pendingDelete: ""

    LinkedIssuesPresenter {
        id: presenter
        kind: "links"
        field: section.field ? section.field : ({})
        detailsBloc: section.detailsBloc
        remoteLinks: section.detailsBloc ? section.detailsBloc.remoteLinks : []
    }

    visible: presenter.shown
    implicitHeight: presenter.shown ? column.implicitHeight : 0

    SectionConfirmDialog {
        id: confirm
        objectName: "deleteIssueLinkDialog"
        title: L.text("deleteIssueLink", "Delete Issue Link")
        onConfirmed: presenter.deleteLink(section.pendingDelete)
    }

    Column {
        id: column
        width: parent.width
        visible: presenter.shown

        Item {
            width: parent.width
            height: Math.max(header.implicitHeight, addButton.height)
            IssueFieldsWidgetHeader {
                id: header
                anchors.left: parent.left
                anchors.right: addButton.left
                anchors.verticalCenter: parent.verticalCenter
                field: section.field
            }
            SVGButton {
                id: addButton
                objectName: "addIssueLinkButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                svgWidth: 22
                svgHeight: 22
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#0052cc" d="M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z"/></svg>'
                onTap: () => presenter.addLink()
            }
        }
        Item { width: 1; height: 16 }
        Repeater {
            model: presenter.groups
            Column {
                id: block
                required property var modelData
                required property int index
                objectName: "linkGroup_" + index
                width: column.width
                bottomPadding: 16
                Text {
                    objectName: "linkGroupTitle"
                    width: parent.width
                    text: block.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.color(ColorKey.AccentColor)
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
                Item { width: 1; height: 8 }
                Repeater {
                    model: block.modelData.rows
                    Item {
                        required property var modelData
                        width: block.width
                        height: linkRow.implicitHeight + 3
                        LinkedIssueRow {
                            id: linkRow
                            width: parent.width
                            height: implicitHeight
                            row: parent.modelData
                            showDelete: true
                            onOpen: presenter.openIssue(row)
                            onStatusTapped: presenter.transition(row)
                            onDeleteTapped: {
                                section.pendingDelete = row.linkId
                                confirm.open()
                            }
                        }
                    }
                }
            }
        }
        Column {
            objectName: "webLinks"
            width: parent.width
            visible: presenter.remoteLinks.length > 0
            bottomPadding: 16
            Text {
                objectName: "webLinksTitle"
                width: parent.width
                text: L.text("webLinks", "Web links")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.color(ColorKey.AccentColor)
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            Item { width: 1; height: 8 }
            Repeater {
                model: presenter.remoteLinks
                Item {
                    id: webRow
                    required property var modelData
                    required property int index
                    width: column.width
                    height: webBox.height + 3
                    Rectangle {
                        id: webBox
                        objectName: "webLink_" + webRow.index
                        width: parent.width
                        height: webText.implicitHeight + 16
                        radius: 5
                        color: Theme.color(ColorKey.SubtaskBg)
                        border.width: activeFocus ? 2 : 0
                        border.color: Theme.color(ColorKey.AccentColor)
                        activeFocusOnTab: true
                        Keys.onReturnPressed: presenter.openRemoteLink(webRow.modelData.url)
                        Keys.onSpacePressed: presenter.openRemoteLink(webRow.modelData.url)
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: presenter.openRemoteLink(webRow.modelData.url)
                        }
                        Column {
                            id: webText
                            x: 8
                            y: 8
                            width: parent.width - 16
                            spacing: 4
                            Text {
                                objectName: "webLinkTitle_" + webRow.index
                                width: parent.width
                                text: webRow.modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.color(ColorKey.AccentColor)
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.Medium
                            }
                            Text {
                                objectName: "webLinkSummary_" + webRow.index
                                width: parent.width
                                visible: text !== ""
                                text: webRow.modelData.summary
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: Theme.color(ColorKey.GrayText)
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                            Text {
                                objectName: "webLinkUrl_" + webRow.index
                                width: parent.width
                                text: webRow.modelData.url
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                color: Theme.color(ColorKey.LightGrayText)
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                    }
                }
            }
        }
        Item { width: 1; height: 16 }
    }
}
