import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The issue picker sheet against the fake site: each typed text searches at
// once, and clearing the field sends nothing and keeps the suggestions shown.
Item {
    id: root
    width: 640
    height: 480

    IssuePickerBloc { id: pickerBloc }

    Component {
        id: sheetComponent
        IssuePickerBottomSheet { width: root.width; bloc: pickerBloc; issueKey: "OPS-9" }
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

    TestCase {
        name: "IssuePickerSheet"
        when: windowShown

        function pickerBody(key, summary) {
            return '{"sections":[{"label":"History Search","id":"hs","issues":[{"key":"' + key +
                   '","keyHtml":"' + key + '","img":"/images/icons/task.svg","summary":"' + summary +
                   '","summaryText":"' + summary + '"}]}]}'
        }
        function pickerSearches() {
            return SheetFixtures.requests().filter(r => r.startsWith("/rest/api/2/issue/picker"))
        }

        function test_clearingTheTextSendsNothing() {
            SheetFixtures.start(false)
            SheetFixtures.route("/rest/api/2/issue/picker", pickerBody("OPS-1", "Printer jams"))
            const sheet = createTemporaryObject(sheetComponent, root)
            const input = find(sheet, "createTextInputField")
            verify(input)
            input.forceActiveFocus()
            keyClick("o")
            tryVerify(() => find(sheet, "issuePickerCheck_OPS-1") !== null, 5000)
            compare(pickerSearches().length, 1)
            keyClick(Qt.Key_Backspace)
            compare(input.text, "")
            verify(find(sheet, "issuePickerCheck_OPS-1") !== null, "the suggestions stay")
            // The next letter searches; the cleared text before it sent nothing.
            keyClick("p")
            tryVerify(() => pickerSearches().length === 2, 5000)
            const queries = pickerSearches().map(r => r.substring(r.indexOf("&query=")))
            compare(queries, ["&query=o", "&query=p"])
            SheetFixtures.stop()
        }
    }
}
