import QtQuick
import QtQuick.Controls
import Orvane

// The AI assistant's chat about one issue, beside its details: suggestion
// chips, the conversation, the message input with send (stop while an answer
// arrives), an empty view and an error view with its help action. Opening it
// opens the add-on's web socket; closing it ends the connection.
Rectangle {
    id: root
    objectName: "chatWithAiScreen"
    // A side panel: Escape in it pops no page.
    readonly property bool embeddedPane: true
    color: "white"
    implicitHeight: 600

    // The issue data: "issueTypeId", "projectId", "issueKey", "issue", "isServiceDesk".
    property var issueData: ({})
    // The issue page's bloc: the issue's fields and details, reloads.
    property IssueDetailsScreenBloc detailsBloc: null
    // A bloc to drive; none: the screen makes one and opens its socket.
    property ChatWithAiBloc chatBloc: null
    // Run by the close button.
    property var onClose: null

    readonly property ChatWithAiBloc bloc: chatBloc ? chatBloc : internal.ownBloc
    readonly property var blocState: bloc ? bloc.state : ({ kind: "ChatInitial", messages: [] })
    readonly property bool streaming: blocState.kind === "ChatStreamingMessage" && blocState.isStreaming === true
    readonly property bool errorView: internal.errorView
    // The address the last help action opened (empty: none).
    property string lastHelpUrl: ""

    QtObject {
        id: internal
        property ChatWithAiBloc ownBloc: null
        property bool errorView: false
        readonly property var messages: root.blocState.messages ? root.blocState.messages : []
        readonly property string partial: root.blocState.kind === "ChatStreamingMessage" && root.blocState.text
                                          ? root.blocState.text : ""
        readonly property var rows: partial.length > 0 ? messages.concat([partial]) : messages
    }

    Component { id: blocFactory; ChatWithAiBloc {} }

    // The rows the list shows, changed in place so that the bubbles already
    // shown stay as they are while an answer streams in.
    ListModel { id: rowModel }
    function syncRows() {
        const rows = internal.rows
        for (let i = 0; i < rows.length; ++i) {
            if (i < rowModel.count) {
                if (rowModel.get(i).message !== rows[i])
                    rowModel.setProperty(i, "message", rows[i])
            } else {
                rowModel.append({ message: rows[i] })
            }
        }
        if (rowModel.count > rows.length)
            rowModel.remove(rows.length, rowModel.count - rows.length)
    }
    Connections {
        target: internal
        function onRowsChanged() { root.syncRows() }
    }

    Component.onCompleted: {
        syncRows()
        if (!chatBloc) {
            internal.ownBloc = blocFactory.createObject(root, {
                commentsBloc: BlocRegistry.commentsBloc,
                editScreenBloc: BlocRegistry.editScreenBloc,
                detailsBloc: root.detailsBloc
            })
            const key = root.issueData && root.issueData.issueKey ? String(root.issueData.issueKey) : ""
            internal.ownBloc.open(key)
        }
    }
    Component.onDestruction: {
        if (root.bloc)
            root.bloc.disconnectService()
    }

    Connections {
        target: root.bloc
        function onStateChanged() {
            const kind = root.bloc.state.kind
            if (kind === "ChatErrorState")
                internal.errorView = true
            else if (kind === "ChatStreamingMessage" || kind === "ChatMessageReceived") {
                internal.errorView = false
                Qt.callLater(root.scrollToBottom)
            }
        }
    }

    function scrollToBottom() {
        if (!messageList.visible || messageList.dragging || messageList.contentHeight <= messageList.height)
            return
        scrollAnimation.to = messageList.originY + messageList.contentHeight - messageList.height
        scrollAnimation.restart()
    }

    function showSnack(text) {
        snackText.text = text
        snackBar.visible = true
        snackTimer.restart()
    }

    // The input's button: stop while streaming, else send the typed text.
    function pressSend() {
        if (root.streaming) {
            root.bloc.stopMessage(internal.partial)
            input.text = ""
            return
        }
        if (!root.bloc.sendTyped(input.text)) {
            root.showSnack(L.text("emptyMessage", "You can't add an empty msg"))
            return
        }
        input.text = ""
    }

    function sendChip(analyticsKey, labelKey, labelFallback, promptKey, promptFallback) {
        if (root.streaming)
            return
        AnalyticsManager.logEvent(analyticsKey)
        root.bloc.sendSuggestion(L.text(labelKey, labelFallback), L.text(promptKey, promptFallback))
    }

    function clearMessages() {
        if (root.streaming)
            return
        CommonFunctions.alertDialog(L.text("clearChat", "Clear Chat?"),
                                    L.text("clearChatDescription", "Are you sure you want to clear all messages?"),
                                    function() { root.bloc.clearChat() }, "cancel", "clear", "Cancel", "Clear")
    }

    // The pane's box: 600 high (less in a lower window).
    Item {
        id: frame
        objectName: "chatFrame"
        width: parent.width
        height: Math.min(root.height, 600)

        // Title bar.
        Item {
            id: titleBar
            objectName: "chatTitleBar"
            width: parent.width
            height: 56
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: L.text("chatWithAI", "Chat with AI")
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.ScreenTitle)
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            SVGButton {
                objectName: "chatCloseButton"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                svgWidth: 20
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M19 6.41 17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 12z"/></svg>'
                onTap: () => { if (typeof root.onClose === "function") root.onClose() }
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#ebecf0" }
        }

        // Message area.
        Item {
            id: messageArea
            anchors.top: titleBar.bottom
            anchors.bottom: bottomArea.top
            width: parent.width
            clip: true

            AppListView {
                id: messageList
                objectName: "chatMessageList"
                anchors.fill: parent
                anchors.margins: 12
                visible: !root.errorView && internal.rows.length > 0
                spacing: 8
                model: rowModel
                boundsBehavior: Flickable.StopAtBounds
                delegate: ChatBubble {
                    id: bubbleItem
                    required property int index
                    required property string message
                    objectName: "chatBubble_" + index
                    width: ListView.view.width
                    text: message
                    isUser: index % 2 === 0
                    showRegenerate: index % 2 === 1 && index === internal.messages.length - 1
                    hideActions: root.errorView
                    isServiceDesk: root.issueData && root.issueData.isServiceDesk === true
                    onCopyRequested: {
                        if (index >= internal.messages.length)
                            return
                        ChatWithAiHelper.copy(internal.messages[index])
                        root.showSnack(L.text("copied", "Copied!"))
                    }
                    onAddCommentRequested: isInternal => {
                        if (index < internal.messages.length)
                            root.bloc.addComment(root.issueData, internal.messages[index], isInternal)
                    }
                    onEditDescriptionRequested: {
                        if (index < internal.messages.length)
                            root.bloc.editDescription(root.issueData, internal.messages[index], false)
                    }
                    onAppendDescriptionRequested: {
                        if (index < internal.messages.length)
                            root.bloc.editDescription(root.issueData, internal.messages[index], true)
                    }
                    onRegenerateRequested: root.bloc.regenerate(index)
                }
                NumberAnimation on contentY {
                    id: scrollAnimation
                    running: false
                    duration: 300
                    easing.type: Easing.OutCubic
                }
            }

            EmptyState {
                objectName: "chatEmptyView"
                anchors.fill: parent
                visible: !root.errorView && internal.rows.length === 0
                imagePath: "assets/Icons/quorrel.png"
                title: L.text("conversationEmpty", "Conversation is Empty")
                message: L.text("noMessagesYet", "No messages yet. Start the conversation!")
                actionText: L.text("needHelp", "Need Help?")
                action: () => ChatWithAiHelper.openNeedHelp()
            }

            EmptyState {
                objectName: "chatErrorView"
                anchors.fill: parent
                visible: root.errorView
                imagePath: "assets/Icons/quorrel.png"
                readonly property string errorText: root.blocState.kind === "ChatErrorState" ? root.blocState.error : ""
                // An unreachable host has its own text; every other error the add-on's.
                readonly property string hostText: ChatWithAiHelper.errorDescription(errorText)
                title: L.text("quorrelError", "Quorrel Error")
                message: hostText !== "" ? hostText
                                         : L.text("quorrelErrorDescription",
                                                  "It seems like either the API key is missing or Quorrel is not enabled.")
                actionText: L.text("howToFix", "How to fix")
                action: () => {
                    root.lastHelpUrl = ChatWithAiHelper.handleErrorAction(
                        root.blocState.kind === "ChatErrorState" ? root.blocState.error : "")
                }
            }
        }

        // Chips and input.
        Column {
            id: bottomArea
            objectName: "chatBottomArea"
            anchors.bottom: parent.bottom
            width: parent.width
            visible: !root.errorView
            height: visible ? implicitHeight : 0
            spacing: 4
            bottomPadding: 8

            Flickable {
                id: chips
                objectName: "chatChips"
                width: parent.width
                height: 50
                contentWidth: chipRow.width + 24
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: chipRow
                    x: 12
                    spacing: 8
                    Repeater {
                        model: [
                            { key: "summarizeTicket", label: "Summarize Ticket", analytics: "chatWithAiScreenSummarizeTicket",
                              prompt: "summarizeTicketWithData",
                              promptText: "Summarize the Jira ticket. Include key points from the description and comments to provide a concise overview of the issue, actions taken, and any important decisions or next steps :" },
                            { key: "enhanceDescription", label: "Enhance Description", analytics: "chatWithAiScreenEnhanceDescription",
                              prompt: "enhanceDescriptionWithData",
                              promptText: "Improve the Jira ticket description to make it clearer, more detailed, and actionable. Ensure it includes the problem statement, steps to reproduce, expected outcome, actual outcome, and any relevant details or context without showing the original description or the summary just send the new description: " },
                            { key: "aiGeneratedReply", label: "AI-Generated Reply", analytics: "chatWithAiScreenGenerateComment",
                              prompt: "aiGeneratedReplyWithData",
                              promptText: "Generate a detailed and helpful reply to the Jira ticket. Address the issue raised, provide any necessary clarifications, suggest possible solutions or next steps, and ensure the response is clear and actionable and directly start with the reply response and start with hello only and at the bottom it should contain the following name: " },
                            { key: "clearChat", label: "Clear Chat" }
                        ]
                        delegate: Rectangle {
                            TabStop.enabled: chip.enabledChip
                            TabStop.onActivated: {
                                const m = chip.modelData
                                if (m.key === "clearChat")
                                    root.clearMessages()
                                else
                                    root.sendChip(m.analytics, m.key, m.label, m.prompt, m.promptText)
                            }
                            id: chip
                            required property var modelData
                            objectName: "chip_" + modelData.key
                            readonly property bool enabledChip: !root.streaming
                            y: 7
                            height: 36
                            width: chipLabel.implicitWidth + 28
                            radius: 18
                            color: enabledChip ? "#e9f2ff" : "#f4f5f7"
                            border.color: enabledChip ? "#0c66e4" : "#c1c7d0"
                            opacity: enabledChip ? 1 : 0.5
                            Text {
                                id: chipLabel
                                anchors.centerIn: parent
                                text: L.text(chip.modelData.key, chip.modelData.label)
                                textFormat: Text.PlainText
                                color: chip.enabledChip ? "#0c66e4" : "#8993a4"
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: chip.enabledChip
                                cursorShape: Qt.PointingHandCursor
                                onClicked: {
                                    const m = chip.modelData
                                    if (m.key === "clearChat")
                                        root.clearMessages()
                                    else
                                        root.sendChip(m.analytics, m.key, m.label, m.prompt, m.promptText)
                                }
                            }
                        }
                    }
                }
            }

            AppFormField {
                id: input
                objectName: "chatInput"
                x: 12
                width: parent.width - 24
                height: 48
                hintText: L.text("typeYourMessage", "Type your message...")
                textAlign: TextInput.AlignLeft
                iconSize: 25
                icon: root.streaming
                      ? '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M6 6h12v12H6z"/></svg>'
                      : '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M2.01 21 23 12 2.01 3 2 10l15 2-15 2z"/></svg>'
                iconActs: true
                onIconPressed: root.pressSend()
            }
        }

        // The input's snack bar.
        Rectangle {
            id: snackBar
            objectName: "chatSnackBar"
            visible: false
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 70
            width: Math.min(parent.width - 32, snackText.implicitWidth + 32)
            height: 40
            radius: 6
            color: "#323232"
            Text {
                id: snackText
                objectName: "chatSnackText"
                anchors.centerIn: parent
                color: "white"
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Timer {
                id: snackTimer
                interval: 1000
                onTriggered: snackBar.visible = false
            }
        }
    }
}
