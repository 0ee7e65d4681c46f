import QtQuick
import QtQuick.Controls
import QtTest
import Orvane

// The shared controls by keys: Tab reaches each in turn, with the focus ring
// around it, and Enter and Space press it as a click does; a press of the
// pointer hides the ring. A menu and a sheet opened by keys take the focus,
// keep Tab inside, and give the focus back when they close; the arrows walk
// the rows of a list.
Item {
    id: suite
    width: 400
    height: 200

    property var presses: []

    KeyboardFocus {
        id: keys
        window: suite.Window.window
    }

    Row {
        spacing: 8
        ToolButton {
            objectName: "toolButton"
            text: "T"
            onClicked: suite.presses = suite.presses.concat(["toolButton"])
        }
        Button {
            objectName: "button"
            text: "B"
            onClicked: suite.presses = suite.presses.concat(["button"])
        }
        CustomIconButton {
            objectName: "iconButton"
            onTapDown: suite.presses = suite.presses.concat(["iconButton"])
        }
        SVGButton {
            objectName: "svgButton"
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M4 4h16v16H4z"/></svg>'
            onTap: () => { suite.presses = suite.presses.concat(["svgButton"]) }
        }
        TabWidget {
            objectName: "tab"
            tab: ({ label: "Tab" })
            onClicked: () => { suite.presses = suite.presses.concat(["tab"]) }
        }
        // No action: no tab stop.
        SVGButton {
            objectName: "idleSvgButton"
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M4 4h16v16H4z"/></svg>'
        }
    }

    // Shown by the tests of layers and rows only, so the ones above keep
    // their tab order.
    Item {
        id: more
        visible: false
        y: 60
        width: 400
        height: 140
        Button {
            id: opener
            objectName: "opener"
            text: "Menu"
            onClicked: menu.popup(opener, 0, opener.height)
        }
        Item {
            id: sheetOpener
            objectName: "sheetOpener"
            x: 80
            width: 20
            height: 20
            TabStop.onActivated: {
                suite.presses = suite.presses.concat(["sheetOpener"])
                sheet.open()
            }
        }
        // Rows read anew a moment after the sheet they opened closed.
        Column {
            x: 170
            Repeater {
                id: rebuiltRows
                model: 2
                Item {
                    required property int index
                    objectName: "rebuiltRow" + index
                    width: 20
                    height: 10
                    TabStop.onActivated: sheet.open()
                }
            }
        }
        // A row a test takes out of the scene and makes again.
        Column {
            id: detachedRows
            x: 230
        }
        Component {
            id: detachableRow
            Item {
                objectName: "detachableRow"
                width: 20
                height: 10
                TabStop.onActivated: sheet.open()
            }
        }
        Timer {
            id: rebuild
            interval: 400
            onTriggered: rebuiltRows.model = 2
        }
        Column {
            x: 120
            Repeater {
                model: 3
                Item {
                    required property int index
                    objectName: "row" + index
                    width: 40
                    height: 10
                    TabStop.arrows: true
                    TabStop.onActivated: suite.presses = suite.presses.concat([objectName])
                }
            }
        }
        Row {
            y: 30
            TabWidget {
                objectName: "tabA"
                tab: ({ label: "A" })
                onClicked: () => { suite.presses = suite.presses.concat(["tabA"]) }
            }
            TabWidget {
                objectName: "tabB"
                tab: ({ label: "B" })
                onClicked: () => { suite.presses = suite.presses.concat(["tabB"]) }
            }
        }
        ListView {
            id: longList
            objectName: "longList"
            x: 300
            y: 40
            width: 60
            height: 60
            clip: true
            model: 12
            delegate: Item {
                required property int index
                objectName: "longRow" + index
                width: 60
                height: 20
                TabStop.arrows: true
                TabStop.onActivated: suite.presses = suite.presses.concat([objectName])
            }
        }
        TextInput {
            id: elsewhere
            objectName: "elsewhere"
            x: 200
            width: 100
            height: 20
        }
        Menu {
            id: menu
            MenuItem { objectName: "entry0"; text: "First" }
            MenuItem {
                objectName: "entry1"
                text: "Second"
                onTriggered: suite.presses = suite.presses.concat(["entry1"])
            }
        }
        SlidingSheet {
            id: sheet
            duration: 10
            content: Component {
                Row {
                    Button { objectName: "sheetFirst"; text: "1" }
                    Button { objectName: "sheetSecond"; text: "2" }
                }
            }
        }
    }

    TestCase {
        name: "KeyboardFocus"
        when: windowShown

        function test_tabReachesAndKeysPress_data() {
            return [
                { tag: "tool button, Enter", item: "toolButton", tabs: 1, key: Qt.Key_Return },
                { tag: "tool button, Space", item: "toolButton", tabs: 1, key: Qt.Key_Space },
                { tag: "button, keypad Enter", item: "button", tabs: 2, key: Qt.Key_Enter },
                { tag: "icon button, Enter", item: "iconButton", tabs: 3, key: Qt.Key_Return },
                { tag: "icon button, Space", item: "iconButton", tabs: 3, key: Qt.Key_Space },
                { tag: "svg button, Enter", item: "svgButton", tabs: 4, key: Qt.Key_Return },
                { tag: "tab, Space", item: "tab", tabs: 5, key: Qt.Key_Space },
            ]
        }
        function test_tabReachesAndKeysPress(data) {
            suite.presses = []
            suite.forceActiveFocus()
            for (let i = 0; i < data.tabs; ++i)
                keyClick(Qt.Key_Tab)
            const item = findChild(suite, data.item)
            tryVerify(() => item.activeFocus, 1000, "Tab reaches " + data.item)
            compare(keys.ringItem, item, "the ring is drawn around the focused control")
            keyClick(data.key)
            tryCompare(suite, "presses", [data.item], 1000)
        }

        function test_afterTheLastStopTabWrapsPastTheIdleButton() {
            suite.forceActiveFocus()
            for (let i = 0; i < 6; ++i)
                keyClick(Qt.Key_Tab)
            verify(!findChild(suite, "idleSvgButton").activeFocus)
            verify(findChild(suite, "toolButton").activeFocus)
        }

        function tabTo(name) {
            const item = findChild(suite, name)
            for (let i = 0; i < 20 && !item.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(item.activeFocus, "Tab reaches " + name)
            return item
        }
        function init() {
            suite.presses = []
        }
        function cleanup() {
            more.visible = false
        }

        function test_aMenuOpenedByKeysTakesTheFocusAndGivesItBack() {
            more.visible = true
            suite.forceActiveFocus()
            const button = tabTo("opener")
            // Escape closes it; Enter on an entry picks it. Either way the
            // focus is back on the button.
            for (const pick of [false, true]) {
                keyClick(Qt.Key_Return)
                const first = findChild(menu.contentItem, "entry0")
                tryVerify(() => first.activeFocus, 1000, "the first entry takes the focus")
                compare(keys.ringItem, first, "the ring is drawn inside the menu")
                keyClick(Qt.Key_Down)
                verify(findChild(menu.contentItem, "entry1").activeFocus)
                keyClick(pick ? Qt.Key_Return : Qt.Key_Escape)
                tryVerify(() => !menu.visible && button.activeFocus, 1000, "the focus is back on the menu's button")
            }
            compare(suite.presses, ["entry1"])
        }

        function test_aSheetTakesTheFocusKeepsTabInsideAndGivesItBack() {
            more.visible = true
            suite.forceActiveFocus()
            const opened = tabTo("sheetOpener")
            keyClick(Qt.Key_Space)
            compare(suite.presses, ["sheetOpener"])
            const first = findChild(sheet, "sheetFirst")
            const second = findChild(sheet, "sheetSecond")
            tryVerify(() => first.activeFocus, 1000, "the sheet's first control takes the focus")
            for (const [key, focused] of [[Qt.Key_Tab, second], [Qt.Key_Tab, first], [Qt.Key_Backtab, second]]) {
                keyClick(key)
                verify(focused.activeFocus, "Tab goes round the sheet's controls")
            }
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible && opened.activeFocus, 2000, "the focus is back on the sheet's opener")
        }

        function test_aListBuiltAgainAfterASheetClosedGivesTheFocusToTheNewRowOfTheSameName() {
            more.visible = true
            suite.forceActiveFocus()
            tabTo("rebuiltRow1")
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(sheet, "sheetFirst").activeFocus, 1000)
            // The rows go as the sheet closes and come back a moment later.
            rebuiltRows.model = 0
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible, 2000)
            rebuild.start()
            tryVerify(() => {
                const row = findChild(more, "rebuiltRow1")
                return row && row.activeFocus
            }, 3000, "the focus is on the row made again")
        }

        function test_aRowTakenOutOfItsListButNotYetDeletedCountsAsGone() {
            more.visible = true
            const old = detachableRow.createObject(detachedRows)
            suite.forceActiveFocus()
            tabTo("detachableRow")
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(sheet, "sheetFirst").activeFocus, 1000)
            // A list built again takes its rows out at once and deletes them later.
            old.parent = null
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible, 2000)
            wait(300)
            const made = detachableRow.createObject(detachedRows)
            tryVerify(() => made.activeFocus, 3000, "the focus is on the row made again")
            old.destroy()
            made.destroy()
        }

        function test_aSheetClosingWhileThePersonTypesElsewhereLeavesTheFocusThere() {
            more.visible = true
            suite.forceActiveFocus()
            tabTo("sheetOpener")
            keyClick(Qt.Key_Space)
            tryVerify(() => findChild(sheet, "sheetFirst").activeFocus, 1000)
            // The sheet is still closing when a field outside takes the keys.
            sheet.close()
            elsewhere.forceActiveFocus()
            keyClick(Qt.Key_A)
            tryVerify(() => !sheet.visible, 2000)
            // One turn of the event loop: the focus is given back in a posted call.
            wait(0)
            verify(elsewhere.activeFocus, "the field typed into keeps the focus")
            compare(elsewhere.text, "a")
        }

        function test_theArrowsWalkTheRowsOfAList() {
            more.visible = true
            suite.forceActiveFocus()
            tabTo("row0")
            for (const [key, row] of [[Qt.Key_Down, "row1"], [Qt.Key_Down, "row2"], [Qt.Key_Down, "row2"],
                                      [Qt.Key_Up, "row1"]]) {
                keyClick(key)
                verify(findChild(suite, row).activeFocus, row + " has the focus")
            }
            keyClick(Qt.Key_Return)
            compare(suite.presses, ["row1"])
        }

        function test_aRowReachedByKeysIsScrolledIntoView() {
            more.visible = true
            longList.contentY = 0
            suite.forceActiveFocus()
            tabTo("longRow0")
            for (let i = 1; i <= 7; ++i)
                keyClick(Qt.Key_Down)
            const row = findChild(longList, "longRow7")
            verify(row.activeFocus)
            const top = row.mapToItem(longList, 0, 0).y
            verify(top >= 0 && top + row.height <= longList.height, "row 7 shows, at " + top)
            keyClick(Qt.Key_Return)
            compare(suite.presses, ["longRow7"])
        }

        function test_leftAndRightMoveBetweenTheTabsOfABar() {
            more.visible = true
            suite.forceActiveFocus()
            tabTo("tabA")
            for (const [key, tab] of [[Qt.Key_Right, "tabB"], [Qt.Key_Right, "tabB"], [Qt.Key_Left, "tabA"],
                                      [Qt.Key_Left, "tabA"], [Qt.Key_Right, "tabB"]]) {
                keyClick(key)
                verify(findChild(suite, tab).activeFocus, tab + " has the focus")
            }
            keyClick(Qt.Key_Space)
            compare(suite.presses, ["tabB"])
        }

        function test_aPointerPressHidesTheRing() {
            suite.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(keys.ringItem !== null)
            mousePress(suite, 390, 190)
            mouseRelease(suite, 390, 190)
            compare(keys.ringItem, null)
            // Enter does nothing with no button focused.
            suite.presses = []
            suite.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(suite.presses, [])
        }
    }
}
