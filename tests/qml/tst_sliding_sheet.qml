import QtQuick
import QtTest
import Orvane

// The shared sliding sheet: opens at its first snap, follows a header drag to
// the next snap, and closes from the backdrop.
Item {
    id: suite
    width: 400
    height: 800

    Component {
        id: sheetComponent
        SlidingSheet {
            snaps: [0.6, 1.0]
            duration: 50
            content: Component { Rectangle { objectName: "sheetBody"; color: "#EEEEEE" } }
        }
    }

    TestCase {
        name: "SlidingSheet"
        when: windowShown

        function test_opensDragsAndCloses() {
            const sheet = createTemporaryObject(sheetComponent, suite)
            let closed = 0
            sheet.closed.connect(() => closed += 1)
            sheet.open()
            tryCompare(sheet, "position", 0.6, 1000)
            verify(findChild(sheet, "sheetBody"))
            const header = findChild(sheet, "slidingSheetHeader")
            mouseDrag(header, header.width / 2, header.height / 2, 0, -300, Qt.LeftButton, Qt.NoModifier, 100)
            tryCompare(sheet, "position", 1.0, 1000)
            sheet.snapTo(0.6)
            tryCompare(sheet, "position", 0.6, 1000)
            mouseClick(findChild(sheet, "slidingSheetBackdrop"), 200, 50)
            tryCompare(sheet, "position", 0, 1000)
            tryCompare(sheet, "visible", false)
            compare(closed, 1)
        }
    }
}
