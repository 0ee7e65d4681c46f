import QtQuick
import QtQuick.Controls
import Orvane

// The rich-text editing view: a TextEdit driven by the toolbar's
// RichTextController, with the embed views laid over it, the @-mention
// suggestion list, Control+K for the link dialog, plain-text and image paste,
// and the comment placeholder.
Item {
    id: root
    objectName: "myQuillEditor"

    property RichTextController controller
    property string issueKey: ""
    // The comment toolbars pass false (placeholder shown); the description toolbar nothing.
    property var isDescription
    property bool inCreate: false
    // The create form the mention search takes its project from.
    property QtObject createForm: null
    // Or the form of the edited field, through its scope (create, edit, transition).
    property FieldFormScope formScope: null
    property FieldModelHandle fieldData: null
    property AssigneeBloc assigneeBloc: BlocRegistry.assigneeBloc
    property bool useMetaKey: false
    // What Control+Enter does, as the host's send button: a function, or null (none).
    property var sendAction: null
    readonly property alias textEdit: edit
    readonly property alias editorState: logic

    implicitWidth: 360
    implicitHeight: Math.max(120, edit.contentHeight + 16)

    MyQuillEditorState {
        id: logic
        controller: root.controller
        assigneeBloc: root.assigneeBloc
        issueKey: root.issueKey
        inCreate: root.inCreate
        createForm: root.createForm
        formScope: root.formScope
        fieldData: root.fieldData
    }

    // The one player the voice notes of this editor share.
    QtObject {
        id: editorVoicePlayer
        property string state: "stopped"
        property var backend: null
        function play(path) {
            if (!backend)
                backend = Qt.createQmlObject('import QtMultimedia; MediaPlayer { audioOutput: AudioOutput {} }', root)
            backend.source = "file://" + path
            backend.play()
            state = "playing"
        }
        function pause() {
            if (backend)
                backend.pause()
            state = "paused"
        }
    }

    function openLinkDialog() {
        const values = root.controller.linkDialogInitialValues()
        linkDialog.openWith(values.text, values.link)
    }

    // A click on the editor's margin (around the text, above its first line)
    // puts the caret into this editor at the nearest place, so typing goes
    // where the person clicked and not to the field focused before.
    // keyboard: the editor's text is a tab stop of its own; this only places the caret
    TapHandler {
        objectName: "editorMarginTap"
        onTapped: (eventPoint) => {
            const p = edit.mapFromItem(root, eventPoint.position.x, eventPoint.position.y)
            if (p.x >= 0 && p.y >= 0 && p.x < edit.width && p.y < edit.height)
                return  // the text's own area: the TextEdit placed the caret itself
            edit.forceActiveFocus(Qt.MouseFocusReason)
            edit.cursorPosition = edit.positionAt(Math.max(0, Math.min(p.x, edit.width - 1)),
                                                  Math.max(0, Math.min(p.y, edit.height - 1)))
        }
    }

    Flickable {
        id: flick
        objectName: "editorFlick"
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 8
        // What scrolls under the editor's end stops short of the bar below it.
        anchors.bottomMargin: 8
        contentWidth: width
        contentHeight: edit.contentHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        TextEdit {
            id: edit
            objectName: "quillTextEdit"
            activeFocusOnTab: true
            // Tab is its own (it leaves the editor, see Keys.onPressed).
            readonly property bool keepsTab: true
            width: flick.width
            height: Math.max(contentHeight, flick.height)
            // rich text: the editor's own document, which the person writes
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            persistentSelection: true
            font.pixelSize: 16
            color: "#424242"
            selectionColor: "#BBDEFB"
            selectedTextColor: "#212121"

            function attachController() {
                if (!root.controller)
                    return
                root.controller.videoPlayers = Qt.platform.pluginName !== "offscreen" && Qt.platform.pluginName !== "minimal"
                root.controller.embedAreaWidth = width
                root.controller.textDocument = edit.textDocument
            }
            Component.onCompleted: attachController()
            Connections {
                target: root
                function onControllerChanged() { edit.attachController() }
            }
            onWidthChanged: if (root.controller) root.controller.embedAreaWidth = width
            onContentHeightChanged: if (root.controller) root.controller.refreshLayout()
            onCursorPositionChanged: if (root.controller) root.controller.viewSelectionChanged(selectionStart, selectionEnd, cursorPosition)
            onSelectionStartChanged: if (root.controller) root.controller.viewSelectionChanged(selectionStart, selectionEnd, cursorPosition)
            onSelectionEndChanged: if (root.controller) root.controller.viewSelectionChanged(selectionStart, selectionEnd, cursorPosition)
            onActiveFocusChanged: if (!activeFocus) logic.closeSuggestions()
            // The view follows the caret while typing past its height.
            onCursorRectangleChanged: {
                const r = cursorRectangle
                if (r.y < flick.contentY)
                    flick.contentY = Math.max(0, r.y)
                else if (r.y + r.height > flick.contentY + flick.height)
                    flick.contentY = Math.min(Math.max(0, flick.contentHeight - flick.height), r.y + r.height - flick.height)
            }

            Keys.onPressed: (event) => {
                const modifier = root.useMetaKey ? Qt.MetaModifier : Qt.ControlModifier
                const styleKeys = { [Qt.Key_B]: "bold", [Qt.Key_I]: "italic", [Qt.Key_U]: "underline" }
                const backwards = event.key === Qt.Key_Backtab || (event.modifiers & Qt.ShiftModifier)
                if ((event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
                        && !(event.modifiers & ~(Qt.ShiftModifier | Qt.KeypadModifier))
                        && !logic.suggestionsShown && root.controller.nestListAtCaret(backwards ? -1 : 1)) {
                    // In a list item Tab nests it one level and Shift+Tab lifts it.
                    event.accepted = true
                } else if ((event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
                        && !(event.modifiers & ~(Qt.ShiftModifier | Qt.KeypadModifier))) {
                    // Elsewhere Tab leaves the field, as in any other field of the page.
                    const next = edit.nextItemInFocusChain(event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier))
                    if (next && next !== edit)
                        next.forceActiveFocus(event.key === Qt.Key_Tab ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                    event.accepted = true
                } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                           && (event.modifiers & modifier) && typeof root.sendAction === "function") {
                    logic.closeSuggestions()
                    root.sendAction()
                    event.accepted = true
                } else if (event.key === Qt.Key_K && (event.modifiers & modifier)) {
                    root.openLinkDialog()
                    event.accepted = true
                } else if ((event.modifiers & modifier) && !(event.modifiers & Qt.ShiftModifier)
                           && styleKeys[event.key] !== undefined) {
                    // As the toolbar's buttons do.
                    root.controller.toggleInline(styleKeys[event.key])
                    event.accepted = true
                } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                           && !(event.modifiers & Qt.ShiftModifier) && !logic.suggestionsShown
                           && root.controller.endListAtCaret()) {
                    event.accepted = true
                } else if (event.key === Qt.Key_Backspace && event.modifiers === Qt.NoModifier
                           && root.controller.liftLineAtCaret()) {
                    event.accepted = true
                } else if (event.matches(StandardKey.Undo) || event.matches(StandardKey.Redo)) {
                    // What comes back keeps the marks it had.
                    root.controller.setRestoring(true)
                    if (event.matches(StandardKey.Undo))
                        edit.undo()
                    else
                        edit.redo()
                    root.controller.setRestoring(false)
                    event.accepted = true
                } else if (event.matches(StandardKey.Paste)) {
                    logic.paste()
                    event.accepted = true
                } else if (event.key === Qt.Key_Escape && logic.suggestionsShown) {
                    logic.closeSuggestions()
                    event.accepted = true
                }
            }

            // Quote bars, left of quoted lines.
            Repeater {
                model: root.controller ? root.controller.quoteBars : []
                delegate: Rectangle {
                    required property var modelData
                    x: 0
                    y: modelData.top
                    width: 4
                    height: modelData.bottom - modelData.top
                    color: "#E0E0E0"
                }
            }
            Repeater {
                objectName: "embedViews"
                model: root.controller ? root.controller.embeds : []
                delegate: EmbedView {
                    required property var modelData
                    embed: modelData
                    isCloud: root.controller.isCloud
                    voicePlayer: editorVoicePlayer
                    videoPlayers: root.controller.videoPlayers
                }
            }
        }
    }

    Connections {
        target: root.controller
        // A toolbar button, menu or dialog gives the focus back: the caret
        // and the selection stay where they were.
        function onFocusReturnRequested() {
            if (!edit.activeFocus)
                edit.forceActiveFocus(Qt.OtherFocusReason)
        }
        function onSelectionRequested(base, extent) {
            if (edit.selectionStart !== Math.min(base, extent) || edit.selectionEnd !== Math.max(base, extent)
                    || edit.cursorPosition !== extent)
                edit.select(base, extent)
        }
    }
    Component.onDestruction: logic.closeSuggestions()

    Text {
        objectName: "editorPlaceholder"
        x: 8
        y: 8
        visible: root.isDescription === false && root.controller && root.controller.isBlank
        text: L.text("addComment", "Add Comment Here...")
        color: "#9E9E9E"
        font.pixelSize: 14
        lineHeight: 1.5
    }

    // The suggestion list, next to the caret.
    Item {
        id: suggestions
        objectName: "mentionSuggestions"
        visible: logic.suggestionsShown && edit.activeFocus
        z: 10
        readonly property var blocState: root.assigneeBloc ? root.assigneeBloc.state : ({})
        readonly property rect caret: edit.cursorRectangle
        readonly property point offset: logic.suggestionOffset(caret.x, caret.y, root.height)
        x: Math.min(offset.x, Math.max(0, root.width - width))
        y: offset.y
        width: root.width * 0.6
        height: card.visible ? card.height : errorText.implicitHeight

        Rectangle {
            id: card
            visible: suggestions.blocState.kind === "AllUsersLoading" || suggestions.blocState.kind === "AllUsersLoaded"
            width: parent.width
            height: suggestions.blocState.kind === "AllUsersLoading" ? root.height * 0.4 : rows.implicitHeight
            radius: 4
            color: "white"
            border.color: "#E0E0E0"
            BusyIndicator {
                anchors.centerIn: parent
                visible: suggestions.blocState.kind === "AllUsersLoading"
                running: visible
            }
            Column {
                id: rows
                width: parent.width
                visible: suggestions.blocState.kind === "AllUsersLoaded"
                Repeater {
                    model: suggestions.blocState.kind === "AllUsersLoaded" ? logic.suggestionRows(suggestions.blocState.users) : []
                    delegate: Item {
                        TabStop.onActivated: logic.chooseUser(row.modelData.user)
                        id: row
                        required property var modelData
                        required property int index
                        objectName: "mentionRow" + index
                        width: rows.width
                        height: 48
                        Image {
                            id: avatar
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 32
                            height: 32
                            source: row.modelData.avatarUrl.length
                                    ? SiteImages.source(row.modelData.avatarUrl, { circle: false, cover: true, updateUrl: false }) : ""
                        }
                        Column {
                            anchors.left: avatar.right
                            anchors.leftMargin: 8
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                textFormat: Text.PlainText
                                objectName: "mentionTitle"
                                width: parent.width
                                elide: Text.ElideRight
                                text: row.modelData.title
                                font.pixelSize: 14
                                color: Theme.color(ColorKey.GrayText)
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "mentionSubtitle"
                                width: parent.width
                                elide: Text.ElideRight
                                text: row.modelData.subtitle
                                font.pixelSize: 10
                                color: Theme.color(ColorKey.LightGrayText)
                            }
                        }
                        TapHandler { onTapped: logic.chooseUser(row.modelData.user) }
                    }
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            id: errorText
            objectName: "mentionError"
            visible: suggestions.blocState.kind === "ErrorLoadingAllUsers"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "black"
            text: suggestions.blocState.message || ""
        }
    }

    QuillLinkDialog {
        id: linkDialog
        onAccepted: (text, link) => root.controller.submitLink(text, link)
        onClosed: root.controller.returnFocus()
    }
}
