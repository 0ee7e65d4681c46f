import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The Tempo issue picker and the log-time form against the fake site: the
// group chips, the search lists, the favourite stars, and the form's rules
// as the fields show them.
Item {
    id: root
    width: 800
    height: 720

    Component {
        id: pickerView
        IssuePickerWithFilters { width: 600 }
    }
    Component {
        id: screenView
        LogTempoTimeScreen { width: 800; height: 720 }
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
    function windowRoot() { return root.parent ? root.parent : root }

    TestCase {
        name: "TempoLogTime"
        when: windowShown

        function cleanup() { TempoFixtures.stop() }

        function threeGroups() {
            return TempoFixtures.groups([
                { name: "Recent", issues: [{ key: "DEMO-1", summary: "One", id: "10001" },
                                           { key: "DEMO-2", summary: "Two", id: "10002" }] },
                { name: "FAVORITE", issues: [{ key: "DEMO-2", summary: "Two", id: "10002" }] },
                { name: "Empty", issues: [] }], ["DEMO-2"], 1)
        }

        function test_chipsRowsAndStars() {
            TempoFixtures.start(false)
            TempoFixtures.route("PUT", "/rest/tempo-core/1/favorites/issue/DEMO-1", "")
            TempoFixtures.route("DELETE", "/rest/tempo-core/1/favorites/issue/DEMO-1", "", 204)
            const picker = createTemporaryObject(pickerView, root, { groups: threeGroups() })
            picked = null
            picker.selected.connect(v => picked = v)
            mouseClick(find(picker, "issuePickerOpen"))
            tryVerify(() => find(windowRoot(), "issuePickerChip_2") !== null)
            const bar = find(windowRoot(), "issuePickerGroupBar")
            // Three groups share the bar; the chosen one is filled.
            compare(find(windowRoot(), "issuePickerChip_0").width, bar.width / 3)
            verify(find(windowRoot(), "issuePickerRow_DEMO-1") !== null)
            compare(find(windowRoot(), "issuePickerStar_DEMO-2").text, "★")
            compare(find(windowRoot(), "issuePickerStar_DEMO-1").text, "☆")

            // Marking DEMO-1 puts it at the end of the favourites; unmarking takes it out.
            mouseClick(find(windowRoot(), "issuePickerStar_DEMO-1"))
            compare(find(windowRoot(), "issuePickerStar_DEMO-1").text, "★")
            picker.controller.selectGroup(1)
            tryVerify(() => find(windowRoot(), "issuePickerRow_DEMO-1") !== null)
            mouseClick(find(windowRoot(), "issuePickerStar_DEMO-1"))
            tryVerify(() => picker.controller.groupIssues.every(i => i.key !== "DEMO-1"))
            tryVerify(() => TempoFixtures.requests().length === 2)
            compare(TempoFixtures.requests().map(r => r.split("?")[0]),
                    ["PUT /rest/tempo-core/1/favorites/issue/DEMO-1", "DELETE /rest/tempo-core/1/favorites/issue/DEMO-1"])

            // An empty group says so.
            picker.controller.selectGroup(2)
            tryVerify(() => find(windowRoot(), "issuePickerNoIssues") !== null)

            // Picking hands the issue over and closes the sheet.
            picker.controller.selectGroup(0)
            tryVerify(() => find(windowRoot(), "issuePickerRow_DEMO-2") !== null)
            mouseClick(find(windowRoot(), "issuePickerRow_DEMO-2"))
            tryVerify(() => picked !== null)
            compare(picked.key, "DEMO-2")
            tryVerify(() => find(windowRoot(), "issuePickerGroupBar") === null)
            compare(find(picker, "issuePickerShownKey").text, "DEMO-2")
        }
        property var picked: null

        function test_searchListsAndCloudRows() {
            TempoFixtures.start(true)
            TempoFixtures.route("GET", "/rest/api/3/issue/picker",
                '{"sections":[{"id":"cs","issues":[{"key":"EX-3","summaryText":"Three","img":"/i/3.png"}]}]}')
            const picker = createTemporaryObject(pickerView, root, { groups: threeGroups() })
            mouseClick(find(picker, "issuePickerOpen"))
            tryVerify(() => find(windowRoot(), "issuePickerRow_DEMO-1") !== null)
            verify(find(windowRoot(), "issuePickerStar_DEMO-1") === null, "no stars on Cloud")
            const input = find(windowRoot(), "issuePickerSearch")
            input.forceActiveFocus()
            keyClick("e")
            keyClick("x")
            tryVerify(() => find(windowRoot(), "issuePickerCurrentHeader") !== null)
            verify(find(windowRoot(), "issuePickerHistoryHeader") === null)
            verify(find(windowRoot(), "issuePickerRow_EX-3") !== null)
            // Two keystrokes, two searches: one for each text. Each goes on
            // its own connection, so they may reach the site in either order.
            const searches = () => TempoFixtures.requests().filter(r => r.indexOf("/issue/picker") > 0)
            tryVerify(() => searches().length === 2)
            const queries = searches().map(r => r.replace(/.*[?&]query=([^&]*).*/, "$1")).sort()
            compare(queries, ["e", "ex"])
        }

        function test_formFieldRules() {
            TempoFixtures.start(false)
            TempoFixtures.route("GET", "/rest/tempo-core/1/globalconfiguration/",
                '{"userCanChangeBilledHours":true,"startAndEndTimesEnabled":true,"remainingEstimateOptional":true}')
            TempoFixtures.route("GET", "/rest/tempo-core/1/favorites/issue/", "[]")
            TempoFixtures.route("GET", "/rest/api/2/mypreferences", "{}", 500)
            TempoFixtures.route("GET", "/rest/tempo-core/1/work-attribute",
                '[{"key":"_Note_","name":"Note","type":"INPUT_FIELD","required":true}]')
            TempoFixtures.route("GET", "/rest/api/2/mypermissions/",
                '{"permissions":{"PROJECT_LOG_WORK_FOR_OTHERS":{"havePermission":false}}}')
            const screen = createTemporaryObject(screenView, root,
                { workLog: { startTime: "09:00:00", timeSpentSeconds: 3600, startDate: "2024-05-06",
                             issue: { key: "DEMO-1", id: 10001, summary: "One" } } })
            tryVerify(() => find(screen, "logTempoTimeForm") !== null, 10000)
            verify(find(screen, "logTempoTimeBillable") !== null)
            verify(find(screen, "logTempoTimeFrom") !== null)
            verify(find(screen, "logTempoTimeUser") === null)
            verify(find(screen, "logTempoTimeEndDate") === null)
            verify(find(screen, "logTempoTimeAttribute_0") !== null)
            compare(find(screen, "issuePickerShownKey").text, "DEMO-1")

            // Worked 1.5 and Enter: Worked and Billable read 1h 30m, To 10:30.
            const worked = find(screen, "logTempoTimeWorked")
            worked.editor.selectAll()
            worked.editor.forceActiveFocus()
            keyClick(Qt.Key_Backspace)
            keyClick("1"); keyClick("."); keyClick("5")
            compare(find(screen, "logTempoTimeBillable").editor.text, "1.5", "Billable follows every keystroke")
            keyClick(Qt.Key_Return)
            tryCompare(worked.editor, "text", "1h 30m")
            tryCompare(find(screen, "logTempoTimeBillable").editor, "text", "1h 30m")
            compare(screen.form.endTime, "10:30")

            // Period shows End Date (not from a plan).
            mouseClick(find(screen, "logTempoTimePeriod"))
            tryVerify(() => find(screen, "logTempoTimeEndDate") !== null)
        }
    }
}
