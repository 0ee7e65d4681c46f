import QtQuick
import QtQuick.Controls
import QtTest
import Orvane
import OrvaneTest

// The AI chat pane and its bubbles: the chips (greyed and inert while an
// answer arrives), send and stop, the empty-input snack bar, a message of
// spaces, the error view's help routing and the bubble's options menu.
Item {
    id: suite
    width: 480
    height: 640

    Component {
        id: pane
        ChatWithAiScreen { width: 480; height: 640 }
    }

    TestCase {
        name: "ChatWithAiScreen"
        when: windowShown

        function cleanup() { ChatFixtures.reset() }

        function open(history, issueData) {
            const bloc = ChatFixtures.makeBloc("EX-1", history || [])
            const screen = createTemporaryObject(pane, suite, {
                chatBloc: bloc,
                issueData: issueData || { issueKey: "EX-1", issue: { key: "EX-1" }, isServiceDesk: false }
            })
            return { bloc: bloc, screen: screen }
        }

        function test_chipsSendAndAreGreyedWhileStreaming() {
            const c = open()
            verify(findChild(c.screen, "chatEmptyView").visible)
            mouseClick(findChild(c.screen, "chip_summarizeTicket"))
            compare(c.bloc.state.kind, "ChatStreamingMessage")
            compare(c.bloc.state.messages, ["Summarize Ticket"])
            const sent = ChatFixtures.payloads(c.bloc)
            compare(sent.length, 1)
            verify(sent[0].startsWith("Summarize the Jira ticket."))
            tryVerify(() => findChild(c.screen, "chatBubble_0") !== null)

            // Greyed: neither another prompt nor clear does anything.
            const enhance = findChild(c.screen, "chip_enhanceDescription")
            verify(!enhance.enabledChip)
            verify(enhance.opacity < 1)
            mouseClick(enhance)
            mouseClick(findChild(c.screen, "chip_clearChat"))
            compare(ChatFixtures.payloads(c.bloc).length, 1)
            compare(c.bloc.state.messages, ["Summarize Ticket"])

            // The input's button is the stop button now; stopping before any
            // text drops the prompt and drops what was typed meanwhile.
            const input = findChild(c.screen, "chatInput")
            input.text = "typed meanwhile"
            mouseClick(findChild(input, "iconButton"))
            compare(c.bloc.state.kind, "ChatMessageReceived")
            compare(c.bloc.state.messages, [])
            compare(input.text, "")
            verify(findChild(c.screen, "chip_enhanceDescription").enabledChip)
        }

        function test_anEmptyInputShowsTheSnackBarAndSpacesAreSent() {
            const c = open()
            const input = findChild(c.screen, "chatInput")
            mouseClick(findChild(input, "iconButton"))
            const snack = findChild(c.screen, "chatSnackBar")
            verify(snack.visible)
            compare(findChild(c.screen, "chatSnackText").text, "You can't add an empty msg")
            compare(ChatFixtures.payloads(c.bloc).length, 0)
            tryVerify(() => !snack.visible, 2000)

            input.text = "   "
            mouseClick(findChild(input, "iconButton"))
            compare(ChatFixtures.payloads(c.bloc), ["    and here the issue data: "])
            compare(c.bloc.state.messages, ["   "])
            compare(input.text, "")
        }

        function test_theErrorViewRoutesItsHelpAction_data() {
            return [
                { tag: "403", error: "WebSocket Error: QWebSocketPrivate::processHandshake: Unhandled http status code: 403 (Forbidden).", kind: "launched" },
                { tag: "404", error: "WebSocket Error: Unhandled http status code: 404 (Not Found).", kind: "howToFix" },
                { tag: "api key", error: "API Key Is Missing", kind: "apiKey" },
                { tag: "other", error: "Invalid message index", kind: "none" },
                { tag: "host not found", error: "WebSocket Error: Host not found", kind: "hostSettings", reason: "Host not found" },
                { tag: "host refuses", error: "WebSocket Error: Connection refused", kind: "hostSettings", reason: "Connection refused" },
                { tag: "bad host setting", error: "WebSocket connection failed: the address \"wss://a b/getGptResponse\" is not valid",
                  kind: "hostSettings", reason: "the address \"wss://a b/getGptResponse\" is not valid" },
            ]
        }
        function test_theErrorViewRoutesItsHelpAction(data) {
            const c = open(["Q", "A"])
            tryVerify(() => c.bloc.state.kind === "ChatMessageReceived")
            ChatFixtures.takeLaunched()
            ChatFixtures.fail(c.bloc, data.error)
            tryVerify(() => findChild(c.screen, "chatErrorView").visible)
            verify(!findChild(c.screen, "chatBottomArea").visible)
            verify(!findChild(c.screen, "chatMessageList").visible)
            // Only the host case has a text of its own.
            const message = findChild(findChild(c.screen, "chatErrorView"), "message").text
            if (data.kind === "hostSettings") {
                compare(message, "The assistant's server " + ChatFixtures.aiHost() + " cannot be reached (" + data.reason
                        + "). Its address is the setting \"ai/quorrelHost\" in the settings file "
                        + ChatFixtures.settingsFile() + "; How to fix opens its folder.")
            } else {
                compare(message, "It seems like either the API key is missing or Quorrel is not enabled.")
            }
            mouseClick(findChild(findChild(c.screen, "chatErrorView"), "actionText"))
            const launched = ChatFixtures.takeLaunched()
            if (data.kind === "launched") {
                compare(launched, [ChatFixtures.marketplaceUrl()])
            } else if (data.kind === "hostSettings") {
                compare(launched, [ChatFixtures.settingsFolderUrl()])
                compare(c.screen.lastHelpUrl, ChatFixtures.settingsFolderUrl())
            } else {
                compare(launched, [])
                compare(c.screen.lastHelpUrl, data.kind === "howToFix" ? ChatFixtures.howToFixUrl()
                                            : data.kind === "apiKey" ? ChatFixtures.apiKeyHelpUrl() : "")
            }
        }

        function test_theBubbleMenuHasThreeOrFourEntries_data() {
            return [ { tag: "software", serviceDesk: false, entries: ["editDescription", "appendDescription", "addCommentFromResponse"] },
                     { tag: "service desk", serviceDesk: true,
                       entries: ["editDescription", "appendDescription", "addInternalCommentFromResponse", "addExternalCommentFromResponse"] } ]
        }
        function test_theBubbleMenuHasThreeOrFourEntries(data) {
            const c = open(["Q", "**Bold** answer"], { issueKey: "EX-1", issue: { key: "EX-1" }, isServiceDesk: data.serviceDesk })
            tryVerify(() => findChild(c.screen, "chatBubble_1") !== null)
            const question = findChild(c.screen, "chatBubble_0")
            const answer = findChild(c.screen, "chatBubble_1")
            verify(!findChild(question, "chatBubbleActions").visible)
            verify(findChild(answer, "chatBubbleActions").visible)
            verify(findChild(answer, "chatRegenerate").visible)
            const text = findChild(answer, "chatBubbleText")
            compare(text.getText(0, text.length), "Bold answer")
            mouseClick(findChild(answer, "chatOptions"))
            const menu = findChild(answer, "chatOptionsMenu")
            tryVerify(() => menu.opened)
            compare(menu.count, data.entries.length)
            for (let i = 0; i < data.entries.length; ++i)
                compare(menu.itemAt(i).objectName, "chatMenuEntry_" + data.entries[i])
            menu.close()
        }
    }
}
