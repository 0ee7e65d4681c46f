import QtQuick
import QtTest
import Orvane

// The advanced search screen: the form's share of the width, and the JQL tab
// taking the form's JQL each time it comes into view.
Item {
    id: top
    width: 1000
    height: 700

    Component {
        id: screenComponent
        AdvancedSearchScreen { height: 700 }
    }

    TestCase {
        name: "AdvancedSearchScreen"
        when: windowShown

        function makeScreen(width) {
            const screen = createTemporaryObject(screenComponent, top, { width: width })
            verify(screen)
            tryVerify(() => screen.st.kind === "AdvancedSearchDataLoaded" || screen.st.kind === "ErrorLoadAdvancedSearchData", 10000)
            return screen
        }

        function test_shares_data() {
            return [
                { tag: "640", width: 640, share: 1, beside: false },
                { tag: "641", width: 641, share: 0.4, beside: true },
                { tag: "779", width: 779, share: 0.4, beside: true },
                { tag: "780", width: 780, share: 0.25, beside: true },
            ]
        }
        function test_shares(data) {
            const screen = makeScreen(data.width)
            const start = findChild(screen, "advancedSearchStartPane")
            const end = findChild(screen, "advancedSearchEndPane")
            compare(start.width, Math.round(data.width * data.share))
            compare(end.visible, data.beside)
            compare(screen.isDesktopLarge, data.beside)
        }

        function test_jqlTabTakesTheFormsJql() {
            const screen = makeScreen(900)
            compare(screen.st.kind, "AdvancedSearchDataLoaded")
            const input = findChild(findChild(screen, "textInputField_Key, summary or description"), "textInput")
            verify(input)
            mouseClick(input)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            tryVerify(() => screen.bloc.getText() === "ab")
            const formJql = '(summary ~ "ab" OR description ~ "ab" OR text ~ "ab")'

            mouseClick(findChild(screen, "advancedSearchTab1"))
            let jql = findChild(screen, "advancedSearchJqlInput")
            tryVerify(() => jql && jql.visible)
            compare(jql.text, formJql)
            jql.text = "project = X"

            mouseClick(findChild(screen, "advancedSearchTab0"))
            mouseClick(findChild(screen, "advancedSearchTab1"))
            tryVerify(() => findChild(screen, "advancedSearchJqlInput") !== null)
            jql = findChild(screen, "advancedSearchJqlInput")
            compare(jql.text, formJql, "the edit is replaced by the form's JQL")
        }
    }
}
