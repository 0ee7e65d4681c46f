import QtQuick
import QtQuick.Controls
import QtTest
import Orvane
import OrvaneTest

Item {
    id: suite
    width: 375
    height: 815

    Component {
        id: row
        TextInputField { width: 343 }
    }
    Component {
        id: boxed
        CreateTextInput { width: 343 }
    }
    Component {
        id: sheet
        Rectangle {
            width: 375
            height: rows.implicitHeight + 32
            color: "white"
            Column {
                id: rows
                x: 16
                y: 16
                width: 343
                TextInputField {
                    width: parent.width
                    model: FieldFixtures.text({ label: "Summary", required: true, defaultValue: "Printer on floor 3 jams" })
                }
                TextInputField {
                    width: parent.width
                    model: FieldFixtures.text({ fieldId: "customfield_10020", label: "Story points", number: true, float: true })
                }
                TextInputField {
                    width: parent.width
                    model: FieldFixtures.text({ fieldId: "customfield_10030", label: "Build number", number: true,
                                                defaultValue: 0, errors: ["Build number must be below 1000"] })
                }
                TextInputField {
                    width: parent.width
                    model: FieldFixtures.text({ fieldId: "environment", label: "Environment",
                                                defaultValue: "Line one\nLine two\nLine three" })
                }
                TextInputField {
                    width: parent.width
                    model: FieldFixtures.text({ fieldId: "customfield_10500", label: "Latitude", float: true,
                                                disableTextField: true, widgetTap: true, locationButtons: true,
                                                defaultValue: "52.52" })
                }
            }
        }
    }

    TestCase {
        name: "TextFields"
        when: windowShown

        function cleanup() { FieldFixtures.setRightToLeft(false) }

        function make(model) {
            const r = createTemporaryObject(row, suite, { model: model })
            verify(r)
            waitForRendering(r)
            return r
        }

        function typeInto(r, text) {
            const field = findChild(r, "createTextInputField")
            field.forceActiveFocus()
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
            return field
        }

        function test_typingWritesTheModelByKind_data() {
            return [
                { tag: "text", settings: { fieldId: "customfield_1" }, expected: '"12"' },
                { tag: "integer", settings: { fieldId: "customfield_2", number: true }, expected: "12" },
                { tag: "decimal", settings: { fieldId: "customfield_3", number: true, float: true }, expected: "12.0" },
            ]
        }
        function test_typingWritesTheModelByKind(data) {
            const model = FieldFixtures.text(data.settings)
            const r = make(model)
            compare(FieldFixtures.serverValue(model), "absent")
            verify(!findChild(r, "textInputClear").visible)
            typeInto(r, "12")
            compare(FieldFixtures.serverValue(model), data.expected)
            verify(findChild(r, "textInputClear").visible)
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(FieldFixtures.serverValue(model), data.settings.number ? "absent" : '""')
            verify(!findChild(r, "textInputClear").visible)
        }

        function test_clearControlLeavesNoValue() {
            const model = FieldFixtures.text({ fieldId: "customfield_4" })
            const r = make(model)
            const field = typeInto(r, "abc")
            mouseClick(findChild(r, "textInputClearTap"))
            compare(FieldFixtures.serverValue(model), "absent")
            compare(field.text, "")
            verify(!findChild(r, "textInputClear").visible)
        }

        function test_summaryStaysOneLineOtherRowsGrowToFive() {
            const lines = "1\n2\n3\n4\n5\n6\n7\n8"
            const summary = FieldFixtures.text({ fieldId: "summary" })
            const s = make(summary)
            const one = findChild(s, "createTextInputBox").height
            FieldFixtures.setControllerText(summary, "A summary far too long to fit on one line of this narrow row, and more")
            waitForRendering(s)
            compare(findChild(s, "createTextInputBox").height, one)

            const other = FieldFixtures.text({ fieldId: "environment" })
            const o = make(other)
            const input = findChild(o, "textInput")
            compare(findChild(o, "createTextInputBox").height, one, "starts at one line")
            FieldFixtures.setControllerText(other, "1\n2\n3")
            tryCompare(findChild(o, "createTextInputBox"), "height", one + 2 * input.lineHeight)
            FieldFixtures.setControllerText(other, lines)
            tryCompare(findChild(o, "createTextInputBox"), "height", one + 4 * input.lineHeight)
            verify(findChild(o, "createTextInputScroll").interactive, "the rest scrolls")
            compare(FieldFixtures.serverValue(other), "absent", "a change made by code is no edit")
        }

        function test_errorLine_data() {
            return [
                { tag: "left to right", rtl: false, align: Text.AlignLeft },
                { tag: "right to left", rtl: true, align: Text.AlignRight },
            ]
        }
        function test_errorLine(data) {
            FieldFixtures.setRightToLeft(data.rtl)
            const r = make(FieldFixtures.text({ errors: ["Summary is required", "second", "third"] }))
            const error = findChild(r, "textInputError")
            verify(error.visible)
            compare(error.text, "Summary is required")
            compare(error.horizontalAlignment, data.align)
            compare(error.color, Theme.color(ColorKey.RedColor))
            compare(error.font.pixelSize, 12)
            compare(findChild(r, "baseCreateWidget_summary").bottomSpacing, 0)
        }

        function test_errorListsWithoutAndWithAnEmptyText() {
            const none = make(FieldFixtures.text({ errors: [] }))
            verify(!findChild(none, "textInputError").visible)
            compare(findChild(none, "baseCreateWidget_summary").bottomSpacing, 16)
            const blank = make(FieldFixtures.text({ errors: [""] }))
            verify(findChild(blank, "textInputError").visible)
            compare(findChild(blank, "baseCreateWidget_summary").bottomSpacing, 0)
        }

        function test_disabledLocationFieldFollowsItsText() {
            const before = FieldFixtures.widgetTaps
            const model = FieldFixtures.text({ fieldId: "latitude", float: true, disableTextField: true,
                                               widgetTap: true, locationButtons: true })
            const r = make(model)
            const field = findChild(r, "createTextInputField")
            verify(!field.enabled)
            mouseClick(field)
            keyClick("5")
            compare(field.text, "", "no typing")
            compare(FieldFixtures.widgetTaps, before + 1, "a tap on the input opens the chooser")
            FieldFixtures.setControllerText(model, "31.95")
            compare(FieldFixtures.serverValue(model), '"31.95"')
            tryCompare(field, "text", "31.95")
        }

        // At the end of a location field: the clear cross while it holds a
        // coordinate (without side spacing), then the current-location and
        // the pick-on-map buttons, each running its own action and not the
        // row's tap; no icon of the other trailing kind.
        function test_locationFieldEndsInItsTwoButtons() {
            const model = FieldFixtures.text({ fieldId: "longitude", float: true, disableTextField: true,
                                               widgetTap: true, locationButtons: true, defaultValue: "13.405" })
            const r = make(model)
            const buttons = findChild(r, "locationButtons")
            verify(buttons.visible)
            verify(!findChild(r, "textInputTrailing").visible)
            const current = findChild(r, "locationCurrentButton")
            const map = findChild(r, "locationMapButton")
            verify(current.x < map.x, "the current-location button comes first")
            const clear = findChild(r, "textInputClear")
            verify(clear.visible)
            compare(clear.width, 14)
            const input = findChild(r, "textInput")
            compare(input.width + clear.width + buttons.width, findChild(r, "textInputCard").width)

            const taps = FieldFixtures.widgetTaps
            const before = FieldFixtures.locationTaps.length
            mouseClick(current)
            mouseClick(map)
            compare(FieldFixtures.locationTaps.slice(before), ["current", "map"])
            compare(FieldFixtures.widgetTaps, taps, "the buttons do not also run the row's tap")

            // Cleared: no cross, the buttons stay.
            mouseClick(findChild(r, "textInputClearTap"))
            compare(FieldFixtures.serverValue(model), "absent")
            verify(!clear.visible)
            verify(buttons.visible)
            compare(input.width + buttons.width, findChild(r, "textInputCard").width)

            // An ordinary text row has neither button.
            const plain = make(FieldFixtures.text({ fieldId: "customfield_7", defaultValue: "x" }))
            verify(!findChild(plain, "locationButtons").visible)
            compare(findChild(plain, "textInputClear").width, 54, "the cross keeps its side spacing")
        }

        function test_boxedInputCallbacksAreForTheUsersEditsOnly() {
            const b = createTemporaryObject(boxed, suite, { bodyText: "start" })
            waitForRendering(b)
            const changed = createTemporaryObject(signalSpy, suite, { target: b, signalName: "changed" })
            const emptied = createTemporaryObject(signalSpy, suite, { target: b, signalName: "emptyValue" })
            const field = findChild(b, "createTextInputField")
            compare(field.text, "start")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            compare(emptied.count, 1)
            compare(emptied.signalArguments[0][0], "")
            keyClick("x")
            compare(changed.count, 1)
            compare(changed.signalArguments[0][0], "x")
            verify(!findChild(b, "createTextInputBox").raised)
            compare(b.maxLines, 5)

            const password = createTemporaryObject(boxed, suite, { password: true, showElevation: true })
            const secret = findChild(password, "createTextInputField")
            compare(secret.echoMode, TextInput.Password)
            verify(findChild(password, "createTextInputBox").raised)
        }

        function test_renderRows() {
            const path = FieldFixtures.pngPath("text-number.png")
            if (!path.length)
                skip("set ORVANE_PNG_DIR to keep a picture of the rows")
            const s = createTemporaryObject(sheet, suite)
            waitForRendering(s)
            wait(50)
            grabImage(s).save(path)
        }
    }

    Component { id: signalSpy; SignalSpy {} }
}
