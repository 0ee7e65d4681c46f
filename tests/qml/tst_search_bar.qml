import QtQuick
import QtTest
import Orvane

Item {
    id: top
    width: 400
    height: 200

    Component {
        id: searchBar
        AnimSearchBar {
            width: 400
            height: 56
            openWidth: 300
            animationDurationMs: 0
            hintText: "Search here..."
        }
    }

    SignalSpy { id: changedSpy; signalName: "changed" }
    SignalSpy { id: toggleSpy; signalName: "toggle" }
    SignalSpy { id: openedSpy; signalName: "opened" }
    SignalSpy { id: closedSpy; signalName: "closed" }
    SignalSpy { id: completeSpy; signalName: "editingComplete" }
    SignalSpy { id: closeTapSpy; signalName: "closeIconTap" }

    TestCase {
        name: "AnimSearchBar"
        when: windowShown

        function makeBar(props) {
            const bar = createTemporaryObject(searchBar, top, props || {})
            for (const spy of [changedSpy, toggleSpy, openedSpy, closedSpy, completeSpy, closeTapSpy]) {
                spy.clear()
                spy.target = bar
            }
            return bar
        }

        function openBar(bar) {
            mouseClick(bar.toggleButton)
            verify(bar.open)
            tryVerify(() => bar.field.activeFocus)
        }

        function test_openAndCloseByTheIconButton() {
            const bar = makeBar()
            verify(!bar.open)
            compare(bar.bar.width, 48)
            compare(bar.closeButton.opacity, 0)
            openBar(bar)
            compare(toggleSpy.count, 1)
            compare(openedSpy.count, 1)
            compare(closedSpy.count, 0)
            tryCompare(bar.bar, "width", 300)
            tryCompare(bar.closeButton, "opacity", 1, 1000, "the fade takes 200 ms even without animation")

            keyClick("x")
            mouseClick(bar.closeButton)
            compare(closeTapSpy.count, 1)
            verify(bar.open, "the close icon neither closes the bar")
            compare(bar.text, "x", "nor clears the text")

            mouseClick(bar.toggleButton) // the back arrow
            verify(!bar.open)
            compare(toggleSpy.count, 2)
            compare(closedSpy.count, 1)
            compare(openedSpy.count, 1)
            verify(!bar.field.activeFocus, "closing releases the keyboard")
            tryCompare(bar.bar, "width", 48)
            compare(bar.text, "x", "the text stays across closing")
        }

        function test_debouncedChangesGiveOneCallAfterTheLastKey() {
            const bar = makeBar({ debounceChanges: true })
            openBar(bar)
            for (const c of ["a", "b", "c"]) {
                keyClick(c)
                wait(250)
            }
            // The last key was 250 ms ago; the call is due 1000 ms after it.
            wait(600)
            compare(changedSpy.count, 0)
            tryCompare(changedSpy, "count", 1, 1000)
            compare(changedSpy.signalArguments[0][0], "abc")
            wait(300)
            compare(changedSpy.count, 1)
        }

        function test_immediateChangesFollowEachKey() {
            const bar = makeBar({ debounceChanges: false })
            openBar(bar)
            keyClick("a")
            keyClick("b")
            keyClick("c")
            compare(changedSpy.count, 3)
            compare(changedSpy.signalArguments.map(a => a[0]), ["a", "ab", "abc"])
            // Text set by the screen is no user change.
            bar.text = ""
            compare(changedSpy.count, 3)
        }

        function test_enterClosesTheBar() {
            const bar = makeBar({ animationDurationMs: 100 })
            openBar(bar)
            tryCompare(bar, "progress", 1)
            keyClick("q")
            keyClick(Qt.Key_Return)
            compare(completeSpy.count, 1)
            verify(!bar.open)
            verify(!bar.field.activeFocus)
            tryCompare(bar.bar, "width", 48)
            compare(toggleSpy.count, 1, "Enter is no toggle")
            compare(bar.progress, 1, "the turn is not run back, so the next opening shows no spin")
            openBar(bar)
            compare(bar.progress, 1)
        }

        function test_rightToLeftPlacement() {
            const bar = makeBar({ rightToLeft: true })
            compare(bar.bar.x, 400 - 48, "a closed bar sits at the right")
            // The field sits 20 from the right while closed (inside the 8 of left padding).
            const content = bar.field.parent
            compare(content.width - bar.field.x - bar.field.width, 20)
            openBar(bar)
            tryCompare(bar.bar, "width", 300)
            compare(bar.bar.x, 100)
            compare(bar.closeButton.x, 7, "the close icon is 7 from the left")
            compare(content.width - bar.field.x - bar.field.width, 40)

            const ltr = makeBar({ rightToLeft: false })
            compare(ltr.bar.x, 0)
            openBar(ltr)
            tryCompare(ltr.bar, "width", 300)
            compare(ltr.field.x, 40)
            compare(ltr.closeButton.x + ltr.closeButton.width, ltr.field.parent.width - 7)
        }

        function test_aNewBarClosesTheOthers() {
            const first = makeBar()
            openBar(first)
            const second = createTemporaryObject(searchBar, top)
            verify(!second.open)
            verify(!first.open, "the open flag is shared by every bar")
            tryCompare(first.bar, "width", 48)
        }

        function test_noAnimationOpensAtOnceButFades() {
            const bar = makeBar({ animationDurationMs: 0 })
            mouseClick(bar.toggleButton)
            wait(20)
            compare(bar.bar.width, 300)
            compare(bar.progress, 1)
            verify(bar.closeButton.opacity < 1, "the fade still takes 200 ms")
            tryCompare(bar.closeButton, "opacity", 1)
        }
    }
}
