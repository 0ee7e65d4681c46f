import QtQuick
import QtTest
import Orvane

Item {
    id: top
    width: 1200
    height: 700

    Component {
        id: tabBar
        CustomTabBar { width: 600 }
    }
    Component {
        id: detailsRow
        SingleDetailsRow {
            width: 600
            Rectangle { objectName: "body"; width: 100; height: 20; color: "gray" }
        }
    }
    Component {
        id: draggableCard
        Item {
            anchors.fill: parent
            property alias card: card
            property alias target: target
            property var calls: []
            CustomDraggable {
                id: card
                objectName: "card"
                x: 20; y: 20; width: 120; height: 60
                dragData: ({ key: "ORV-7" })
                feedback: Component { Rectangle { width: 120; height: 60; color: "steelblue" } }
                childWhenDragging: Component { Rectangle { opacity: 0.1; color: "gray" } }
                onDragStarted: () => calls.push("started")
                onDraggableCanceled: () => calls.push("cancelled")
                onDragEnd: () => calls.push("ended")
                onDragCompleted: () => calls.push("completed")
                Rectangle { width: 120; height: 60; color: "white"; border.color: "black" }
            }
            DropArea {
                id: target
                objectName: "column"
                x: 400; y: 20; width: 200; height: 300
                property var received
                onDropped: drop => { received = drop.source.dragData; drop.accept() }
            }
        }
    }
    Component {
        id: twoPane
        CustomTwoPane {
            width: 1200
            height: 400
            paneProportion: 0.4
            startPane: Component { Rectangle { color: "white" } }
            endPane: Component { Rectangle { color: "lightgray" } }
        }
    }

    TestCase {
        name: "SharedViews"
        when: windowShown

        function tab(bar, i) { return findChild(bar, "tab" + i) }

        function test_tabSelectionFollowsTheCallersIndex() {
            const taps = []
            const bar = createTemporaryObject(tabBar, top, {
                tabs: [{ label: "Details" }, { label: "Comments", badge: "" }, { label: "History", badge: "12" }],
                currentIndex: 1,
                onTap: i => taps.push(i)
            })
            verify(!tab(bar, 0).selected)
            verify(tab(bar, 1).selected)
            bar.currentIndex = 5
            for (let i = 0; i < 3; ++i)
                verify(!tab(bar, i).selected, "an index outside the list selects no tab")
            bar.currentIndex = 1

            // An empty badge still draws its circle; an absent one draws none.
            verify(!tab(bar, 0).badgeItem.visible)
            verify(tab(bar, 1).badgeItem.visible)
            compare(tab(bar, 1).badgeItem.width, 16)
            verify(tab(bar, 2).badgeItem.visible)

            // Tapping the selected tab reports its own index again; the bar
            // does not move the selection by itself.
            mouseClick(tab(bar, 1))
            mouseClick(tab(bar, 2))
            compare(taps, [1, 2])
            verify(tab(bar, 1).selected)
            compare(tab(bar, 1).labelItem.font.weight, 500)
            compare(tab(bar, 2).labelItem.font.weight, 400)
        }

        // The caller gives its tabs anew when a badge's count comes (an issue
        // that finished loading): a press under way still ends as a tap, and
        // the tab that has the keys keeps them.
        function test_tabsGivenAnewKeepThePressAndTheFocus() {
            const taps = []
            const bar = createTemporaryObject(tabBar, top, {
                tabs: [{ label: "Details" }, { label: "Comments", badge: "" }],
                onTap: i => taps.push(i)
            })
            const comments = tab(bar, 1)
            mousePress(comments)
            bar.tabs = [{ label: "Details" }, { label: "Comments", badge: "2" }]
            mouseRelease(comments)
            compare(taps, [1])
            compare(tab(bar, 1), comments)
            compare(tab(bar, 1).badgeItem.children[0].text, "2")

            comments.forceActiveFocus(Qt.TabFocusReason)
            bar.tabs = [{ label: "Details" }, { label: "Comments", badge: "3" }]
            verify(tab(bar, 1).activeFocus, "the focused tab keeps the keys")
            bar.tabs = [{ label: "Details" }]
            compare(tab(bar, 1), null)
        }

        function test_detailsRowCutsItsLabel() {
            const row = createTemporaryObject(detailsRow, top, { label: "word ".repeat(100) })
            const caption = row.labelItem
            compare(caption.width, ScreenUtil.sw(0.7))
            compare(caption.lineCount, 1)
            verify(caption.truncated)
            compare(row.height, 12 + caption.height + 12 + 20 + 15)

            row.label = ""
            verify(!caption.visible)
            tryCompare(row, "height", 20 + 15, 1000, "an empty label leaves the content and the space below")
        }

        function dragTo(item, fromX, fromY, toX, toY) {
            mousePress(item, fromX, fromY)
            const steps = 10
            for (let i = 1; i <= steps; ++i)
                mouseMove(item, fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps, 10)
            mouseRelease(item, toX, toY)
        }

        function test_cardDropRunsTheCallbacks() {
            const scene = createTemporaryObject(draggableCard, top)
            // Released where no target is.
            dragTo(scene.card, 30, 30, 30, 400)
            compare(scene.calls, ["started", "cancelled", "ended"])
            verify(!scene.card.dragging)

            scene.calls = []
            // Grabbed 30 px in; released over the column.
            dragTo(scene.card, 30, 30, 450, 100)
            compare(scene.calls, ["started", "completed", "ended"])
            compare(scene.target.received.key, "ORV-7")
        }

        function test_feedbackKeepsTheGrabOffset() {
            const scene = createTemporaryObject(draggableCard, top)
            mousePress(scene.card, 50, 40)
            for (let i = 1; i <= 10; ++i)
                mouseMove(scene.card, 50 + 10 * i, 40 + 5 * i, 10)
            verify(scene.card.dragging)
            const feedback = scene.card.feedbackItem
            const pointer = scene.card.mapToItem(feedback.parent, 150, 90)
            fuzzyCompare(pointer.x - feedback.x, 50, 2)
            fuzzyCompare(pointer.y - feedback.y, 40, 2)
            mouseRelease(scene.card, 150, 90)
        }

        function test_dividerDragMovesTheBoundary() {
            const told = []
            const pane = createTemporaryObject(twoPane, top, { onProportionChange: p => told.push(p) })
            const strip = findChild(pane, "dragStrip")
            const start = findChild(pane, "startPane")
            compare(start.width, 480)
            verify(strip.visible)
            // In the layout's own coordinates: the strip moves with the pointer.
            dragTo(pane, 485, 100, 605, 100)
            verify(told.length > 0)
            fuzzyCompare(pane.model.proportion, 0.5, 0.01)
            fuzzyCompare(told[told.length - 1], pane.model.proportion, 1e-9)
            fuzzyCompare(start.width, 600, 12)

            pane.endPane = null
            compare(start.width, 1200)
            verify(!findChild(pane, "endSection").visible)
        }
    }
}
