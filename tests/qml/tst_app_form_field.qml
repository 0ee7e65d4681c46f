import QtQuick
import QtQuick.Controls
import QtTest
import Orvane

// The sign-in form field: the eye shows and hides the text together with its
// icon; an icon without a second look only reports the press; the hint hides
// while the field has the focus, even when it is empty; the onboarding
// highlight of a field with a showcase key.
Item {
    id: suite
    width: 375
    height: 300

    Component {
        id: field
        AppFormField { width: 343; hintText: "Password" }
    }

    TestCase {
        name: "AppFormField"
        when: windowShown

        function test_eyeTogglesTheObscuringAndTheIconTogether() {
            const f = createTemporaryObject(field, suite, { obscureText: true, icon: "eyeSVGIcon", toggledIcon: "filtersSVG" })
            const input = findChild(f, "input")
            const button = findChild(f, "iconButton")
            compare(input.echoMode, TextInput.Password)
            compare(f.controller.iconClicked, false)
            mouseClick(button)
            compare(input.echoMode, TextInput.Normal)
            compare(f.controller.iconClicked, true)
            mouseClick(button)
            compare(input.echoMode, TextInput.Password)
            compare(f.controller.iconClicked, false)
        }

        function test_anIconWithoutASecondLookOnlyReportsThePress() {
            const f = createTemporaryObject(field, suite, { obscureText: true, icon: "eyeSVGIcon" })
            const spy = createTemporaryObject(pressSpy, suite, { target: f })
            mouseClick(findChild(f, "iconButton"))
            compare(spy.count, 1)
            compare(findChild(f, "input").echoMode, TextInput.Password)
            compare(f.controller.iconClicked, false)
        }

        function test_theHintHidesWhileFocused() {
            const f = createTemporaryObject(field, suite, {})
            const input = findChild(f, "input")
            compare(input.placeholderText, "Password")
            input.forceActiveFocus()
            compare(f.hintVisible, false)
            compare(input.placeholderText, "")
            compare(input.text, "")
            input.focus = false
            compare(f.hintVisible, true)
        }

        // A field with a showcase key takes its second look and draws its
        // highlight over the window; a press ends it and still reaches the
        // control under it. Without a key there is nothing to draw.
        function test_theShowcaseHighlightDrawsOnlyWithAKey_data() {
            return [
                { tag: "with a key", key: "tokenShowcase", drawn: true, border: 0 },
                { tag: "without a key", key: "", drawn: false, border: 1 },
            ]
        }
        function test_theShowcaseHighlightDrawsOnlyWithAKey(data) {
            const f = createTemporaryObject(field, suite, { showcaseKey: data.key, showcaseDescription: "Paste your token" })
            const button = createTemporaryObject(underButton, suite, { y: 200 })
            const finished = createTemporaryObject(finishSpy, suite, { target: f })
            compare(findChild(f, "frame").border.width, data.border)
            // Either look keeps its text, hint and icon readable on its box.
            const box = findChild(f, "frame").color
            verify(!Qt.colorEqual(findChild(f, "input").color, box))
            verify(!Qt.colorEqual(findChild(f, "input").placeholderTextColor, box))
            verify(!Qt.colorEqual(f.iconColor, box))
            compare(f.startShowcase(), data.drawn)
            compare(f.showcaseItem !== null, data.drawn)
            if (!data.drawn)
                return
            compare(findChild(f.showcaseItem, "showcaseDescription").text, "Paste your token")
            compare(String(findChild(f.showcaseItem, "showcaseTooltip").color), "#ffffff")
            compare(f.startShowcase(), false, "one highlight at a time")
            mouseClick(button)
            tryCompare(f, "showcaseItem", null)
            compare(finished.count, 1)
            compare(button.clicks, 1)
        }
    }

    Component {
        id: underButton
        Button {
            width: 100
            height: 40
            property int clicks: 0
            onClicked: clicks++
        }
    }
    Component {
        id: finishSpy
        SignalSpy { signalName: "showcaseFinished" }
    }

    Component {
        id: pressSpy
        SignalSpy { signalName: "iconPressed" }
    }
}
