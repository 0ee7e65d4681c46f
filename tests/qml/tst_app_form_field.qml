import QtQuick
import QtQuick.Controls
import QtTest
import Orvane

// The sign-in form field: the eye shows and hides the text together with its
// icon; an icon without a second look only reports the press; the hint hides
// while the field has the focus, even when it is empty.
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
    }

    Component {
        id: pressSpy
        SignalSpy { signalName: "iconPressed" }
    }
}
