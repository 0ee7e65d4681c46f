import QtQuick
import QtTest
import Orvane

// What keeps a still screen from drawing: the shared list moves the item it
// keeps for a highlight with its current row at once (a list of Qt's own eases
// it there, a frame at each step), and a loading placeholder sets its motion
// going only once its wait has lasted.
Item {
    id: suite
    width: 300
    height: 400

    AppListView {
        id: list
        width: 300
        height: 400
        model: ListModel {
            ListElement { h: 40 }
            ListElement { h: 40 }
            ListElement { h: 40 }
            ListElement { h: 40 }
        }
        delegate: Rectangle {
            required property int h
            width: 300
            height: h
        }
    }

    AfterAMoment {
        id: quick
        delay: 50
    }

    AfterAMoment {
        id: slow
        delay: 600000
    }

    TestCase {
        name: "AppListView"

        function test_theHighlightItemStaysOnTheCurrentRowAsRowsAboveItGrow() {
            list.currentIndex = 2
            list.forceLayout()
            verify(list.highlightItem !== null)
            compare(list.highlightItem.y, list.currentItem.y)
            // The rows above the current one grow by 200 px in all.
            list.model.setProperty(0, "h", 140)
            list.model.setProperty(1, "h", 140)
            list.forceLayout()
            compare(list.currentItem.y, 280)
            compare(list.highlightItem.y, 280)
        }
    }

    TestCase {
        name: "AfterAMoment"

        function test_waitedOnlyWhileTheWaitHasLasted() {
            compare(quick.waited, false)
            quick.waiting = true
            compare(quick.waited, false, "not at the start of the wait")
            tryCompare(quick, "waited", true, 5000)
            quick.waiting = false
            compare(quick.waited, false, "the wait is over")
            // A new wait starts from the beginning.
            quick.waiting = true
            compare(quick.waited, false)
            tryCompare(quick, "waited", true, 5000)
            quick.waiting = false
        }

        function test_aWaitShorterThanTheMomentNeverSetsItGoing() {
            slow.waiting = true
            wait(100)
            compare(slow.waited, false)
            slow.waiting = false
            compare(slow.waited, false)
        }
    }
}
