import QtQuick
import QtQuick.Controls
import Orvane

// The customer request type of a service-desk issue: a chip with its icon and
// name that opens the request-type sheet, the customer status and channel when
// Jira gives them, and a link that opens the request in the customer portal.
// A field without a value takes no space.
Item {
    id: section
    objectName: "customerRequestFieldWidget"

    property var field
    property bool loading: false
    property var issue
    // Typed, so the presenter gets the bloc itself (a var through a ternary
    // reaches a typed property as a JS value and is refused).
    property IssueDetailsScreenBloc detailsBloc: null

    readonly property alias presenter: presenter
    readonly property alias sheet: sheet

    CustomerRequestPresenter {
        id: presenter
        field: section.field ? section.field : ({})
        issue: section.issue ? section.issue : ({})
        detailsBloc: section.detailsBloc
    }

    visible: presenter.shown
    implicitHeight: presenter.shown ? column.implicitHeight : 0

    Column {
        id: column
        width: parent.width
        visible: presenter.shown
        spacing: 6
        IssueFieldsWidgetHeader {
            width: parent.width
            field: section.field
            isLoading: section.loading
        }
        Rectangle {
            TabStop.onActivated: sheet.open()
            objectName: "requestTypeChip"
            width: Math.min(chipRow.implicitWidth + 20, column.width)
            height: 32
            radius: 16
            color: Theme.color(ColorKey.UnselectedChip)
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 6
                Item {
                    width: 20
                    height: 20
                    anchors.verticalCenter: parent.verticalCenter
                    Image {
                        id: typeIcon
                        anchors.fill: parent
                        sourceSize: Qt.size(20, 20)
                        source: presenter.iconUrl.length > 0 ? SiteImages.source(presenter.iconUrl, { circle: false }) : ""
                    }
                    Text {
                        objectName: "requestTypeIconError"
                        anchors.centerIn: parent
                        visible: typeIcon.status === Image.Error || presenter.iconUrl.length === 0
                        text: "\u26A0"
                        color: Theme.color(ColorKey.LightGrayText)
                        font.pixelSize: 14
                    }
                }
                Text {
                    objectName: "requestTypeName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, column.width - 70)
                    text: presenter.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.color(ColorKey.AccentColor)
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Medium
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u25BE"
                    color: Theme.color(ColorKey.AccentColor)
                    font.pixelSize: 14
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: sheet.open()
            }
        }
        IssueFieldsWidgetHeader {
            objectName: "customerStatusHeader"
            visible: presenter.hasStatus
            width: parent.width
            title: L.text("customerStatus", "Customer Status")
        }
        IssueFieldsWidgetBody {
            objectName: "customerStatus"
            visible: presenter.hasStatus
            width: parent.width
            text: presenter.status
        }
        IssueFieldsWidgetHeader {
            objectName: "channelHeader"
            visible: presenter.hasChannel
            width: parent.width
            title: L.text("channel", "Channel")
        }
        IssueFieldsWidgetBody {
            objectName: "channel"
            visible: presenter.hasChannel
            width: parent.width
            text: presenter.channel
        }
        Text {
            TabStop.onActivated: presenter.openPortal()
            objectName: "viewCustomerRequest"
            text: L.text("viewCustomerRequest", "View Customer Request")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.AccentColor)
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.underline: true
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: presenter.openPortal()
            }
        }
        Item { width: 1; height: 12 }
    }

    // The request types the issue can take; only a choice changes anything.
    // Each opening starts a fresh list (and its bloc).
    SlidingSheet {
        id: sheet
        objectName: "requestTypeSheet"
        // Over the whole window, not the section.
        parent: section.Window.window ? section.Window.window.contentItem : section
        snaps: [0.6, 0.8, 1.0]
        content: Component {
            Loader {
                objectName: "requestTypeChooser"
                width: parent ? parent.width : 0
                height: parent ? parent.height : 0
                active: sheet.isOpen
                sourceComponent: CustomerRequestScreen {
                    issueId: presenter.chooserIssueId
                    onRequestTypeSelected: (type) => {
                        presenter.requestTypeChosen(type)
                        sheet.close()
                    }
                }
            }
        }
    }
}
