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
