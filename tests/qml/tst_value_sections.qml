import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The value sections' taps and the watchers page's app bar.
Item {
    id: top
    width: 640
    height: 660

    Component { id: votes; VotesFieldWidget { width: 600 } }
    Component { id: watches; WatchesFieldWidget { width: 600 } }
    Component { id: watchersPage; WatchersScreen { width: 640; height: 660 } }

    TestCase {
        name: "ValueSections"
        when: windowShown

        function init() { SectionFixtures.record() }
        function cleanup() { SectionFixtures.stop() }

        function test_voteSendsOneEvent() {
            const section = createTemporaryObject(votes, top, {
                field: { id: "votes", name: "Votes", schema: { type: "votes", system: "votes" },
                         value: { hasVoted: false, voters: [] } },
                issue: { key: "DEMO-1" }
            })
            const button = findChild(section, "sectionActionTap_votes")
            verify(button)
            compare(findChild(section, "sectionAction_votes").text, "Add Vote")
            mouseClick(button)
            compare(SectionFixtures.events, ["VoteFieldRequest"])
        }

        function test_watchersDialogClosedWithoutAListSendsNothing() {
            const section = createTemporaryObject(watches, top, {
                field: { id: "watches", name: "Watchers", schema: { type: "watches", system: "watches" },
                         value: { watchers: [] } },
                issue: { key: "DEMO-1" }
            })
            compare(findChild(section, "emptyText_watches").text, "No Watchers")
            const button = findChild(section, "sectionActionTap_watches")
            mouseClick(button)
            wait(50)
            compare(SectionFixtures.events, [])
            SectionFixtures.dialogAnswer = [{ name: "lee", displayName: "Lee" }]
            mouseClick(button)
            tryCompare(SectionFixtures, "events", ["UpdateWatchers"])
        }

        function test_backArrowHiddenWhileSearchIsOpen() {
            const page = createTemporaryObject(watchersPage, top, { issueKey: "DEMO-1" })
            const back = findChild(page, "watchersBack")
            verify(back.visible)
            const search = findChild(page, "watchersSearch")
            mouseClick(search.toggleButton)
            tryVerify(() => search.open)
            verify(!back.visible)
            // The field's own back arrow closes it and brings the arrow back.
            mouseClick(search.toggleButton)
            tryVerify(() => back.visible)
        }
    }
}
