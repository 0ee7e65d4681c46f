import QtQuick
import QtQuick.Controls
import QtTest
import Orvane
import OrvaneTest

// The rich-text editor as a user drives it: typing with a toggled mark, a
// mention picked from the fake site's search, the link dialog from
// Control+K, and every embed kind drawn over the text.
Item {
    id: page
    width: 640
    height: 1000

    RichTextController { id: controller }

    MyQuillEditor {
        id: editor
        anchors.fill: parent
        controller: controller
        issueKey: "OPS-7"
        isDescription: false
    }

    // The description page: its style row over the editor, the insert row
    // with the header dropdown under it.
    Component {
        id: toolbarPage
        Item {
            width: 640
            height: 260
            property alias controller: pageController
            RichTextController { id: pageController }
            Rectangle { anchors.fill: parent; color: "white" }
            DescriptionToolbar {
                anchors.fill: parent
                controller: pageController
            }
        }
    }

    TestCase {
        name: "RichTextEditor"
        when: windowShown

        function initTestCase() {
            EditorFixtures.signIn()
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_1_typeFormatMentionAndLink() {
            const edit = findChild(editor, "quillTextEdit")
            verify(findChild(editor, "editorPlaceholder").visible, "the comment placeholder shows while blank")
            edit.forceActiveFocus()
            typeText("Hi ")
            compare(controller.plainText, "Hi \n")
            controller.formatSelection("bold", true)
            typeText("team")
            tryVerify(() => controller.deltaJson().indexOf('{"insert":"team","attributes":{"bold":true}}') >= 0,
                      2000, controller.deltaJson())
            verify(!findChild(editor, "editorPlaceholder").visible)

            // "@" asks the fake site for users, once the typing pauses.
            EditorFixtures.clearRequests()
            typeText(" @mi")
            const list = findChild(editor, "mentionSuggestions")
            tryVerify(() => list.visible)
            tryVerify(() => findChild(editor, "mentionRow1") !== null, 3000)
            const searches = EditorFixtures.requests().filter(r => r.startsWith("/rest/internal/2/user/mention/search"))
            compare(searches.length, 1, searches.join(", "))
            verify(searches[0].indexOf("query=mi") >= 0, searches[0])
            verify(searches[0].indexOf("issueKey=OPS-7") >= 0, searches[0])
            compare(findChild(findChild(editor, "mentionRow0"), "mentionSubtitle").text, "@ mia@example.com")
            tryVerify(() => findChild(findChild(editor, "mentionRow0"), "mentionTitle").text === "Mia Krüger")
            wait(300) // the avatars
            const listPng = EditorFixtures.pngPath("rich_text_editor_mentions.png")
            if (listPng.length)
                grabImage(page).save(listPng)
            mouseClick(findChild(editor, "mentionRow0"))
            tryVerify(() => !list.visible)
            compare(controller.plainText, "Hi team \uFFFC\n")
            tryVerify(() => findChild(editor, "assigneeEmbedLabel") !== null)
            compare(findChild(editor, "assigneeEmbedLabel").text, "@Mia Krüger")
            compare(edit.cursorPosition, 9, "the caret stands after the mention")
            typeText(" ok")
            compare(controller.plainText, "Hi team \uFFFC ok\n")

            // Control+K opens the link dialog; OK waits for a valid address.
            keyClick(Qt.Key_K, Qt.ControlModifier)
            const dialog = findChild(editor, "linkDialog")
            tryVerify(() => dialog.opened)
            const textField = findChild(dialog.contentItem, "linkTextField")
            const linkField = findChild(dialog.contentItem, "linkUrlField")
            const ok = findChild(dialog.contentItem, "linkOkButton")
            // The hints are not cut: each fits its field on one line.
            for (const field of [textField, linkField]) {
                const hint = Qt.createQmlObject('import QtQuick; TextMetrics {}', field)
                hint.font = field.font
                hint.text = field.placeholderText
                verify(hint.advanceWidth <= field.width - field.leftPadding - field.rightPadding,
                       field.objectName + ": " + hint.advanceWidth + " > " + (field.width - field.leftPadding - field.rightPadding))
                hint.destroy()
            }
            textField.text = "docs"
            linkField.text = "HTTPS://example.com"
            verify(!ok.enabled, "capitals in the scheme are refused")
            linkField.text = "example.com/guide"
            verify(ok.enabled)
            mouseClick(ok)
            tryVerify(() => !dialog.opened)
            verify(controller.deltaJson().indexOf('"link":"https://example.com/guide"') >= 0, controller.deltaJson())
            compare(controller.plainText, "Hi team \uFFFC okdocs\n")
        }

        // The keys and the toolbar as the platform's rich-text editor has
        // them: Enter on an empty item ends the list, Backspace at an item's
        // start lifts it out, Control+B/I/U toggle as the buttons do, "Normal
        // Text" clears a heading and nothing else, the view follows the caret,
        // and each style button shows its picture at its size.
        function test_3_listKeysFormattingKeysAndTheToolbar() {
            const holder = createTemporaryObject(toolbarPage, page)
            const c = holder.controller
            const edit = findChild(holder, "quillTextEdit")
            edit.forceActiveFocus()

            for (const name of ["toggle_bold", "toggle_list_bullet", "toggle_list_ordered", "toggle_blockquote"]) {
                const button = findChild(holder, name)
                verify(button.width >= 32 && button.height >= 32, name + " is drawn at its size")
                const icon = findChild(button, "toolbarIcon")
                compare(icon.font.family, "Material Icons")
                // A ligature the font knows is one picture, not its name spelt out.
                verify(icon.contentWidth >= 16 && icon.contentWidth <= 24, name + ": " + icon.contentWidth)
            }
            const listPng = EditorFixtures.pngPath("rich_text_editor_toolbar.png")

            mouseClick(findChild(holder, "toggle_list_bullet"))
            typeText("one")
            keyClick(Qt.Key_Return)
            typeText("two")
            keyClick(Qt.Key_Return)
            compare(c.deltaJson(), '[{"insert":"one"},{"insert":"\\n","attributes":{"list":"bullet"}},'
                    + '{"insert":"two"},{"insert":"\\n\\n","attributes":{"list":"bullet"}}]')
            keyClick(Qt.Key_Return)
            compare(c.deltaJson(), '[{"insert":"one"},{"insert":"\\n","attributes":{"list":"bullet"}},'
                    + '{"insert":"two"},{"insert":"\\n","attributes":{"list":"bullet"}},{"insert":"\\n"}]',
                    "Enter on the empty item ended the list")
            typeText("after")
            compare(c.plainText, "one\ntwo\nafter\n")
            // Backspace at the start of "two" lifts it out of the list.
            edit.cursorPosition = 4
            keyClick(Qt.Key_Backspace)
            compare(c.deltaJson(), '[{"insert":"one"},{"insert":"\\n","attributes":{"list":"bullet"}},'
                    + '{"insert":"two\\nafter\\n"}]')
            keyClick(Qt.Key_Backspace)
            compare(c.plainText, "onetwo\nafter\n", "on a plain line Backspace joins the lines")

            // Control+B, I and U, as the buttons.
            edit.cursorPosition = c.documentLength - 1
            keyClick(Qt.Key_B, Qt.ControlModifier)
            keyClick(Qt.Key_I, Qt.ControlModifier)
            typeText("X")
            keyClick(Qt.Key_I, Qt.ControlModifier)
            typeText("Y")
            tryVerify(() => c.deltaJson().indexOf('{"insert":"X","attributes":{"bold":true,"italic":true}},'
                                                  + '{"insert":"Y","attributes":{"bold":true}}') >= 0, 2000, c.deltaJson())
            edit.select(0, 3)
            keyClick(Qt.Key_U, Qt.ControlModifier)
            verify(c.deltaJson().indexOf('{"insert":"one","attributes":{"underline":true}}') >= 0, c.deltaJson())
            keyClick(Qt.Key_U, Qt.ControlModifier)
            verify(c.deltaJson().indexOf('"underline"') < 0, c.deltaJson())

            // "Normal Text" on a plain line changes nothing; on a heading in a
            // list it clears the heading and keeps the item.
            edit.cursorPosition = 8
            const dropdown = findChild(holder, "headerStyleDropdown")
            const menu = findChild(holder, "headerStyleMenu")
            function choose(level) {
                mouseClick(dropdown)
                tryVerify(() => menu.opened)
                mouseClick(menu.itemAt(level))
                tryVerify(() => !menu.opened)
            }
            const plain = c.deltaJson()
            choose(0)
            compare(c.deltaJson(), plain)
            choose(2)
            verify(c.deltaJson().indexOf('"header":2') >= 0, c.deltaJson())
            mouseClick(findChild(holder, "toggle_list_bullet"))
            verify(c.deltaJson().indexOf('{"header":2,"list":"bullet"}') >= 0, c.deltaJson())
            choose(0)
            verify(c.deltaJson().indexOf('"header"') < 0, c.deltaJson())
            verify(c.deltaJson().indexOf('"list":"bullet"') >= 0, c.deltaJson())

            // Typing past the view's height: the view follows the caret.
            const flick = findChild(holder, "editorFlick")
            edit.forceActiveFocus()
            edit.cursorPosition = c.documentLength - 1
            for (let i = 0; i < 20; ++i) {
                keyClick(Qt.Key_Return)
                typeText("line")
            }
            verify(flick.contentY > 0, "the view scrolled")
            const caret = edit.cursorRectangle
            verify(caret.y >= flick.contentY && caret.y + caret.height <= flick.contentY + flick.height + 1,
                   "the caret is in view: " + caret.y + " in " + flick.contentY + "+" + flick.height)
            if (listPng.length)
                grabImage(holder).save(listPng)
        }

        function test_2_everyEmbedKind() {
            const b64 = EditorFixtures.pngBase64()
            const doc = [
                { insert: "Every embed " },
                { insert: { assignee: { accountId: "5b10", name: "moe", displayName: "Moe Szyslak" } } },
                { insert: " and a document:\n" },
                { insert: { docx: "/home/u/report.PDF" } },
                { insert: { docx: "/home/u/notes.txt" } },
                { insert: "\n" },
                { insert: { voice: "/home/u/note.aac" }, attributes: { style: "width: 100.0; height: 100.0; " } },
                { insert: "\n" },
                { insert: { image: EditorFixtures.siteUrl("/pictures/chart.png") }, attributes: { style: "width: 200.0; height: 120.0; " } },
                { insert: { image: "data:image/png;base64," + b64 } },
                { insert: "\n" },
                { insert: { video: "videos/2024/clip.mp4" } },
                { insert: "  " },
                { insert: { video: "https://youtu.be/dQw4w9WgXcQ" } },
                { insert: "\nQuoted line" },
                { insert: "\n", attributes: { blockquote: true } },
                { insert: "Heading" },
                { insert: "\n", attributes: { header: 2 } }
            ]
            verify(controller.setDeltaJson(JSON.stringify(doc)))
            tryVerify(() => findChild(editor, "videoEmbedLink") !== null)
            const views = findChild(editor, "embedViews")
            compare(views.count, 8)
            compare(findChild(editor, "assigneeEmbedLabel").text, "@Moe Szyslak")
            tryVerify(() => {
                const pictures = []
                for (let i = 0; i < views.count; ++i) {
                    const p = findChild(views.itemAt(i), "imageEmbedPicture")
                    if (p) pictures.push(p)
                }
                return pictures.length === 2 && pictures.every(p => p.status === Image.Ready)
            }, 5000, "both pictures load")
            // The web picture came from the account's site.
            verify(EditorFixtures.requests().indexOf("/pictures/chart.png") >= 0, EditorFixtures.requests().join(", "))
            wait(200)
            const path = EditorFixtures.pngPath("rich_text_editor_embeds.png")
            if (path.length)
                grabImage(page).save(path)
        }
    }
}
