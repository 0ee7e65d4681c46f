import QtQuick
import QtTest
import Orvane

// The four editable views of the Product Discovery edit sheet: each shows its
// starting value and reports every change.
Item {
    id: suite
    width: 600
    height: 400

    Component { id: ratingComponent; JPDRatingEditableFieldWidget { width: 300 } }
    Component { id: sliderComponent; JPDSliderEditableFieldWidget { width: 300 } }
    Component { id: textComponent; JPDTextFieldEditableFieldWidget { width: 300 } }
    Component { id: booleanComponent; JPDBooleanEditableFieldWidget { width: 300 } }

    SignalSpy { id: reports; signalName: "reported" }

    TestCase {
        name: "JpdEditableViews"
        when: windowShown

        function make(component, properties) {
            const view = createTemporaryObject(component, suite, properties)
            verify(view)
            reports.clear()
            reports.target = view
            return view
        }

        function test_ratingTapsSetOneToFive_data() {
            return [
                { tag: "dot 0 of a 3", start: 3, dot: 0, expected: 1, filledBefore: 3 },
                { tag: "dot 3 without a value", start: NaN, dot: 3, expected: 4, filledBefore: 0 },
                { tag: "dot 4 of a 2.5", start: 2.5, dot: 4, expected: 5, filledBefore: 3 },
            ]
        }
        function test_ratingTapsSetOneToFive(data) {
            const view = make(ratingComponent, { startValue: data.start,
                colours: ["#00FFFFFF", "#FF0000", "#00FF00", "#0000FF", "#FFFF00", "#FF00FF"] })
            let filled = 0
            for (let i = 0; i < 5; ++i)
                if (findChild(view, "jpdRatingEditableDot_" + i).filled)
                    ++filled
            compare(filled, data.filledBefore)
            if (data.start === 3)
                compare(view.fill.toString(), "#0000ff")
            mouseClick(findChild(view, "jpdRatingEditableDot_" + data.dot))
            compare(reports.count, 1)
            compare(reports.signalArguments[0][0], data.expected)
            compare(view.value, data.expected)
        }

        function test_sliderShowsTheWholePartAndReportsMoves() {
            const view = make(sliderComponent, { startValue: 42.7 })
            compare(findChild(view, "jpdSliderEditableText").text, "42")
            const control = findChild(view, "jpdSliderEditableControl")
            mouseClick(control, control.width * 0.9, control.height / 2)
            verify(reports.count >= 1)
            const last = reports.signalArguments[reports.count - 1][0]
            verify(last > 80 && last <= 100, "reported " + last)
            compare(Math.round(last), last, "a pointer's move lands on a whole step")
            compare(findChild(view, "jpdSliderEditableText").text, String(Math.trunc(last)))

            // By keys: one step, ten, and the ends, each reported.
            control.forceActiveFocus()
            const keys = [[Qt.Key_Home, 0], [Qt.Key_Right, 1], [Qt.Key_PageUp, 11], [Qt.Key_Up, 12],
                          [Qt.Key_PageDown, 2], [Qt.Key_PageDown, 0], [Qt.Key_End, 100], [Qt.Key_Left, 99]]
            for (const [key, expected] of keys) {
                keyClick(key)
                compare(reports.signalArguments[reports.count - 1][0], expected, "after key " + key)
                compare(findChild(view, "jpdSliderEditableText").text, String(expected))
            }

            const empty = make(sliderComponent, {})
            compare(findChild(empty, "jpdSliderEditableText").text, "0")
        }

        function test_textReportsEveryChangeAndTheEmptiedText() {
            const view = make(textComponent, { ideaKey: "IDEA-1", startText: "Ab" })
            const input = findChild(view, "jpdTextEditableInput")
            compare(input.text, "Ab")
            mouseClick(input)
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_C)
            compare(reports.signalArguments[reports.count - 1][0], "Abc")
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(reports.signalArguments[reports.count - 1][0], "")

            const none = make(textComponent, { ideaKey: "IDEA-2" })
            compare(findChild(none, "jpdTextEditableInput").text, "")
        }

        function test_booleanIsTickedForOneAndReportsTheChange() {
            const view = make(booleanComponent, { startValue: 1 })
            const box = findChild(view, "jpdBooleanEditableBox")
            verify(box.checked)
            mouseClick(box)
            compare(reports.count, 1)
            compare(reports.signalArguments[0][0], false)

            const half = make(booleanComponent, { startValue: 0.5 })
            verify(!findChild(half, "jpdBooleanEditableBox").checked)
        }

        function test_aFieldNotInTheViewShowsNothing() {
            for (const component of [ratingComponent, sliderComponent, textComponent, booleanComponent]) {
                const view = make(component, { shownInView: false })
                verify(!view.visible)
                compare(view.height, 0)
            }
        }
    }
}
