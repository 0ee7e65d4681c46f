import QtQuick
import QtQuick.Controls
import QtTest
import Orvane

Item {
    id: suite
    width: 420
    height: 815

    Component {
        id: fieldComponent
        LogTimeField { width: 343; label: "Worked"; hint: "Select a value" }
    }

    TestCase {
        name: "LogTimeField"
        when: windowShown

        SignalSpy { id: changes; signalName: "changed" }
        SignalSpy { id: clears; signalName: "clear" }

        function make(settings) {
            const f = createTemporaryObject(fieldComponent, suite, settings)
            verify(f)
            changes.target = f
            clears.target = f
            changes.clear()
            clears.clear()
            waitForRendering(f)
            return f
        }
        function visibleChild(f, name) {
            const c = findChild(f, name)
            return c && c.visible ? c : null
        }

        function test_kinds_data() {
            return [
                { tag: "checkbox", settings: { attributeType: "CHECKBOX", isTextInput: false }, shows: "logTimeFieldCheckbox" },
                { tag: "text attribute", settings: { attributeType: "INPUT_FIELD" }, shows: "logTimeFieldEditorBox" },
                { tag: "numeric attribute", settings: { attributeType: "INPUT_NUMERIC" }, shows: "logTimeFieldEditorBox" },
                { tag: "text input wins over a list", settings: { attributeType: "STATIC_LIST", isTextInput: true }, shows: "logTimeFieldEditorBox" },
                { tag: "static list", settings: { attributeType: "STATIC_LIST", listValues: ["A"] }, shows: "logTimeFieldRow" },
                { tag: "unknown kind", settings: { attributeType: "ACCOUNT" }, shows: "logTimeFieldRow" },
            ]
        }
        function test_kinds(data) {
            const f = make(data.settings)
            for (const name of ["logTimeFieldCheckbox", "logTimeFieldEditorBox", "logTimeFieldRow"])
                compare(!!visibleChild(f, name), name === data.shows, name)
        }

        function test_editorReportsTypingAndClearing() {
            const f = make({ attributeType: "INPUT_NUMERIC", isRequired: true })
            verify(visibleChild(f, "logTimeFieldRequired"))
            verify(!visibleChild(f, "logTimeFieldEditorClear"), "no clear button while empty")
            mouseClick(f.editor)
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_1)
            compare(changes.count, 2)
            compare(changes.signalArguments[1][0], "x1", "letters pass as typed")
            verify(visibleChild(f, "logTimeFieldEditorClear"))
            mouseClick(visibleChild(f, "logTimeFieldEditorClear"))
            compare(f.editor.text, "")
            compare(clears.count, 1)
        }

        function test_checkboxReportsTheNewTick() {
            const f = make({ attributeType: "CHECKBOX", initialValue: true })
            verify(!f.ticked, "the box does not read the prefilled value")
            mouseClick(visibleChild(f, "logTimeFieldCheckbox"))
            compare(changes.count, 1)
            compare(changes.signalArguments[0][0], true)
        }

        function test_staticListPicksAnEntryAndTheRowShowsIt() {
            const f = make({ attributeType: "STATIC_LIST", listValues: ["Dev", { name: "Ops" }],
                             externalUrl: "/rest/x?issue={IssueKey}" })
            compare(findChild(f, "logTimeFieldShown").text, "Select a value")
            verify(visibleChild(f, "logTimeFieldArrow"))
            mouseClick(visibleChild(f, "logTimeFieldRowTap"))
            tryVerify(() => f.sheet.opened)
            compare(f.sheet.entries.map(e => e.text), ["Dev", "Ops"], "only the static list opens")
            const entry = findChild(f.sheet.contentItem, "logTimeFieldEntry_1")
            verify(entry)
            mouseClick(entry)
            tryVerify(() => !f.sheet.visible)
            compare(changes.count, 1)
            compare(changes.signalArguments[0][0], "Ops")
            compare(findChild(f, "logTimeFieldShown").text, "Ops")
            verify(!visibleChild(f, "logTimeFieldArrow"))

            // The form passes the same value back: nothing changes; a new one replaces it.
            f.initialValue = "Ops"
            compare(findChild(f, "logTimeFieldShown").text, "Ops")
            f.initialValue = "Dev"
            compare(findChild(f, "logTimeFieldShown").text, "Dev")

            mouseClick(visibleChild(f, "logTimeFieldRowClear"))
            compare(clears.count, 1)
            compare(findChild(f, "logTimeFieldShown").text, "Select a value")
            verify(visibleChild(f, "logTimeFieldArrow"))
        }

        function test_tapsThatOpenNothing_data() {
            return [
                { tag: "static list without entries", settings: { attributeType: "STATIC_LIST", listValues: [] } },
                { tag: "external address without the placeholder", settings: { externalUrl: "/rest/values" } },
                { tag: "no list at all", settings: {} },
            ]
        }
        function test_tapsThatOpenNothing(data) {
            const f = make(data.settings)
            mouseClick(visibleChild(f, "logTimeFieldRowTap"))
            wait(50)
            verify(!f.sheet.visible)
            verify(!f.datePicker.visible)
            compare(changes.count, 0)
        }

        function test_dateRowOpensTheDatePickerOnToday() {
            const f = make({ isDate: true, initialValue: "2020-02-02" })
            verify(visibleChild(f, "logTimeFieldCalendar"))
            mouseClick(visibleChild(f, "logTimeFieldRowTap"))
            tryVerify(() => f.datePicker.opened)
            const today = AppClock.now()
            compare(f.datePicker.markedYear, today.getFullYear())
            compare(f.datePicker.markedDay, today.getDate())
            mouseClick(findChild(f.datePicker.contentItem, "datePickerOk"))
            tryVerify(() => !f.datePicker.visible)
            compare(changes.count, 1)
            compare(changes.signalArguments[0][0], Qt.formatDate(today, "yyyy-MM-dd"))
        }

        function test_textEntriesMarkedAsDatesOpenNoPicker() {
            const f = make({ isTextInput: true, isDate: true })
            mouseClick(f.editor)
            wait(50)
            verify(!f.datePicker.visible)
        }

        function test_secretEditorMasksItsText() {
            const f = make({ isTextInput: true, secret: true, initialValue: "abc-123" })
            compare(f.editor.text, "abc-123")
            compare(f.editor.echoMode, TextInput.Password)
            verify(f.editor.displayText.indexOf("abc") < 0)
        }
    }
}
