import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The single-choice row and its search sheet against the fake site: opening,
// typing, choosing, closing, the layouts by lookup kind, and what the row
// stores and posts.
Item {
    id: root
    width: 1280
    height: 720

    Component {
        id: fieldView
        Rectangle {
            property alias field: selectField
            width: 420
            height: selectField.implicitHeight + 24
            color: "white"
            SelectField {
                id: selectField
                x: 12
                y: 12
                width: 396
                scope: SheetFixtures.scope
            }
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
        name: "SelectSheet"
        when: windowShown

        property var holder

        function init() {
            SheetFixtures.start(false)
        }
        function cleanup() {
            SheetFixtures.stop()
        }

        // The row for `settings`, shown under the navigator's overlay layer.
        function show(settings) {
            holder = createTemporaryObject(fieldView, root)
            createTemporaryObject(navigatorView, root)
            holder.field.model = SheetFixtures.select(settings)
            return holder.field
        }
        function openSheet(field) {
            mouseClick(find(field, "fieldCardTap"))
            tryVerify(() => find(root, "baseSearchBottomSheet") !== null)
            return find(root, "baseSearchBottomSheet")
        }
        function rowTexts(sheet) {
            const out = []
            const rows = sheet.controller.rows
            for (let i = 0; i < rows.rowCount(); ++i) {
                const shown = find(sheet.list.contentItem, "searchSheetRow_" + i) !== null
                              || find(sheet.list.contentItem, "searchSheetHeader_" + i) !== null
                if (shown)
                    out.push(find(sheet.list.contentItem, "searchSheetHeader_" + i) ? "# " + rowText(sheet, i) : rowText(sheet, i))
            }
            return out
        }
        function rowText(sheet, i) {
            const rows = sheet.controller.rows
            return rows.data(rows.index(i, 0), 258)
        }
        function searches() {
            return SheetFixtures.requests().filter(r => !r.startsWith("/avatar"))
        }
        function typeText(text) {
            const input = find(root, "searchSheetInput")
            input.forceActiveFocus()
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }
        function save(item, name) {
            const path = SheetFixtures.pngPath(name)
            if (path.length > 0)
                grabImage(item).save(path)
        }

        function test_userPick_data() {
            return [
                { tag: "dataCenter", cloud: false, stored: '{"name":"mia"}' },
                { tag: "cloud", cloud: true, stored: '{"accountId":"5b10ac8d82e05b22cc7d4ef5"}' },
            ]
        }
        function test_userPick(data) {
            SheetFixtures.start(data.cloud)
            const users = '{"users":[{"name":"mia","key":"JIRAUSER10","accountId":"5b10ac8d82e05b22cc7d4ef5",' +
                          '"displayName":"Mia Krystof","avatarUrls":{"48x48":"' + SheetFixtures.siteUrl("/avatar/mia.png") + '"}},' +
                          '{"name":"ola","accountId":"5b10a2844c20165700ede21g","displayName":"Ola Nordmann"}]}'
            SheetFixtures.route("/rest/api/2/user/picker", users)
            SheetFixtures.pictureRoute("/avatar/mia.png", "#E5484D")
            const field = show({ fieldId: "assignee", label: "Assignee", apiType: "GetUsers", valueType: "User",
                                 url: "/rest/api/2/user/picker?query=" })
            const sheet = openSheet(field)
            tryCompare(sheet.controller, "isLoading", false)
            compare(searches(), ["/rest/api/2/user/picker?query=%20"])
            compare(rowTexts(sheet), ["Mia Krystof", "Ola Nordmann"])
            typeText("mi")
            verify(sheet.controller.isLoading)
            tryCompare(sheet.controller, "isLoading", false, 3000)
            compare(searches()[1], "/rest/api/2/user/picker?query=mi")
            if (!data.cloud) {
                tryVerify(() => find(sheet.list.contentItem, "sitePicture").status === Image.Ready)
                save(find(root, "dialogBox"), "select-sheet-users.png")
            }
            mouseClick(find(sheet.list.contentItem, "searchSheetRow_0"))
            tryVerify(() => find(root, "baseSearchBottomSheet") === null)
            compare(SheetFixtures.serverValue(field.model), data.stored)
            compare(SheetFixtures.displayText(field.model), "Mia Krystof")
            compare(field.model.leadingImageUrl, SheetFixtures.siteUrl("/avatar/mia.png"))
            compare(SheetFixtures.posts, ["0 assignee"])
            verify(find(field, "selectFieldClear") !== null, "a picked value can be cleared")
            if (!data.cloud) {
                tryVerify(() => find(field, "fieldRowPicture").status === Image.Ready)
                save(holder, "select-row-picked.png")
            }
        }

        function test_localFilterKeepsNamesAndProjectKeysInTheirSections() {
            const field = show({ fieldId: "project", label: "Project", local: true, sections: ["Recent", "All projects"],
                                 projects: [{ key: "ABC", name: "Finance", section: "Recent" },
                                            { key: "LAB", name: "Lab", section: "All projects" },
                                            { key: "XY", name: "Other", section: "All projects" }] })
            const sheet = openSheet(field)
            compare(rowTexts(sheet), ["# Recent", "Finance", "# All projects", "Lab", "Other"])
            typeText("ab")
            compare(rowTexts(sheet), ["# Recent", "Finance", "# All projects", "Lab"])
            typeText("z")
            compare(rowTexts(sheet), ["# Recent", "Finance", "# All projects", "Lab", "Other"],
                    "a filter matching nothing shows every project again")
            compare(SheetFixtures.requests(), [])
        }

        function test_versionsUnderTheirHeaders() {
            SheetFixtures.route("/rest/api/2/project/OR/versions",
                                '[{"id":"3","name":"2.0","released":false},{"id":"2","name":"1.1","released":true},{"id":"1","name":"1.0"}]')
            const field = show({ fieldId: "fixVersions", label: "Fix version", apiType: "GetVersions",
                                 url: "/rest/api/2/project/OR/versions?query=" })
            const sheet = openSheet(field)
            tryCompare(sheet.controller, "isLoading", false)
            compare(rowTexts(sheet), ["# " + L.text("unreleasedVersions", "Unreleased versions"), "2.0",
                                      "# " + L.text("releasedVersions", "Released versions"), "1.1", "1.0"])
            save(find(root, "dialogBox"), "select-sheet-versions.png")
            mouseClick(find(sheet.list.contentItem, "searchSheetRow_1"))
            tryVerify(() => find(root, "baseSearchBottomSheet") === null)
            compare(SheetFixtures.serverValue(field.model), '{"id":"3"}')
        }

        function test_cloudSprintsActiveThenFutureWithoutClosed() {
            SheetFixtures.start(true)
            SheetFixtures.route("/rest/greenhopper/1.0/sprint/picker",
                                '{"suggestions":[{"id":11,"name":"OR Sprint 11","stateKey":"FUTURE"},{"id":9,"name":"OR Sprint 9","stateKey":"CLOSED"}],' +
                                '"allMatches":[{"id":10,"name":"OR Sprint 10","stateKey":"ACTIVE"},{"id":12,"name":"OR Sprint 12","stateKey":"FUTURE"}]}')
            const field = show({ fieldId: "customfield_10020", label: "Sprint", apiType: "GetSprints", valueType: "IntegerValue",
                                 url: "/rest/greenhopper/1.0/sprint/picker?excludeCompleted=false&query=" })
            const sheet = openSheet(field)
            tryVerify(() => sheet.controller.rows.rowCount() > 0)
            // Titles by their keys, "Sprints" where the table has none.
            compare(rowTexts(sheet), ["# " + L.text("activeSprints", "Sprints"), "OR Sprint 10",
                                      "# " + L.text("futureSprints", "Sprints"), "OR Sprint 11", "OR Sprint 12"])
            compare(SheetFixtures.requests(), ["/rest/greenhopper/1.0/sprint/picker?excludeCompleted=false&query="])
            save(find(root, "dialogBox"), "select-sheet-sprints.png")
            mouseClick(find(sheet.list.contentItem, "searchSheetRow_3"))
            tryVerify(() => find(root, "baseSearchBottomSheet") === null)
            compare(SheetFixtures.serverValue(field.model), "11")
            compare(SheetFixtures.displayText(field.model), "OR Sprint 11")
        }

        function test_backChangesNothingAndTheClearButtonNeedsTextAndNoLookup() {
            SheetFixtures.route("/rest/api/2/jql/autocompletedata/suggestions", '[{"name":"Alpha","id":"1"},{"name":"Beta","id":"2"}]', "", 400)
            const field = show({ fieldId: "customfield_2", label: "Choice", apiType: "GetCustomUser",
                                 url: "/rest/api/2/jql/autocompletedata/suggestions?query=" })
            const sheet = openSheet(field)
            verify(sheet.controller.isLoading)
            verify(find(root, "searchSheetLoading") !== null)
            verify(find(root, "searchSheetClear") === null)
            tryCompare(sheet.controller, "isLoading", false)
            verify(find(root, "searchSheetClear") === null, "no text, no clear button")
            typeText("al")
            verify(find(root, "searchSheetClear") === null, "none while a lookup runs")
            tryCompare(sheet.controller, "isLoading", false, 3000)
            verify(find(root, "searchSheetClear") !== null)
            mouseClick(find(root, "searchSheetBack"))
            tryVerify(() => find(root, "baseSearchBottomSheet") === null)
            compare(SheetFixtures.displayText(field.model), L.text("selectValue", "Select a Value"))
            compare(SheetFixtures.posts, [])
        }

        function test_aDisabledOptionShowsNoRow() {
            const field = show({ fieldId: "priority", label: "Priority", local: true,
                                 items: [{ id: "1", name: "High" }, { id: "2", name: "Hidden", disabled: true }, { id: "3", name: "Low" }] })
            const sheet = openSheet(field)
            compare(rowTexts(sheet), ["High", "Low"])
            typeText("h")
            compare(rowTexts(sheet), ["High"], "the hidden option stays hidden when it matches")
            mouseClick(find(root, "searchSheetClear"))
            compare(find(root, "searchSheetInput").text, "")
            compare(rowTexts(sheet), ["High", "Low"])
        }

        function test_withoutUpdateBlockAPickPostsNothingButTheClearPosts() {
            const field = show({ fieldId: "schema", label: "Schema", local: true, updateBlock: false,
                                 items: [{ id: "7", name: "IT assets" }] })
            const sheet = openSheet(field)
            mouseClick(find(sheet.list.contentItem, "searchSheetRow_0"))
            tryVerify(() => find(root, "baseSearchBottomSheet") === null)
            compare(SheetFixtures.serverValue(field.model), '{"id":"7"}')
            compare(SheetFixtures.posts, [])
            waitForRendering(field) // the cross has just been laid out
            mouseClick(find(field, "selectFieldClearTap"))
            compare(SheetFixtures.posts, ["0 schema"])
            compare(field.model.middleText, L.text("selectValue", "Select a value"))
        }

        function test_anAssetsDefaultPickClearsItsDependants() {
            const field = show({ fieldId: "customfield_5", label: "Office", apiType: "GetInsightDefaults", local: true,
                                 items: [{ id: "40", name: "Oslo" }] })
            const dependant = SheetFixtures.select({ fieldId: "customfield_6", references: ["customfield_5"], local: true,
                                                     serverValue: '{"id":"9"}' })
            const unrelated = SheetFixtures.select({ fieldId: "customfield_7", references: ["customfield_1"], local: true,
                                                     serverValue: '{"id":"8"}' })
            SheetFixtures.setFormFields([field.model, dependant, unrelated])
            const sheet = openSheet(field)
            mouseClick(find(sheet.list.contentItem, "searchSheetRow_0"))
            tryVerify(() => find(root, "baseSearchBottomSheet") === null)
            compare(SheetFixtures.serverValue(field.model), '{"id":"40"}')
            compare(SheetFixtures.serverValue(dependant), "{}")
            compare(SheetFixtures.serverValue(unrelated), '{"id":"8"}')
        }

        function test_aWidgetTapNeverOpensTheSheet() {
            const field = show({ fieldId: "issuetype", label: "Type", local: true, widgetTap: true, items: [{ id: "1", name: "Bug" }] })
            mouseClick(find(field, "fieldCardTap"))
            wait(200)
            verify(find(root, "baseSearchBottomSheet") === null)
            compare(SheetFixtures.widgetTaps(), 1)
        }
    }
}
