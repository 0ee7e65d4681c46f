import QtQuick
import QtQuick.Controls
import QtTest
import Orvane

// The shared controls by keys: Tab reaches each in turn, with the focus ring
// around it, and Enter and Space press it as a click does; a press of the
// pointer hides the ring.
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
