import QtQuick
import QtTest
import QtQuick.Controls
import Orvane
import OrvaneTest

Item {
    id: suite
    width: 700
    height: 900

    Component {
        id: fieldView
        AttachmentField { width: 680; formScope: AttachmentFixtures.scope; position: 0 }
    }
    Component {
        id: galleryView
        AttachmentsScreen { width: 700; height: 900 }
    }

    function named(item, name) {
        if (!item)
            return null
        for (let i = 0; i < item.children.length; ++i) {
            const c = item.children[i]
            if (c.objectName === name && c.visible)
                return c
            const found = named(c, name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "AttachmentField"
        when: windowShown

        function test_placesAddBoxAndMoreBox_data() {
            return [
                { tag: "empty", count: 0, tiles: 0, more: "" },
                { tag: "nine", count: 9, tiles: 9, more: "" },
                { tag: "ten", count: 10, tiles: 8, more: "2" },
                { tag: "twelve", count: 12, tiles: 8, more: "4" },
            ]
        }
        function test_placesAddBoxAndMoreBox(data) {
            const view = createTemporaryObject(fieldView, suite, { model: AttachmentFixtures.field(data.count) })
            waitForRendering(view)
            compare(named(view, "attachmentFieldAddBox") !== null, data.count === 0)
            for (let i = 0; i < 9; ++i)
                compare(named(view, "attachmentFieldTile" + i) !== null, i < data.tiles, "tile " + i)
            const more = named(view, "attachmentFieldMoreText")
            compare(more ? more.text : "", data.more)
            compare(named(view, "attachmentFieldAdd") !== null, data.count > 0)
        }

        function test_deletingTheOnlyEntryBringsBackTheAddBox() {
            const handle = AttachmentFixtures.field(1)
            const view = createTemporaryObject(fieldView, suite, { model: handle })
            waitForRendering(view)
            const posts = AttachmentFixtures.posts
            mouseClick(named(view, "attachmentDelete0"))
            compare(AttachmentFixtures.entries(handle), 0)
            compare(AttachmentFixtures.posts, posts + 1)
            tryVerify(() => named(view, "attachmentFieldAddBox") !== null)
        }

        function test_actionControlFollowsTheUploads() {
            const handle = AttachmentFixtures.field(2)
            const view = createTemporaryObject(fieldView, suite, { model: handle })
            waitForRendering(view)
            verify(named(view, "attachmentFieldAdd") !== null)
            AttachmentFixtures.setUploadState(handle, true, false, false)
            tryVerify(() => named(view, "attachmentFieldUploading") !== null)
            verify(named(view, "attachmentFieldAdd") === null)
            AttachmentFixtures.setUploadState(handle, false, true, false)
            tryVerify(() => named(view, "attachmentFieldDone") !== null)
            AttachmentFixtures.setUploadState(handle, false, true, true)
            tryVerify(() => named(view, "attachmentFieldRetry") !== null)
            verify(named(view, "attachmentFieldDone") === null)
            const retries = AttachmentFixtures.retries
            mouseClick(named(view, "attachmentFieldRetry"))
            compare(AttachmentFixtures.retries, retries + 1)
            const png = AttachmentFixtures.pngPath("attachment-field-retry")
            if (png.length)
                view.grabToImage(r => r.saveToFile(png))
        }
    }

    TestCase {
        name: "AttachmentsGallery"
        when: windowShown

        function test_fieldModeDeleteReachesTheField() {
            const handle = AttachmentFixtures.field(11)
            const page = createTemporaryObject(galleryView, suite, { screenModel: AttachmentFixtures.fieldGallery(handle) })
            waitForRendering(page)
            verify(named(page, "galleryFieldTile10") !== null, "every entry is a tile")
            const posts = AttachmentFixtures.posts
            mouseClick(named(named(page, "galleryFieldTile3"), "attachmentDelete3"))
            compare(AttachmentFixtures.entries(handle), 10)
            compare(AttachmentFixtures.posts, posts + 1)
            tryVerify(() => named(page, "galleryFieldTile10") === null)
        }

        function test_issueModeShowsEveryAttachmentWithItsDeleteControl() {
            const page = createTemporaryObject(galleryView, suite, { screenModel: AttachmentFixtures.issueGallery(12) })
            waitForRendering(page)
            compare(named(page, "attachmentsScreenTitle").text, "Attachments")
            for (let i = 0; i < 12; ++i) {
                const tile = named(page, "galleryIssueTile" + i)
                verify(tile !== null, "tile " + i)
                verify(named(tile, "attachmentDelete") !== null)
            }
            mouseClick(named(named(page, "galleryIssueTile5"), "attachmentDelete"))
            tryVerify(() => named(Overlay.overlay, "confirmYes") !== null)
            mouseClick(named(Overlay.overlay, "confirmNo"))
            verify(named(page, "galleryIssueTile11") !== null, "cancel deletes nothing")
        }
    }
}
