import QtQuick
import QtTest
import Orvane

// The attachments and issue links sections: their delete dialogs, the busy
// header, the right-to-left delete control and the reload after the
// link-issue dialog.
Item {
    id: top
    width: 1200
    height: 800

    function attachment(id, name, mime) {
        return { self: "https://s.test/rest/api/2/attachment/" + id, id: id, filename: name,
                 author: { name: "mia", displayName: "Mia" }, created: "2026-12-01T09:00:00.000+0100",
                 size: 2048, mimeType: mime, content: "https://s.test/secure/attachment/" + id + "/" + name }
    }
    readonly property var attachmentField: ({
        id: "attachment", name: "Attachment",
        schema: { type: "array", items: "attachment", system: "attachment" },
        value: [attachment("10001", "a.pdf", "application/pdf"), attachment("10002", "b.txt", "text/plain")]
    })
    readonly property var linksField: ({
        id: "issuelinks", name: "Linked Issues",
        schema: { type: "array", items: "issuelinks", system: "issuelinks" },
        value: [{ id: "20001", type: { id: "10000", inward: "is blocked by", outward: "blocks" },
                  inwardIssue: { id: "10002", key: "SHOP-2",
                                 fields: { summary: "Outage", status: { name: "To Do", statusCategory: { id: 2 } } } } }]
    })

    IssueDetailsScreenBloc { id: testBloc }

    Component {
        id: attachmentsSection
        AttachmentsFieldWidget { width: 700 }
    }
    Component {
        id: linksSection
        IssueLinksFieldWidget { width: 700 }
    }
    Component {
        id: tile
        DetailsAttachment {
            side: 180
            tileData: ({ kind: "attachment", index: 0, id: "1", filename: "a.pdf", sizeText: "2 KB",
                         preview: "icon", kindPicture: "", play: false })
        }
    }
    SignalSpy { id: sent; signalName: "eventSent" }

    TestCase {
        name: "IssueRelativesSections"
        when: windowShown

        function find(root, name) {
            if (!root)
                return null
            if (root.objectName === name)
                return root
            const kids = root.children ? root.children : []
            for (let i = 0; i < kids.length; ++i) {
                const hit = find(kids[i], name)
                if (hit)
                    return hit
            }
            if (root.contentItem && root.contentItem !== root) {
                const hit = find(root.contentItem, name)
                if (hit)
                    return hit
            }
            return null
        }
        function dialogOf(section, name) {
            for (let i = 0; i < section.resources.length; ++i)
                if (section.resources[i].objectName === name)
                    return section.resources[i]
            for (let i = 0; i < section.data.length; ++i)
                if (section.data[i].objectName === name)
                    return section.data[i]
            return null
        }
        function answer(dialog, button) {
            tryCompare(dialog, "opened", true)
            const b = find(dialog.contentItem, button)
            verify(b, button)
            mouseClick(b)
            tryCompare(dialog, "visible", false)
        }

        function init() { sent.clear() }

        function test_attachmentDeleteAsksAndOnlyYesSends() {
            const section = createTemporaryObject(attachmentsSection, top, { field: top.attachmentField, issue: { key: "SHOP-7" }, detailsBloc: testBloc })
            sent.target = section.presenter
            const dialog = dialogOf(section, "deleteAttachmentDialog")
            verify(dialog)
            const del = find(section, "attachmentDelete")
            verify(del)

            mouseClick(del)
            answer(dialog, "confirmNo")
            compare(sent.count, 0)

            mouseClick(del)
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(sent.count, 0)

            mouseClick(del)
            answer(dialog, "confirmYes")
            compare(sent.count, 1)
            compare(sent.signalArguments[0][0], "DeleteAttachment")
        }

        function test_linkDeleteAsksAndOnlyYesSends() {
            const section = createTemporaryObject(linksSection, top, { field: top.linksField, issue: { key: "SHOP-7" }, detailsBloc: testBloc })
            sent.target = section.presenter
            verify(section.visible)
            const dialog = dialogOf(section, "deleteIssueLinkDialog")
            const del = find(section, "deleteLinkButton")
            verify(del)
            mouseClick(del)
            answer(dialog, "confirmNo")
            compare(sent.count, 0)
            mouseClick(del)
            answer(dialog, "confirmYes")
            compare(sent.count, 1)
            compare(sent.signalArguments[0][0], "DeleteIssueLink")
        }

        function test_spinnerReplacesAddWhileLoading() {
            const section = createTemporaryObject(attachmentsSection, top, { field: top.attachmentField, issue: { key: "SHOP-7" }, detailsBloc: testBloc })
            verify(find(section, "attachmentsAdd") !== null)
            compare(find(section, "sectionBusy").visible, false)
            section.loading = true
            tryCompare(find(section, "sectionBusy"), "visible", true)
            compare(find(section, "sectionButton").visible, false)
            section.loading = false
            tryCompare(find(section, "sectionButton"), "visible", true)
        }

        function test_wideWindowsWrapTheTiles() {
            // This window's shorter side exceeds 600: two tiles on one row, no grid box.
            const section = createTemporaryObject(attachmentsSection, top, { field: top.attachmentField, detailsBloc: testBloc })
            verify(section.wide)
            compare(find(section, "attachmentsTiles").height, 140)
            compare(find(section, "attachmentTile_1").width, 130)
        }

        function test_narrowWindowsStandTheTilesInThreeColumnsOf180() {
            // A window whose shorter side is 600 or less: a three-column grid whose
            // cells hold 180 tiles, less only where a column is narrower.
            const w = top.Window.window
            const oldWidth = w.width, oldHeight = w.height
            w.width = 600; w.height = 600
            const section = createTemporaryObject(attachmentsSection, top, { field: top.attachmentField, detailsBloc: testBloc, width: 600 })
            tryCompare(section, "wide", false)
            // The box is as high as its row of 200 cells (at least the 145 of
            // one row), so the 180 tiles and their names are not cut off.
            tryCompare(find(section, "attachmentsTiles"), "height", 200)
            tryCompare(find(section, "attachmentTile_1"), "width", 180)
            section.width = 450
            tryCompare(find(section, "attachmentTile_1"), "width", 140)
            w.width = oldWidth; w.height = oldHeight
        }

        function test_rightToLeftPutsTheDeleteControlTopLeft() {
            const t = createTemporaryObject(tile, top)
            const del = find(t, "attachmentDelete")
            verify(del.x > t.width / 2)
            t.rtl = true
            verify(del.x < t.width / 2)
            verify(del.y < t.height / 2)
        }

        function test_closingTheLinkDialogReloadsTheIssue() {
            const section = createTemporaryObject(linksSection, top, { field: top.linksField, issue: { key: "SHOP-7" }, detailsBloc: testBloc })
            sent.target = section.presenter
            mouseClick(find(section, "addIssueLinkButton"))
            // Without a navigator the dialog closes at once; the issue loads again all the same.
            tryCompare(sent, "count", 1)
            compare(sent.signalArguments[0][0], "LoadDetails")
        }
    }
}
