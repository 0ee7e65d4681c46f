import QtQuick
import QtQuick.Controls
import Orvane

// Links the open issue to other issues with one of the site's link types,
// and adds an optional comment to it in the same step. Opened in a dialog of its own (CommonFunctions.openScreen) with
// { issueKey, projectTypeKey }; it makes its own link and picker blocs, which
// end with it. It closes with no result, by itself once every link is made.
Rectangle {
    id: screen
    objectName: "issueLinkScreen"

    property string issueKey: ""
    property string projectTypeKey: ""

    implicitWidth: 640
    implicitHeight: 680
    color: "white"
    clip: true

    readonly property var linkState: linkBloc.state
    readonly property bool loaded: linkState.kind === "IssueLinkLoaded"
    readonly property bool linking: loaded && linkState.linking === true

    function close() { AppNavigator.popRoute(screen) }

    IssuePickerBloc { id: pickerBloc }
    IssueLinkBloc { id: linkBloc; pickerBloc: pickerBloc }

    Component.onCompleted: linkBloc.load(screen.issueKey)
    Component.onDestruction: { linkBloc.close(); pickerBloc.close() }

    // The navigator asks this before any way out (the back arrow, Escape):
    // picked issues not linked yet are the page's input, and so is a comment
    // typed and not added yet.
    function holdsChanges() {
        const picked = screen.loaded && screen.linkState.pickedIssues ? screen.linkState.pickedIssues : []
        for (let i = 0; i < picked.length; ++i)
            if (picked[i].outcome !== "linked")
                return true
        return linkBloc.commentWaits()
    }
    Keys.onBackPressed: AppNavigator.requestClose(screen)

    Connections {
        target: linkBloc
        function onStateChanged() {
            const s = linkBloc.state
            if (s.kind !== "IssueLinkLoaded" || s.status === undefined || s.status === null)
                return
            // Each notice offers Ok alone: there is nothing to cancel. Once
            // every link is made the page has done its work and closes.
            if (s.status === "fillTheMissing") {
                CommonFunctions.alertDialog(L.text("fillTheMissing", ""), L.text("error", "Fill the missing"), () => {},
                                            "", "ok", "", "Ok")
            } else if (s.status === "success") {
                CommonFunctions.showToast(L.text("issuesLinkedSuccessfully", "Issues linked successfully"))
                screen.close()
            } else if (s.waitStopped) {
                // The site may still take the links not held yet: the words
                // ask to look again rather than to link again.
                CommonFunctions.alertDialog(L.text("error", "Error"), s.failure, () => {}, "", "ok", "", "Ok")
            } else {
                CommonFunctions.alertDialog(L.text("error", "Error"),
                                            L.text("someLinksFailed", "%1 of the links could not be made. Tap Link to try them again.")
                                                .arg(s.failedCount) + (s.failure ? "\n" + s.failure : ""),
                                            () => {}, "", "ok", "", "Ok")
            }
        }
    }

    // App bar.
    Item {
        id: appBar
        objectName: "issueLinkAppBar"
        width: parent.width
        height: 56

        SVGButton {
            id: back
            objectName: "issueLinkBack"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            svgWidth: 20
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
            onTap: () => AppNavigator.requestClose(screen)
        }
        Text {
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("link", "Link")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.ScreenTitle)
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Item {
            TabStop.onActivated: linkBloc.link()
            TabStop.enabled: screen.loaded && !screen.linking
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(linkText.implicitWidth, 20)
            height: 32
            BusyIndicator {
                objectName: "issueLinkSpinner"
                anchors.centerIn: parent
                visible: screen.linking
                running: visible
                width: 20
                height: 20
                padding: 0
                palette.dark: Theme.color(ColorKey.AccentColor)
            }
            Text {
                id: linkText
                objectName: "issueLinkButton"
                anchors.centerIn: parent
                visible: !screen.linking
                // Offered only once the link types have loaded.
                enabled: screen.loaded
                text: L.text("link", "Link")
                textFormat: Text.PlainText
                color: enabled ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.LightGrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            MouseArea {
                anchors.fill: parent
                enabled: screen.loaded && !screen.linking
                cursorShape: Qt.PointingHandCursor
                onClicked: linkBloc.link()
            }
        }
    }

    FailureState {
        objectName: "issueLinkFailure"
        namePrefix: "issueLinkFailure"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: screen.linkState.kind === "IssueLinkError"
        title: L.text("linkTypesNotLoaded", "The link types could not be loaded.")
        message: visible ? (screen.linkState.message || "") : ""
        showClose: true
        onRetry: linkBloc.load(screen.issueKey)
        onClose: screen.close()
    }

    Flickable {
        id: body
        objectName: "issueLinkBody"
        visible: screen.linkState.kind !== "IssueLinkError"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        onDragEnded: if (contentY < -64) linkBloc.refresh()

        Column {
            id: column
            x: 16
            y: 16
            width: body.width - 32
            spacing: 8

            Text {
                text: L.text("thisIssue", "This issue") + "<font color='red'> *</font>"
                // rich text: a translated label and our own red star
                textFormat: Text.StyledText
                color: Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Rectangle {
                TabStop.onActivated: linkBloc.showLinkTypes()
                TabStop.enabled: screen.loaded
                objectName: "linkTypeCard"
                width: parent.width
                height: 48
                radius: 8
                border.color: "#dfe1e6"
                readonly property string chosen: screen.loaded ? screen.linkState.chosenText : ""
                Text {
                    objectName: "linkTypeCardText"
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.right: arrow1.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.chosen.length > 0 ? parent.chosen : L.text("selectValue", "Select a value")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: parent.chosen.length > 0 ? Theme.color(ColorKey.GrayText) : Theme.color(ColorKey.LightGrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                Text {
                    id: arrow1
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u25BE"
                    color: Theme.color(ColorKey.GrayText)
                    font.pixelSize: 18
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: screen.loaded
                    cursorShape: Qt.PointingHandCursor
                    onClicked: linkBloc.showLinkTypes()
                }
            }

            Item { width: 1; height: 8 }
            Text {
                text: L.text("issue", "Issue") + "<font color='red'> *</font>"
                // rich text: a translated label and our own red star
                textFormat: Text.StyledText
                color: Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Rectangle {
                TabStop.onActivated: linkBloc.pickIssues()
                TabStop.enabled: screen.loaded && !screen.linking
                objectName: "pickedIssuesCard"
                width: parent.width
                readonly property var picked: screen.loaded ? screen.linkState.pickedIssues : []
                height: Math.max(48, chips.implicitHeight + 16)
                radius: 8
                border.color: "#dfe1e6"
                MouseArea {
                    anchors.fill: parent
                    enabled: screen.loaded && !screen.linking
                    cursorShape: Qt.PointingHandCursor
                    onClicked: linkBloc.pickIssues()
                }
                Text {
                    objectName: "pickedIssuesPlaceholder"
                    visible: parent.picked.length === 0
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: L.text("selectValue", "Select a value")
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.LightGrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                Flow {
                    id: chips
                    x: 8
                    y: 8
                    width: parent.width - 40
                    spacing: 6
                    Repeater {
                        model: parent.parent.picked
                        Rectangle {
                            id: chip
                            required property var modelData
                            required property int index
                            objectName: "pickedIssue_" + modelData.key
                            width: Math.min(chips.width, (Window.window ? Window.window.width : screen.width) * 2 / 3)
                            height: 40
                            radius: 20
                            color: modelData.outcome === "linked" ? Qt.rgba(0, 0.6, 0, 0.7)
                                 : modelData.outcome === "failed" ? Qt.rgba(0.9, 0, 0, 0.9)
                                 : Theme.color(ColorKey.SelectedChip)
                            readonly property string outcome: modelData.outcome
                            Image {
                                id: typeIcon
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                height: 20
                                sourceSize: Qt.size(20, 20)
                                source: chip.modelData.imageUrl ? SiteImages.source(chip.modelData.imageUrl, { circle: true }) : ""
                            }
                            Text {
                                anchors.left: typeIcon.right
                                anchors.leftMargin: 8
                                anchors.right: removeIcon.left
                                anchors.rightMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.key + " - " + chip.modelData.summaryText
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: chip.outcome === "none" ? Theme.color(ColorKey.AccentColor) : "white"
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                            }
                            Text {
                                TabStop.onActivated: linkBloc.removeIssue(chip.index)
                                TabStop.enabled: !screen.linking
                                id: removeIcon
                                objectName: "removePicked_" + chip.modelData.key
                                anchors.right: parent.right
                                anchors.rightMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                text: "\u2715"
                                font.pixelSize: 14
                                color: chip.outcome === "none" ? Theme.color(ColorKey.GrayText) : "white"
                                MouseArea {
                                    anchors.fill: parent
                                    anchors.margins: -6
                                    enabled: !screen.linking
                                    onClicked: linkBloc.removeIssue(chip.index)
                                }
                            }
                        }
                    }
                }
                Text {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u25BE"
                    color: Theme.color(ColorKey.GrayText)
                    font.pixelSize: 18
                }
            }

            Item { width: 1; height: 8 }
            // The comment added to the open issue with the links; its
            // toolbar follows the project's type.
            MarkdownBaseWidget {
                objectName: "issueLinkComment"
                width: parent.width
                model: linkBloc.commentField
                index: 0
                projectType: screen.projectTypeKey
                issueKey: screen.issueKey
            }
        }
    }

    // Links still waiting after 3 s: the picks and the comment stay as they
    // are, and Cancel stops the wait (the site is then asked which links it
    // holds).
    WriteWaitNotice {
        namePrefix: "issueLink"
        waiting: screen.loaded && screen.linkState.waiting === true
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        onCancelled: linkBloc.stopWaiting()
    }
}
