import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The composer under a comment thread can always send: a project type whose
// field toolbar is the description one (no send control) gets the comment
// toolbar there, with its send button.
Item {
    id: suite
    width: 640
    height: 400

    RichTextController { id: editor }

    Component {
        id: composerComponent
        CommentComposer { width: suite.width; height: 200; controller: editor; issueKey: "IDEA-1" }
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
    }
}
