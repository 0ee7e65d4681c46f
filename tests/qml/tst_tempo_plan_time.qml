import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The Tempo plan form's project picker and its tabs against the fake site:
// the sheet's search, a pick, the clear icon and the same-key rule; the two
// tabs keeping their own values.
Item {
    id: root
    width: 800
    height: 720

    Component {
        id: pickerView
        ProjectPicker { width: 600 }
    }
    Component {
        id: screenView
        PlanTempoTimeScreen { width: 800; height: 720 }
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

    readonly property var projects: [
        { key: "OPS", summary: "DevOps", id: "1", iconUrl: "/avatars/ops.png" },
        { key: "MOB", summary: "Mobile", id: "2" },
        { key: "SEC", summary: "Ops Security", id: "3" }]

    TestCase {
        name: "TempoPlanTime"
        when: windowShown

        function cleanup() { TempoFixtures.stop() }

        property var picked: null
        property int clears: 0

        function test_projectPickerSearchPickAndClear() {
            TempoFixtures.start(false)
            const picker = createTemporaryObject(pickerView, root, { projects: root.projects })
            picked = null
            clears = 0
            picker.selected.connect(p => picked = p)
            picker.cleared.connect(() => ++clears)
            verify(find(picker, "projectPickerPlaceholder") !== null)

            mouseClick(find(picker, "projectPickerOpen"))
            tryVerify(() => find(windowRoot(), "projectPickerRow_MOB") !== null)
            const input = find(windowRoot(), "projectPickerSearch")
            input.forceActiveFocus()
            keyClick("o"); keyClick("P"); keyClick("s")
            tryVerify(() => find(windowRoot(), "projectPickerRow_MOB") === null)
            verify(find(windowRoot(), "projectPickerRow_OPS") !== null)
            verify(find(windowRoot(), "projectPickerRow_SEC") !== null)
            // The × empties the text; the rows stay until the next edit.
            mouseClick(find(windowRoot(), "projectPickerSearchClear"))
            compare(input.text, "")
            verify(find(windowRoot(), "projectPickerRow_MOB") === null)
            input.forceActiveFocus()
            keyClick("z")
            tryVerify(() => find(windowRoot(), "projectPickerEmpty") !== null)

            // Back closes the sheet without a choice.
            mouseClick(find(windowRoot(), "projectPickerBack"))
            tryVerify(() => find(windowRoot(), "projectPickerSearch") === null)
            compare(picked, null)

            // A fresh sheet shows every project; a tap picks one.
            mouseClick(find(picker, "projectPickerOpen"))
            tryVerify(() => find(windowRoot(), "projectPickerRow_MOB") !== null)
            mouseClick(find(windowRoot(), "projectPickerRow_MOB"))
            tryVerify(() => picked !== null)
            compare(picked.key, "MOB")
            compare(picked.summary, "Mobile")
            compare(picked.id, "2")
            tryVerify(() => find(windowRoot(), "projectPickerSearch") === null)
            compare(find(picker, "projectPickerShownKey").text, "MOB")

            // The owner's selection: a new key shows; the same key keeps the shown name.
            picker.initialSelection = { key: "OPS", summary: "DevOps", id: "1" }
            compare(find(picker, "projectPickerShownKey").text, "OPS")
            picker.initialSelection = { key: "OPS", summary: "Renamed", id: "1" }
            compare(find(picker, "projectPickerShownName").text, "DevOps")

            mouseClick(find(picker, "projectPickerClear"))
            compare(clears, 1)
            verify(find(picker, "projectPickerPlaceholder") !== null)
        }

        function test_eachTabKeepsItsValues() {
            TempoFixtures.start(false)
            TempoFixtures.route("GET", "/rest/tempo-core/1/favorites/issue/", "[]")
            TempoFixtures.route("GET", "/rest/api/2/mypreferences", "{}", 500)
            TempoFixtures.route("GET", "/rest/api/2/project",
                '[{"id":"10000","key":"DEMO","name":"Demo"},{"id":"10001","key":"OPS","name":"Operations"}]')
            const screen = createTemporaryObject(screenView, root, { date: "2024-05-06" })
            tryVerify(() => find(screen, "planTimeTabs") !== null, 10000)
            compare(screen.form.tab, 0)
            verify(find(screen, "planTimeIssueTabIssue") !== null)

            // The Issue tab: Period on, its End Date shows.
            mouseClick(find(screen, "planTimeIssueTabPeriod"))
            tryVerify(() => find(screen, "planTimeIssueTabEndDate") !== null)

            // The Project tab has its own values: no period, the loaded projects.
            mouseClick(find(screen, "planTimeProjectTab"))
            tryCompare(screen.form, "tab", 1)
            tryVerify(() => find(screen, "planTimeProjectTabProject") !== null)
            verify(find(screen, "planTimeProjectTabEndDate") === null)
            const picker = find(screen, "planTimeProjectTabProject")
            compare(picker.projects.length, 2)
            wait(500) // the page slides over
            mouseClick(find(picker, "projectPickerOpen"))
            tryVerify(() => find(windowRoot(), "projectPickerRow_OPS") !== null)
            mouseClick(find(windowRoot(), "projectPickerRow_OPS"))
            tryVerify(() => screen.form.selectedProject.key === "OPS")
            tryVerify(() => find(windowRoot(), "projectPickerSearch") === null)
            const planned = find(screen, "planTimeProjectTabPlannedTime")
            planned.editor.forceActiveFocus()
            keyClick("3")
            compare(screen.form.projectSet.plannedTime, "3h ")

            // Back on the Issue tab its period is still on and its planned time empty.
            mouseClick(find(screen, "planTimeIssueTab"))
            tryCompare(screen.form, "tab", 0)
            tryVerify(() => find(screen, "planTimeIssueTabEndDate") !== null)
            compare(screen.form.issueSet.plannedTime, "")
            compare(screen.form.projectSet.periodOn, false)
            compare(screen.form.issueSet.startDay, "2024-05-06")
            compare(screen.form.projectSet.startDay, "2024-05-06")
        }
    }
}
