import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The create page against a fake site: a page per state of its form, the
// title bar and tabs, the rows and the indices their editors post with, and
// the labelled row's label line.
Item {
    id: suite
    width: 700
    height: 900

    Component {
        id: pageComponent
        CreateScreenHome { width: suite.width; height: suite.height }
    }
    Component {
        id: rowComponent
        BaseCreateWidget { width: 343 }
    }
    Component {
        id: barComponent
        AppBarWidget { width: 500 }
    }

    TestCase {
        name: "CreateScreen"
        when: windowShown

        function cleanup() { CreateFixtures.stop() }

        function open(settings, properties) {
            CreateFixtures.start(settings)
            const props = Object.assign({ bloc: CreateFixtures.makeBloc() }, properties || {})
            const page = createTemporaryObject(pageComponent, suite, props)
            verify(page)
            return page
        }
        function preselected() { return { selectedProjectId: "OPS", selectedIssueTypeId: "10001" } }
        function visibleChild(item, name) {
            const child = findChild(item, name)
            return child !== null && child.visible ? child : null
        }
        function rowsOf(page, tab) {
            const body = findChild(page, tab === undefined ? "createBody" : "createBody_" + tab)
            verify(body)
            return body.rows
        }
        function waitForFields(page) {
            tryVerify(function() { return page.stateKind === "CreateScreenLoaded" && page.controller.hasFields }, 15000)
            tryVerify(function() { return !page.controller.showStackLoader }, 15000)
        }
        function editorIndices(rows) {
            const out = []
            for (let i = 0; i < rows.rowCount(); ++i)
                out.push(rows.data(rows.index(i, 0), Qt.UserRole + 7))
            return out
        }
        function rowKinds(rows) {
            const out = []
            for (let i = 0; i < rows.rowCount(); ++i)
                out.push(rows.data(rows.index(i, 0), Qt.UserRole + 1))
            return out
        }

        function test_aPagePerStateOfTheForm() {
            const page = open({ delayMs: 700, fail: true }, preselected())
            // Loading: the title and the close button, a progress ring.
            tryCompare(page, "stateKind", "CreateScreenLoading", 5000)
            verify(visibleChild(page, "createLoadingIndicator"))
            verify(visibleChild(page, "createCloseButton"))
            verify(!visibleChild(page, "appBarRefresh"))
            // Projects read: the refresh action joins.
            tryCompare(page, "stateKind", "CreateScreenProjectsLoaded", 5000)
            compare(CreateFixtures.requestCount("/rest/api/2/serverInfo"), 1, "one load per start")
            verify(visibleChild(page, "appBarRefresh"))
            verify(visibleChild(page, "createLoadingIndicator"))
            // The fields cannot be read: the message, "Retry" and the close button.
            tryCompare(page, "stateKind", "CreateGetFieldsError", 15000)
            verify(visibleChild(page, "createRetryButton"))
            compare(findChild(page, "createErrorMessage").text, "Error loading projects or issue types")
            verify(visibleChild(page, "createCloseButton"))
            const png = CreateFixtures.pngPath("create_error_page")
            if (png.length) { const img = grabImage(page); img.save(png) }
            mouseClick(findChild(page, "createRetryButton"))
            tryCompare(page, "stateKind", "CreateScreenLoading", 5000)
            tryVerify(function() { return CreateFixtures.requestCount("/rest/api/2/serverInfo") === 2 }, 5000)
            // Refresh returns the form to its start, which the page answers once.
            tryCompare(page, "stateKind", "CreateGetFieldsError", 15000)
            page.controller.refresh()
            tryCompare(page, "stateKind", "CreateScreenLoading", 5000)
            tryVerify(function() { return CreateFixtures.requestCount("/rest/api/2/serverInfo") === 3 }, 5000)
            wait(1000)
            compare(CreateFixtures.requestCount("/rest/api/2/serverInfo"), 3, "the start state is answered once")
        }

        function test_barHeightTabsAndBodies_data() {
            return [
                { tag: "no tabs", tabs: 0, height: 60, bodies: false },
                { tag: "one tab", tabs: 1, height: 60, bodies: false },
                { tag: "two tabs", tabs: 2, height: 100, bodies: true },
            ]
        }
        function test_barHeightTabsAndBodies(data) {
            const page = open({ tabs: data.tabs }, preselected())
            waitForFields(page)
            const bar = findChild(page, "createFormBar")
            compare(bar.height, data.height)
            compare(visibleChild(page, "appBarTab_1") !== null, data.bodies)
            compare(visibleChild(page, "createTabView") !== null, data.bodies)
            compare(visibleChild(page, "createBody") !== null, !data.bodies)
            verify(visibleChild(page, "appBarCreate"))
            verify(visibleChild(page, "appBarRefresh"))
            if (data.bodies) {
                // The selectors on the first tab only, each tab its own fields in the order's order.
                compare(rowKinds(rowsOf(page, 0)), ["selector", "selector", "field", "field"])
                compare(rowKinds(rowsOf(page, 1)), ["field", "field"])
                const png = CreateFixtures.pngPath("create_tabbed_form")
                if (png.length) { const img = grabImage(page); img.save(png) }
            } else {
                compare(rowKinds(rowsOf(page)).length, 2 + 4)
            }
        }

        function test_createOnlyOnceTheFormHasFields() {
            // Without a preselection the form shows its selectors and no fields.
            const page = open({})
            tryCompare(page, "stateKind", "CreateScreenLoaded", 15000)
            verify(!page.controller.hasFields)
            verify(!visibleChild(page, "appBarCreate"))
            verify(visibleChild(page, "appBarRefresh"))
            compare(rowKinds(rowsOf(page)), ["selector", "selector"])
        }

        function test_closeColour() {
            const given = open({}, preselected())
            tryCompare(given, "stateKind", "CreateScreenLoading", 5000)
            compare(findChild(given, "createCloseMark").color, Theme.color(ColorKey.PrimaryText))
            given.destroy()
            const projectOnly = open({}, { selectedProjectId: "OPS" })
            tryCompare(projectOnly, "stateKind", "CreateScreenLoading", 5000)
            compare(findChild(projectOnly, "createCloseMark").color, Theme.color(ColorKey.PrimaryColor))
        }

        function test_rowIndices_data() {
            return [
                { tag: "issue form", settings: {}, props: preselected(), selectors: [-1, -2] },
                { tag: "sub-task form", settings: {},
                  props: { isSubTask: true, subTaskProjectId: "10000", subTaskIssueId: "10100", subTaskIssueKey: "OPS-1" },
                  selectors: [-1] },
                { tag: "service desk", settings: { cloud: true }, props: preselected(), selectors: [-1, -2, -3] },
            ]
        }
        function test_rowIndices(data) {
            const page = open(data.settings, data.props)
            waitForFields(page)
            const rows = rowsOf(page)
            const indices = editorIndices(rows)
            compare(indices.slice(0, data.selectors.length), data.selectors)
            const fieldIds = CreateFixtures.fieldIds(page.form)
            for (let i = data.selectors.length; i < indices.length; ++i)
                compare(indices[i], i - data.selectors.length, "a field row posts with its place in the list")
            if (data.tag === "service desk") {
                compare(rowKinds(rows)[2], "requestType")
                const requestRow = findChild(page, "createRow_selector:2")
                tryVerify(function() { return visibleChild(requestRow, "requestTypeFieldsSwitch") !== null }, 5000)
                verify(!visibleChild(findChild(page, "createRow_selector:1"), "requestTypeFieldsSwitch"))
                const png = CreateFixtures.pngPath("create_request_type_switch")
                if (png.length) { const img = grabImage(page); img.save(png) }
            } else {
                for (let r = 0; r < data.selectors.length; ++r)
                    verify(!visibleChild(findChild(page, "createRow_selector:" + r), "requestTypeFieldsSwitch"))
            }
        }

        function test_aTabRowEditReplacesItsOwnModel() {
            const page = open({ tabs: 2 }, preselected())
            waitForFields(page)
            const ids = CreateFixtures.fieldIds(page.form)
            const rows = rowsOf(page, 1)
            for (let r = 0; r < rows.rowCount(); ++r) {
                const at = rows.index(r, 0)
                const index = rows.data(at, Qt.UserRole + 7)
                const fieldId = rows.data(at, Qt.UserRole + 6)
                compare(ids[index], fieldId, "the row's index is its model's place in the whole list")
                const handle = rows.data(at, Qt.UserRole + 3).model
                CreateFixtures.post(page.form, handle, index)
                tryVerify(function() { return CreateFixtures.holds(page.form, handle, index) }, 5000)
                compare(CreateFixtures.fieldIds(page.form), ids, "no other field moved")
            }
        }

        function test_labelLineOfTheRow() {
            const row = createTemporaryObject(rowComponent, suite,
                                              { model: FieldFixtures.select({ label: "Fix\rversion", description: "<b>Ships</b><img src=\"http://e/x.png\">" }) })
            const label = findChild(row, "fieldLabel")
            compare(label.text, "Fix version")
            compare(label.color, Theme.color(ColorKey.LightGrayText))
            mouseClick(label)
            tryCompare(row, "labelTipShown", true)
            compare(row.fullLabel, "Fix\rversion", "the tool tip shows the label unchanged")
            const info = findChild(row, "fieldDescriptionIcon")
            compare(info.border.color, Theme.color(ColorKey.PrimaryColor))
            mouseClick(info)
            tryCompare(row, "descriptionTipShown", true)
            verify(row.descriptionTip.indexOf("<b>Ships</b>") >= 0)
            verify(row.descriptionTip.indexOf("http://e") < 0, "no remote image in the tool tip")
        }

        function test_appBarTabs() {
            const one = createTemporaryObject(barComponent, suite, { tabs: [{ label: "Only" }] })
            compare(one.height, 60)
            verify(!findChild(one, "appBarTabs").visible)
            compare(findChild(one, "appBarTitle").text, L.text("createScreenTitle", "Create Issue"))
            const two = createTemporaryObject(barComponent, suite, { tabs: [{ label: "A" }, { label: "B" }], title: "Edit" })
            compare(two.height, 100)
            verify(findChild(two, "appBarTabs").visible)
            compare(findChild(two, "appBarTitle").text, "Edit")
            verify(findChild(two, "appBarTab_1"))
        }
    }
}
