import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The composer under a comment thread can always send: a project type whose
// field toolbar is the description one (no send control) gets the comment
// toolbar there, with its send button. The same holds for editing a comment:
// the edit always offers Save and Cancel.
Item {
    id: suite
    width: 640
    height: 400

    RichTextController { id: editor }

    Component {
        id: composerComponent
        CommentComposer { width: suite.width; height: 200; controller: editor; issueKey: "IDEA-1" }
    }

    Component {
        id: editComponent
        EditCommentScreen { width: suite.width; issueKey: "IDEA-1"; commentId: "10001"; renderedBody: "<p>idea note</p>" }
    }

    TestCase {
        name: "CommentComposer"
        when: windowShown

        function test_everyProjectTypeOffersSend_data() {
            return [
                { tag: "product discovery", type: "product_discovery", page: "softwareToolbarPage" },
                { tag: "absent", type: undefined, page: "softwareToolbarPage" },
                { tag: "software", type: "software", page: "softwareToolbarPage" },
            ]
        }
        function test_everyProjectTypeOffersSend(data) {
            const composer = createTemporaryObject(composerComponent, suite, { projectType: data.type })
            verify(composer)
            tryVerify(() => findChild(composer, data.page) !== null, 3000)
            const send = findChild(composer, "toolbarSend")
            verify(send !== null && send.visible, "the composer has a send control")
        }

        function test_everyProjectTypeEditsWithSaveAndCancel_data() {
            return [
                { tag: "product discovery", type: "product_discovery" },
                { tag: "absent", type: undefined },
                { tag: "software", type: "software" },
                { tag: "service desk", type: "service_desk" },
            ]
        }
        function test_everyProjectTypeEditsWithSaveAndCancel(data) {
            const edit = createTemporaryObject(editComponent, suite, { projectType: data.type })
            verify(edit)
            tryVerify(() => findChild(edit, "toolbarSave") !== null, 3000)
            const save = findChild(edit, "toolbarSave")
            const cancel = findChild(edit, "toolbarCancel")
            verify(save.visible, "the edit has Save")
            verify(cancel !== null && cancel.visible, "the edit has Cancel")
            const send = findChild(edit, "toolbarSend")
            verify(send === null || !send.visible, "an edit saves, it does not send")
        }
    }
}
