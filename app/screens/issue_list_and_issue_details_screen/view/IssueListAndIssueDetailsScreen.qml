import QtQuick
import QtQuick.Controls
import Orvane

// On a wide window: the issue list at the start, the details of its selected
// issue at the end, with a draggable divider (the list's share starts at 40 %
// and stays between 30 % and 80 %).
Rectangle {
    id: screen
    objectName: "issueListAndIssueDetailsScreen"
    color: Theme.color(ColorKey.Background)

    property string title
    property var jql
    property bool skipHomePageSave: false

    readonly property alias controller: controller
    readonly property alias panes: panes
    // The details view of the selected issue, while one is shown.
    property Item detailsView: null
    // The project the create button preselects: the list's one project, else that
    // of an issue the user picked in the list. The issue the list shows first by
    // itself is nobody's choice and chooses nothing.
    property string firstShownKey: ""
    readonly property bool issuePicked: firstShownKey !== "" && controller.selectedKey !== ""
                                        && controller.selectedKey !== firstShownKey
    readonly property string projectInView: HomeShell.projectOfJql(jql) !== "" ? HomeShell.projectOfJql(jql)
                                            : issuePicked && detailsView && detailsView.projectInView
                                              ? detailsView.projectInView : ""
    Connections {
        target: controller
        function onEndPaneChanged() {
            if (screen.firstShownKey === "" && controller.selectedKey !== "")
                screen.firstShownKey = controller.selectedKey
        }
    }

    // The input the details pane holds: picking another issue in the list
    // asks before it is dropped.
    function holdsChanges() { return detailsView !== null && detailsView.holdsChanges() }
    function discardChanges() {
        if (detailsView !== null)
            detailsView.discardChanges()
    }

    TwoPaneIssuesController { id: controller }

    CustomTwoPane {
        id: panes
        anchors.fill: parent
        paneProportion: 0.4
        minProportion: 0.3
        startPane: listPane
        endPane: detailsPane
    }
    // The layout reports the share left of the divider after each drag step.
    Component.onCompleted: panes.onProportionChange = function(share) {
        controller.listShare = AppBlocValues.isRightToLeft ? 1 - share : share
    }

    Component {
        id: listPane
        IssueListScreen {
            issuesBloc: controller.issuesBloc
            title: screen.title
            jql: screen.jql
            skipHomePageSave: screen.skipHomePageSave
            selectionHolder: screen
            showBack: screen.StackView.index > 0
        }
    }

    Component {
        id: detailsPane
        Rectangle {
            objectName: "twoPaneDetails"
            color: "white"
            border.color: Theme.color(ColorKey.ShadowGrey)

            DetailsLoading {
                objectName: "twoPaneDetailsLoading"
                anchors.fill: parent
                anchors.margins: 20
                visible: controller.endPane === "loading"
            }
            // The list beside could not be read: no issue to show, and why
            // (the list offers Retry).
            Column {
                objectName: "twoPaneDetailsFailed"
                visible: controller.endPane === "failed"
                anchors.centerIn: parent
                width: Math.min(parent.width - 40, 460)
                spacing: 12
                Text {
                    objectName: "twoPaneDetailsFailedTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: L.text("noIssueListFailed", "No issue to show: the list could not be loaded.")
                    color: Theme.color(ColorKey.PrimaryText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.weight: 600
                }
                Text {
                    objectName: "twoPaneDetailsFailedMessage"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: controller.listFailure
                    color: Theme.color(ColorKey.GrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            Item {
                objectName: "twoPaneDetailsEmpty"
                anchors.fill: parent
                visible: controller.endPane === "empty"
            }
            Loader {
                id: detailsLoader
                objectName: "twoPaneDetailsView"
                anchors.fill: parent
                anchors.margins: 1
                visible: controller.endPane === "details"
                onItemChanged: screen.detailsView = item
                property string builtKey: ""
                function rebuild() {
                    if (controller.endPane !== "details") {
                        builtKey = ""
                        sourceComponent = undefined
                        return
                    }
                    // The list's cards are drawn first; the details follow its frame.
                    if (builtKey !== controller.selectedKey)
                        controller.afterNextFrame(screen.Window.window)
                }
                function build() {
                    if (controller.endPane !== "details" || builtKey === controller.selectedKey)
                        return
                    builtKey = controller.selectedKey
                    sourceComponent = undefined
                    sourceComponent = detailsView
                }
                Component.onCompleted: rebuild()
                Connections {
                    target: controller
                    function onEndPaneChanged() { detailsLoader.rebuild() }
                    function onFrameDrawn() { detailsLoader.build() }
                }
            }
            Component {
                id: detailsView
                IssueDetailsScreen {
                    issue: controller.selectedIssue
                    detailsBloc: controller.detailsBloc
                    issuesBloc: controller.issuesBloc
                }
            }
        }
    }
}
