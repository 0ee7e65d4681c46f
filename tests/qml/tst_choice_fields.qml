import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The multi-choice row and its sheet, the cascading and multi-level selects
// and the linked-issues field against the fake site: what the rows show,
// what the sheet asks and lists, and the values the forms send.
Item {
    id: root
    width: 1280
    height: 760

    Component {
        id: multiView
        Rectangle {
            property alias field: multiField
            width: 460
            height: multiField.implicitHeight + 24
            color: "white"
            MultiBoxBottomSheetSelect { id: multiField; x: 12; y: 12; width: 436; scope: ChoiceFixtures.scope }
        }
    }
    Component {
        id: cascadeView
        Rectangle {
            property alias field: cascadeField
            width: 560
            height: cascadeField.implicitHeight + 24
            color: "white"
            CascadeField { id: cascadeField; x: 12; y: 12; width: 536; scope: ChoiceFixtures.scope; index: 4 }
        }
    }
    Component {
        id: levelsView
        Rectangle {
            property alias field: levelsField
            width: 460
            height: levelsField.implicitHeight + 24
            color: "white"
            MultiLevelCascade { id: levelsField; x: 12; y: 12; width: 436; scope: ChoiceFixtures.scope; index: 2 }
        }
    }
    Component {
        id: linkedView
        Rectangle {
            property alias field: linkedField
            width: 460
            height: linkedField.implicitHeight + 24
            color: "white"
            LinkedIssueField { id: linkedField; x: 12; y: 12; width: 436; scope: ChoiceFixtures.scope; index: 6 }
        }
    }
    Component {
        id: navigatorView
        AppNavigatorView {
            anchors.fill: parent
            initialItem: Component { Item {} }
        }
    }

    function find(item, name) {
        if (!item || !item.visible)
            return null
        if (item.objectName === name)
            return item
        for (let i = item.children.length - 1; i >= 0; --i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        id: testCase
        name: "ChoiceFields"
        when: windowShown

        property var holder

        function init() {
            SheetFixtures.start(false)
            ChoiceFixtures.reset()
        }
        function cleanup() {
            SheetFixtures.stop()
        }

        function show(component, model) {
            holder = createTemporaryObject(component, root)
            createTemporaryObject(navigatorView, root)
            holder.field.model = model
            return holder.field
        }
        function openMulti(field) {
            mouseClick(find(field, "fieldCardTap"))
            tryVerify(() => find(root, "multiBoxSearchBottomSheet") !== null)
            return find(root, "multiBoxSearchBottomSheet")
        }
        // What the sheet lists: "[x] text", "[ ] text", "# header".
        function listed(sheet) {
            const out = []
            const rows = sheet.controller.rows
            for (let i = 0; i < rows.rowCount(); ++i) {
                const idx = rows.index(i, 0)
                const kind = rows.data(idx, 257)
                if (kind === "header")
                    out.push("# " + rows.data(idx, 258))
                else if (kind === "selectAll")
                    out.push((sheet.controller.selectAllTicked ? "[x] " : "[ ] ") + sheet.controller.selectAllLabel)
                else
                    out.push((rows.data(idx, 261) ? "[x] " : "[ ] ") + rows.data(idx, 258))
            }
            return out
        }
        function rowNamed(sheet, text) {
            const rows = sheet.controller.rows
            for (let i = 0; i < rows.rowCount(); ++i) {
                if (rows.data(rows.index(i, 0), 257) === "row" && rows.data(rows.index(i, 0), 258) === text) {
                    sheet.list.positionViewAtIndex(i, ListView.Contain)
                    return find(sheet.list.contentItem, "multiSheetRow_" + i)
                }
            }
            return null
        }
        function typeText(name, text) {
            const input = find(root, name)
            input.forceActiveFocus()
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }
        function searches() {
            return SheetFixtures.requests().filter(r => !r.startsWith("/avatar"))
        }
        function save(item, name) {
            const path = SheetFixtures.pngPath(name)
            if (path.length > 0)
                grabImage(item).save(path)
        }
        function chipTexts(field) {
            return field.editor.chips.map(c => c.text)
        }

        function test_labelsOnTheEditForm() {
            SheetFixtures.route("/rest/api/1.0/labels/suggest",
                                '{"token":"","suggestions":[{"label":"backend","html":"<b>b</b>ackend"},{"label":"build","html":"<b>b</b>uild"}]}')
            const model = ChoiceFixtures.multi({ fieldId: "labels", label: "Labels", apiType: "GetLabels", valueType: "Labels",
                                                 url: "/rest/api/1.0/labels/suggest?query=", screen: "EditScreen",
                                                 defaults: [{ label: "printer", html: "<b>p</b>rinter" }] })
            const field = show(multiView, model)
            compare(chipTexts(field), ["printer"])
            verify(ChoiceFixtures.isUpdated(model), "a prefilled field counts as changed")
            const sheet = openMulti(field)
            tryCompare(sheet.controller, "isLoading", false)
            compare(searches(), ["/rest/api/1.0/labels/suggest?query="])
            compare(listed(sheet), ["[ ] " + L.text("selectAll", "Select All"), "# " + L.text("selectedItems", "Selected Items"),
                                    "[x] printer", "# " + L.text("otherItems", "Other"), "[ ] backend", "[ ] build"])
            mouseClick(rowNamed(sheet, "build"))
            compare(chipTexts(field), ["printer", "build"], "the row follows every tick")
            typeText("multiSheetInput", "floor-3")
            tryCompare(sheet.controller, "isLoading", false, 4000)
            tryVerify(() => find(root, "multiSheetAdd") !== null)
            mouseClick(find(root, "multiSheetAdd"))
            verify(find(root, "multiSheetAdd") === null, "an added label is no longer offered")
            compare(chipTexts(field), ["printer", "build", "floor-3"])
            compare(ChoiceFixtures.posts, [], "nothing reaches the form while the panel is open")
            save(find(root, "dialogBox"), "multi-sheet-labels.png")
            mouseClick(find(root, "multiSheetDone"))
            tryVerify(() => find(root, "multiBoxSearchBottomSheet") === null)
            tryVerify(() => ChoiceFixtures.posts.length > 0)
            compare(ChoiceFixtures.posts, ["0 labels"], "one update when the panel closes")
            compare(ChoiceFixtures.serverValue(model), '["printer","build","floor-3"]', "the edit form sends the texts")
        }

        function test_usersAsChipsThenARemovedChip() {
            SheetFixtures.pictureRoute("/avatar/mia.png", "#E5484D")
            SheetFixtures.pictureRoute("/avatar/ola.png", "#3E63DD")
            SheetFixtures.route("/rest/api/2/user/picker",
                                '{"users":[{"name":"mia","displayName":"Mia Krystof","avatarUrls":{"48x48":"' + SheetFixtures.siteUrl("/avatar/mia.png") + '"}},' +
                                '{"name":"ola","displayName":"Ola Nordmann","avatarUrls":{"48x48":"' + SheetFixtures.siteUrl("/avatar/ola.png") + '"}},' +
                                '{"name":"sam","displayName":"Sam Lee"}]}')
            const model = ChoiceFixtures.multi({ fieldId: "customfield_10100", label: "Reviewers", apiType: "GetCustomUser",
                                                 valueType: "User", url: "/rest/api/2/user/picker?query=" })
            const field = show(multiView, model)
            compare(field.model.middleText, L.text("selectValue", "Select a Value"))
            const sheet = openMulti(field)
            verify(sheet.controller.isLoading)
            compare(listed(sheet), [], "no select-all row before the first answer")
            tryCompare(sheet.controller, "isLoading", false)
            compare(searches(), ["/rest/api/2/user/picker?query=%20"])
            mouseClick(rowNamed(sheet, "Mia Krystof"))
            mouseClick(rowNamed(sheet, "Ola Nordmann"))
            mouseClick(find(root, "multiSheetDone"))
            tryVerify(() => find(root, "multiBoxSearchBottomSheet") === null)
            compare(chipTexts(field), ["Mia Krystof", "Ola Nordmann"])
            compare(ChoiceFixtures.serverValue(model), '[{"name":"mia"},{"name":"ola"}]')
            tryVerify(() => ChoiceFixtures.posts.length > 0)
            compare(ChoiceFixtures.posts, ["0 customfield_10100"])
            tryVerify(() => find(field, "multiBoxChipAvatar") !== null && find(field, "multiBoxChipAvatar").status === Image.Ready)
            save(holder, "multi-row-chips.png")
            mouseClick(find(find(field, "multiBoxChip_0"), "multiBoxChipRemove"))
            compare(chipTexts(field), ["Ola Nordmann"])
            compare(ChoiceFixtures.serverValue(model), '[{"name":"ola"}]')
            compare(ChoiceFixtures.posts, ["0 customfield_10100", "0 customfield_10100"])
            mouseClick(find(find(field, "multiBoxChip_0"), "multiBoxChipRemove"))
            compare(ChoiceFixtures.serverValue(model), '[]')
            compare(field.model.middleText, L.text("selectValue", "Select a Value"), "the placeholder comes back")
        }

        function test_componentsTickedFromTheFieldsOwnList() {
            const model = ChoiceFixtures.multi({ fieldId: "components", label: "Components", local: true,
                                                 items: [{ id: "10", name: "Backend", self: "https://s/10" },
                                                         { id: "11", name: "Frontend", self: "https://s/11" },
                                                         { id: "12", name: "Ops", self: "https://s/12", disabled: true }],
                                                 defaults: [{ id: "11", self: "https://s/11" }] })
            const field = show(multiView, model)
            compare(chipTexts(field), ["Frontend"])
            const sheet = openMulti(field)
            compare(listed(sheet), ["[ ] " + L.text("selectAll", "Select All"), "[ ] Backend", "[x] Frontend"])
            mouseClick(find(sheet.list.contentItem, "multiSheetSelectAll"))
            compare(listed(sheet)[0], "[x] " + L.text("unselectAll", "Unselect All"))
            mouseClick(find(root, "multiSheetBack"))
            tryVerify(() => find(root, "multiBoxSearchBottomSheet") === null)
            compare(ChoiceFixtures.serverValue(model), '[{"id":"11"},{"id":"10"}]')
            compare(searches(), [])
            tryVerify(() => ChoiceFixtures.posts.length > 0)
            compare(ChoiceFixtures.posts, ["0 components"])
        }

        function test_cascadeParentThenChild() {
            const model = ChoiceFixtures.cascade({ fieldId: "customfield_4", label: "Area", required: true,
                items: [{ value: "Hardware", id: "1", children: [{ value: "Laptop", id: "11" }, { value: "Phone", id: "12" }] },
                        { value: "Software", id: "2" }] })
            const field = show(cascadeView, model)
            compare(ChoiceFixtures.serverValue(model), "{}")
            mouseClick(find(field.parentField, "fieldCardTap"))
            tryVerify(() => find(root, "baseSearchBottomSheet") !== null)
            mouseClick(find(find(root, "baseSearchBottomSheet").list.contentItem, "searchSheetRow_0"))
            tryCompare(field.parentField.model, "middleText", "Hardware")
            compare(ChoiceFixtures.serverValue(model), '{"value":"Hardware"}')
            compare(ChoiceFixtures.posts, ["4 customfield_4"])
            wait(50) // the editor lays its rows out again after the change
            mouseClick(find(field.childField, "fieldCardTap"))
            tryVerify(() => find(root, "baseSearchBottomSheet") !== null)
            const sheet = find(root, "baseSearchBottomSheet")
            compare(sheet.controller.rows.rowCount(), 2, "the children of Hardware")
            mouseClick(find(sheet.list.contentItem, "searchSheetRow_0"))
            tryCompare(field.childField.model, "middleText", "Laptop")
            compare(ChoiceFixtures.serverValue(model), '{"value":"Hardware","child":{"value":"Laptop"}}')
            waitForRendering(field)
            verify(find(field.parentField, "selectFieldClear") !== null)
            verify(find(field.childField, "selectFieldClear") !== null)
            save(holder, "cascade.png")
            mouseClick(find(field.parentField, "selectFieldClearTap"))
            tryVerify(() => ChoiceFixtures.serverValue(model) === "{}")
            tryVerify(() => field.childField.model.middleText === L.text("selectValue", "Select a value"),
                      1000, "the child row shows its placeholder again")
        }

        function test_multiLevelDropsDeeperLevels() {
            const model = ChoiceFixtures.multiLevel(JSON.stringify({ fieldId: "customfield_7", name: "Location",
                schema: { type: "array", custom: "com.sourcesense.jira.plugin.cascadingselect:multi-level-cascading-select" },
                allowedValues: [{ value: "Europe", id: "1", children: [{ value: "Germany", id: "11", children: [{ value: "Berlin", id: "111" }] }] },
                                { value: "Asia", id: "2" }] }))
            const field = show(levelsView, model)
            const pickAt = function(level, row) {
                tryVerify(() => find(field, "multiLevel_" + level) !== null)
                mouseClick(find(find(field, "multiLevel_" + level), "fieldCardTap"))
                tryVerify(() => find(root, "baseSearchBottomSheet") !== null)
                mouseClick(find(find(root, "baseSearchBottomSheet").list.contentItem, "searchSheetRow_" + row))
                tryVerify(() => find(root, "baseSearchBottomSheet") === null)
            }
            pickAt(0, 0)
            pickAt(1, 0)
            pickAt(2, 0)
            tryVerify(() => JSON.parse(ChoiceFixtures.serverValue(model)).length === 3)
            compare(JSON.parse(ChoiceFixtures.serverValue(model)).map(v => v.value), ["Europe", "Germany", "Berlin"])
            save(holder, "multi-level-cascade.png")
            pickAt(0, 1)
            tryVerify(() => find(field, "multiLevel_1") === null)
            compare(JSON.parse(ChoiceFixtures.serverValue(model)).map(v => v.value), ["Asia"])
            compare(ChoiceFixtures.posts, ["2 customfield_7", "2 customfield_7", "2 customfield_7", "2 customfield_7"])
        }

        function test_linkedIssueTypeThenAnIssueFromThePicker() {
            SheetFixtures.route("/rest/api/2/issueLinkType",
                                '{"issueLinkTypes":[{"id":"10000","name":"Blocks","inward":"is blocked by","outward":"blocks"},' +
                                '{"id":"10001","name":"Relates","inward":"relates to","outward":"relates to"}]}')
            SheetFixtures.route("/rest/api/2/issue/picker",
                                '{"sections":[{"label":"History","issues":[{"key":"OR-1","summaryText":"Login fails"},{"key":"OR-2","summaryText":"Slow search"}]},' +
                                '{"label":"Current","issues":[{"key":"OR-1","summaryText":"Login fails"}]}]}')
            ChoiceFixtures.buildLinked(JSON.stringify({ fieldId: "issuelinks", name: "Linked Issues",
                                                        schema: { type: "array", system: "issuelinks" },
                                                        autoCompleteUrl: SheetFixtures.siteUrl("/rest/api/2/issue/picker?query=") }), "")
            tryVerify(() => ChoiceFixtures.linked() !== null)
            const model = ChoiceFixtures.linked()
            const field = show(linkedView, model)
            compare(field.linkTypeField.model.middleText, "blocks")
            mouseClick(find(field.linkTypeField, "fieldCardTap"))
            tryVerify(() => find(root, "baseSearchBottomSheet") !== null)
            mouseClick(find(find(root, "baseSearchBottomSheet").list.contentItem, "searchSheetRow_1"))
            tryCompare(field.linkTypeField.model, "middleText", "is blocked by")
            compare(ChoiceFixtures.serverValue(model), "{}", "a type before any issue")
            const sheet = openMulti(field.issuesField)
            compare(searches(), ["/rest/api/2/issueLinkType?"], "the picker opens after the delay")
            tryVerify(() => searches().length === 2, 3000)
            tryCompare(sheet.controller, "isLoading", false)
            compare(listed(sheet).length, 4, "one row per issue of every section, duplicates kept")
            mouseClick(rowNamed(sheet, "OR-2- Slow search"))
            save(find(root, "dialogBox"), "linked-issue-sheet.png")
            mouseClick(find(root, "multiSheetDone"))
            tryVerify(() => find(root, "multiBoxSearchBottomSheet") === null)
            compare(JSON.parse(ChoiceFixtures.serverValue(model)),
                    { id: "10000", inward: true, issues: ["OR-2"], issueKey: "" })
            wait(100)
            compare(ChoiceFixtures.posts, [], "the linked-issue field posts nothing")
            waitForRendering(field)
            save(holder, "linked-issue.png")
        }
    }
}
