import QtQuick
import QtQuick.Controls
import Orvane

// The issue picker: a search input over the issues Jira suggests, in Jira's
// sections, each with a tick box. Every edit that leaves text searches at
// once (clearing it sends nothing); the ticks live in the bloc, which
// outlives the sheet.
Item {
    id: root
    objectName: "issuePickerBottomSheet"

    property IssuePickerBloc bloc: null
    property string issueKey: ""
    readonly property var blocState: bloc ? bloc.state : ({ kind: "IssuePickerInitial" })
    readonly property bool loaded: blocState.kind === "IssuePickerLoaded"

    implicitWidth: ScreenUtil.sw(1)
    implicitHeight: Math.max(300, column.implicitHeight)

    Column {
        id: column
        width: parent.width
        spacing: 8

        CreateTextInput {
            id: searchInput
            objectName: "issuePickerSearch"
            width: parent.width
            maxLines: 1
            hintText: L.text("search", "Search")
            onChanged: function(text) { if (root.bloc) root.bloc.searchTyped(root.issueKey, text) }
        }

        Column {
            objectName: "issuePickerPlaceholders"
            visible: root.blocState.kind === "IssuePickerInitial"
            width: parent.width
            spacing: 10
            Repeater {
                model: 10
                Rectangle {
                    width: parent.width
                    height: 24
                    radius: 4
                    color: "#EBECF0"
                    SequentialAnimation on opacity {
                        loops: Animation.Infinite; running: visible
                        NumberAnimation { from: 1; to: 0.45; duration: 700 }
                        NumberAnimation { from: 0.45; to: 1; duration: 700 }
                    }
                }
            }
        }

        FailureState {
            objectName: "issuePickerError"
            namePrefix: "issuePickerError"
            visible: root.blocState.kind === "IssuePickerLoadFailed"
            width: parent.width
            height: visible ? implicitHeight : 0
            title: L.text("issuePickerLoadError", "The issues could not be loaded.")
            message: visible ? (root.blocState.message || "") : ""
            onRetry: if (root.bloc) root.bloc.retry()
        }

        AppListView {
            id: list
            objectName: "issuePickerList"
            visible: root.loaded && root.blocState.sections.length > 0
            width: parent.width
            height: visible ? ScreenUtil.sh(1) - 100 : 0
            clip: true
            model: visible ? root.blocState.sections : []
            delegate: Column {
                id: sectionColumn
                required property var modelData
                required property int index
                objectName: "issuePickerSection_" + index
                width: ListView.view.width

                Text {
                    objectName: "issuePickerSectionLabel"
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 8
                    bottomPadding: 4
                    width: parent.width
                    text: sectionColumn.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: "Montserrat"
                    font.pixelSize: 16
                    font.weight: 500
                    color: Theme.color(ColorKey.GrayText)
                }
                Text {
                    objectName: "issuePickerNoIssues"
                    visible: sectionColumn.modelData.tickets.length === 0
                    leftPadding: 16
                    rightPadding: 16
                    width: parent.width
                    text: L.text("noIssues", "No Issues")
                    textFormat: Text.PlainText
                    font.family: "Montserrat"
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.LightGrayText)
                }
                Repeater {
                    model: sectionColumn.modelData.tickets
                    Row {
                        id: ticketRow
                        required property var modelData
                        required property int index
                        objectName: "issuePickerTicket_" + sectionColumn.index + "_" + index
                        x: 8
                        width: sectionColumn.width - 16
                        height: 40
                        spacing: 0
                        CheckBox {
                            objectName: "issuePickerCheck_" + ticketRow.modelData.key
                            anchors.verticalCenter: parent.verticalCenter
                            checked: ticketRow.modelData.isSelected
                            onToggled: root.bloc.toggle(sectionColumn.index, ticketRow.index)
                        }
                        Item {
                            width: 20
                            height: 20
                            anchors.verticalCenter: parent.verticalCenter
                            Image {
                                id: ticketImage
                                anchors.fill: parent
                                visible: status === Image.Ready
                                source: ticketRow.modelData.imageUrl.length
                                        ? SiteImages.source(ticketRow.modelData.imageUrl, { circle: true, updateUrl: false }) : ""
                                sourceSize: Qt.size(40, 40)
                                asynchronous: true
                            }
                            Rectangle {
                                visible: ticketImage.status !== Image.Ready
                                anchors.fill: parent
                                radius: 10
                                color: "transparent"
                                border.width: 2
                                border.color: Theme.color(ColorKey.ActionsGray)
                                Text {
                                    anchors.centerIn: parent
                                    text: "!"
                                    font.bold: true
                                    font.pixelSize: 11
                                    color: Theme.color(ColorKey.ActionsGray)
                                }
                            }
                        }
                        Item { width: 8; height: 1 }
                        Text {
                            id: keyText
                            objectName: "issuePickerKey"
                            anchors.verticalCenter: parent.verticalCenter
                            text: ticketRow.modelData.key
                            textFormat: Text.PlainText
                            font.family: "Montserrat"
                            font.pixelSize: 14
                            font.weight: 500
                            color: Theme.color(ColorKey.GrayText)
                        }
                        Item { width: 8; height: 1 }
                        Text {
                            objectName: "issuePickerSummary"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(0, ticketRow.width - x)
                            text: ticketRow.modelData.summaryText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: "Montserrat"
                            font.pixelSize: 14
                            font.weight: 500
                            color: Theme.color(ColorKey.GrayText)
                        }
                    }
                }
            }
        }
    }
}
