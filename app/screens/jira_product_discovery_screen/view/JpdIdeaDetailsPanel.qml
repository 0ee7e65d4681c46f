import QtQuick
import QtQuick.Controls
import Orvane

// The idea details panel over the Product Discovery board: 550 wide at the
// trailing edge on a wide window (the board stays usable beside it), else the
// whole window. The header (type, key, watchers), the summary, a row of tabs
// and the tab's content scroll as one column.
Item {
    id: host
    objectName: "jpdIdeaDetailsHost"
    property var bloc: null
    property var controller: null
    readonly property var details: source.details
    readonly property bool open: details ? details.open : false
    readonly property var geometry: details ? details.geometry(width, height, AppBlocValues.isRightToLeft)
                                            : ({width: 0, x: 0, backArrow: false, closeButton: false})

    JpdIssueDetailsSource { id: source; bloc: host.bloc }

    Rectangle {
        id: panel
        objectName: "jpdIdeaDetailsPanel"
        visible: host.open
        x: host.geometry.x
        width: host.geometry.width
        height: host.height
        color: "white"
        LayoutMirroring.enabled: AppBlocValues.isRightToLeft
        LayoutMirroring.childrenInherit: true

        // Raised above the board.
        Rectangle {
            visible: host.geometry.width < host.width
            width: 10; height: parent.height
            x: AppBlocValues.isRightToLeft ? parent.width : -width
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppBlocValues.isRightToLeft ? "#40000000" : "transparent" }
                GradientStop { position: 1; color: AppBlocValues.isRightToLeft ? "transparent" : "#40000000" }
            }
        }
        MouseArea { anchors.fill: parent } // the board below takes no taps through the panel

        Flickable {
            id: scroller
            objectName: "jpdIdeaDetailsScroll"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            contentHeight: content.implicitHeight + 40
            clip: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: content
                width: scroller.width
                spacing: 8
                Item { width: 1; height: host.geometry.backArrow ? 8 : 20 }

                // ---- header ----
                Item {
                    objectName: "jpdIdeaDetailsHeader"
                    width: parent.width
                    height: 40
                    Row {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 5
                        ToolButton {
                            objectName: "jpdIdeaDetailsBack"
                            visible: host.geometry.backArrow
                            width: 36; height: 36
                            anchors.verticalCenter: parent.verticalCenter
                            onClicked: host.details.close()
                            Text {
                                anchors.centerIn: parent
                                text: "arrow_back"
                                font.family: "Material Icons"
                                font.pixelSize: 22
                                color: Theme.color(ColorKey.PrimaryText)
                                transform: Scale { origin.x: 11; xScale: AppBlocValues.isRightToLeft ? -1 : 1 }
                            }
                        }
                        Image {
                            objectName: "jpdIdeaDetailsTypeIcon"
                            width: 19; height: 19
                            anchors.verticalCenter: parent.verticalCenter
                            source: host.details && host.details.issueTypeIconUrl
                                    ? SiteImages.source(host.details.issueTypeIconUrl, {cover: true, updateUrl: false}) : ""
                        }
                        JpdText {
                            objectName: "jpdIdeaDetailsKey"
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: host.details ? host.details.ideaKey : ""
                        }
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 5
                        Text {
                            objectName: "jpdIdeaDetailsEye"
                            anchors.verticalCenter: parent.verticalCenter
                            text: "visibility"
                            font.family: "Material Icons"
                            font.pixelSize: 20
                            color: host.details && !host.details.loading && host.details.watched
                                   ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.GrayText)
                        }
                        JpdText {
                            objectName: "jpdIdeaDetailsWatchers"
                            anchors.verticalCenter: parent.verticalCenter
                            text: host.details && !host.details.loading ? String(host.details.watcherCount) : "0"
                        }
                        ToolButton {
                            objectName: "jpdIdeaDetailsClose"
                            visible: host.geometry.closeButton
                            width: 36; height: 36
                            anchors.verticalCenter: parent.verticalCenter
                            onClicked: host.details.close()
                            Text {
                                anchors.centerIn: parent
                                text: "close"
                                font.family: "Material Icons"
                                font.pixelSize: 22
                                color: Theme.color(ColorKey.PrimaryText)
                            }
                        }
                    }
                }

                // ---- summary ----
                Text {
                    objectName: "jpdIdeaDetailsSummary"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: host.details ? host.details.summary : ""
                    wrapMode: Text.Wrap
                    font.family: "Montserrat"
                    font.weight: 600
                    font.pixelSize: 20
                    color: Theme.color(ColorKey.GrayText)
                }

                // ---- tabs ----
                Row {
                    objectName: "jpdIdeaDetailsTabs"
                    spacing: 6
                    Repeater {
                        model: [L.text("overview", "Overview"), L.text("comments", "Comments"), L.text("insights", "Insights"),
                                L.text("delivery", "Delivery"), L.text("history", "History")]
                        JPDFilterChip {
                            required property var modelData
                            required property int index
                            objectName: "jpdIdeaDetailsTab_" + index
                            label: modelData
                            selected: host.details && host.details.contentIndex === index
                            onTapped: host.details.contentIndex = index
                        }
                    }
                }

                // ---- loading ----
                Column {
                    visible: host.details && host.details.loading
                    width: parent.width
                    spacing: 10
                    Item {
                        objectName: "jpdIdeaDetailsLoadingStrip"
                        width: Math.min(500, parent.width)
                        height: 40
                        clip: true
                        Row {
                            spacing: 10
                            Repeater {
                                model: [400, 300, 350, 100]
                                Rectangle { required property var modelData; width: modelData; height: 100; radius: 4; color: "#EEEEEE" }
                            }
                        }
                    }
                    ShimmerEffect { width: parent.width }
                }

                // ---- contents ----
                Loader {
                    objectName: "jpdIdeaDetailsContent"
                    active: host.details && host.details.open && !host.details.loading
                    width: parent.width
                    sourceComponent: !host.details ? null
                                   : host.details.contentIndex === 0 ? overview
                                   : host.details.contentIndex === 1 ? commentsTab
                                   : host.details.contentIndex === 2 ? insightsTab
                                   : host.details.contentIndex === 3 ? deliveryTab : historyTab
                }
            }
        }
    }

    Component {
        id: overview
        Column {
            objectName: "jpdIdeaDetailsOverview"
            spacing: 5
            JPDDescriptionFieldWidget {
                objectName: "jpdIdeaDetailsDescription"
                width: parent.width
                blocks: host.details.descriptionBlocks
                details: host.details
            }
            Item { width: 1; height: 5 }
            IssueDetailsFieldsSection {
                objectName: "jpdDetailsPinnedFields"
                width: parent.width
                title: L.text("pinnedFields", "Pinned fields")
                fields: host.details.pinnedCells
                controller: host.controller
            }
            IssueDetailsFieldsSection {
                objectName: "jpdDetailsFieldsInThisView"
                width: parent.width
                title: L.text("fieldsInThisView", "Fields in this view")
                fields: host.details.inViewCells
                controller: host.controller
            }
            IssueDetailsFieldsSection {
                objectName: "jpdDetailsAvailableFields"
                width: parent.width
                title: L.text("availableFields", "Available fields")
                fields: host.details.availableCells
                controller: host.controller
            }
        }
    }

    component EmptyPhrase: Row {
        id: phrase
        property string text
        property int lines: 4
        // The chips under the text, all dimmed and inert: [{label, primary, maxWidth}].
        property var chips: []
        spacing: 20
        Rectangle {
            width: 88; height: 88; radius: 12
            color: "#F3F4F8"
            Text {
                anchors.centerIn: parent
                text: "lightbulb"
                font.family: "Material Icons"
                font.pixelSize: 44
                color: Theme.color(ColorKey.AccentColor)
            }
        }
        Column {
            width: Math.max(100, (phrase.parent ? phrase.parent.width : 300) - 108)
            spacing: 10
            JpdText {
                objectName: "jpdEmptyPhrase"
                width: parent.width
                text: phrase.text
                wrapMode: Text.Wrap
                maximumLineCount: phrase.lines
                elide: Text.ElideRight
            }
            Row {
                spacing: 8
                Repeater {
                    model: phrase.chips
                    JPDFilterChip {
                        required property var modelData
                        objectName: modelData.name || "jpdEmptyPhraseChip"
                        label: modelData.label
                        primary: modelData.primary === true
                        selected: modelData.primary === true
                        disabled: true
                        maxLabelWidth: modelData.maxWidth
                    }
                }
            }
        }
    }

    Component {
        id: commentsTab
        Column {
            objectName: "jpdIdeaDetailsComments"
            spacing: 10
            Row {
                opacity: 0.5
                spacing: 8
                JpdAvatarCircle { anchors.verticalCenter: parent.verticalCenter; url: host.details.accountAvatarUrl }
                CreateTextInput {
                    objectName: "jpdCreateComment"
                    width: Math.min(400, parent.parent.width - 50)
                    height: 45
                    maxLines: 1
                    readOnly: true
                    hintText: L.text("createAComment", "Create a comment")
                }
            }
            EmptyPhrase {
                visible: host.details.comments.length === 0
                text: L.text("commentsEmptyPhrase", "Create comments to discuss, share opinions, and ask questions about this idea.")
            }
            Repeater {
                model: host.details.comments
                JPDCommentWidget {
                    required property var modelData
                    width: parent.width
                    row: modelData
                    details: host.details
                }
            }
        }
    }

    Component {
        id: insightsTab
        Column {
            objectName: "jpdIdeaDetailsInsights"
            spacing: 10
            Repeater {
                model: host.details.insights
                JPDInsightWidget {
                    required property var modelData
                    width: parent.width
                    row: modelData
                    details: host.details
                }
            }
            EmptyPhrase {
                visible: host.details.insightsLoaded && host.details.insights.length === 0
                lines: 6
                text: L.text("insightsEmptyPhrase", "Capture user feedback, product analytics, support tickets or any important notes related to this idea with insights.")
                chips: [{name: "jpdCreateInsightChip", label: "Create an insight", primary: true}]
            }
        }
    }

    Component {
        id: deliveryTab
        Column {
            objectName: "jpdIdeaDetailsDelivery"
            spacing: 10
            readonly property bool wideForm: host.geometry.closeButton
            readonly property bool hasLinks: host.details.deliveryTickets.length > 0
            EmptyPhrase {
                visible: !parent.hasLinks
                lines: 5
                text: L.text("deliveryEmptyPhrase", "Link your ideas to epics to move from the product ideation phase to the delivery phase.")
                chips: [{label: L.text("createADeliveryTicket", "Create delivery ticket"), primary: true,
                         maxWidth: host.geometry.closeButton ? 150 : 80},
                        {label: L.text("linkExistingTicket", "Link existing ticket"), primary: false,
                         maxWidth: host.geometry.closeButton ? 150 : 80}]
            }
            Row {
                visible: parent.hasLinks
                spacing: 8
                JPDFilterChip {
                    label: L.text("createADeliveryTicket", "Create delivery ticket")
                    primary: true; selected: true; disabled: true
                    maxLabelWidth: host.geometry.closeButton ? 150 : 135
                }
                JPDFilterChip {
                    label: L.text("linkExistingTicket", "Link existing ticket")
                    disabled: true
                    maxLabelWidth: host.geometry.closeButton ? 150 : 140
                }
            }
            Row {
                visible: parent.hasLinks
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "local_shipping"
                    font.family: "Material Icons"
                    font.pixelSize: 18
                    color: Theme.color(ColorKey.GrayText)
                }
                JpdText { anchors.verticalCenter: parent.verticalCenter; text: L.text("deliveryProgress", "Delivery progress") }
                JpdDeliveryBar {
                    objectName: "jpdIdeaDetailsDeliveryBar"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 200
                    segments: host.details.deliverySegments
                }
            }
            JpdText { visible: parent.hasLinks; text: L.text("deliveryTickets", "Delivery tickets"); font.weight: 600 }
            Repeater {
                model: host.details.deliveryTickets
                JPDDeliveryTicketWidget {
                    required property var modelData
                    width: parent.width
                    row: modelData
                }
            }
        }
    }

    Component {
        id: historyTab
        Column {
            objectName: "jpdIdeaDetailsHistory"
            spacing: 10
            Row {
                spacing: 6
                Text {
                    text: "warning"
                    font.family: "Material Icons"
                    font.pixelSize: 14
                    color: "#FFA000"
                }
                JpdText {
                    width: Math.min(implicitWidth, parent.parent.width - 20)
                    text: L.text("historySubtitle", "History for insights and formula fields is not supported yet")
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                }
            }
            Repeater {
                model: host.details.history
                JPDHistoryWidget {
                    required property var modelData
                    width: parent.width
                    row: modelData
                }
            }
        }
    }
}
