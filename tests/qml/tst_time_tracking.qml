import QtQuick
import QtTest
import Orvane
import OrvaneTest

Rectangle {
    id: suite
    width: 375
    height: 400
    color: "white"

    Component {
        id: field
        TimeTrackingField { x: 16; y: 16; width: 343 }
    }

    TestCase {
        name: "TimeTracking"
        when: windowShown

        function cleanup() { FieldFixtures.setCloud(false) }

        function make(cloud, defaults) {
            FieldFixtures.setCloud(cloud)
            const model = FieldFixtures.timeTracking(defaults ? { defaultValue: defaults } : {})
            const f = createTemporaryObject(field, suite, { model: model })
            verify(f)
            waitForRendering(f)
            return f
        }

        function test_dataCenterRowsPrefillAndTyping() {
            const f = make(false, { originalEstimate: "2d", remainingEstimate: "1d 4h" })
            const sent = function() { return JSON.parse(FieldFixtures.serverValue(f.model)) }
            compare(sent(), { originalEstimate: "2d", remainingEstimate: "1d 4h" })
            const original = findChild(findChild(f, "originalEstimateInput"), "createTextInputField")
            const remaining = findChild(findChild(f, "remainingEstimateInput"), "createTextInputField")
            compare(original.text, "2d")
            compare(remaining.text, "1d 4h")
            verify(findChild(f, "remainingEstimateClear").visible)
            compare(findChild(f, "fieldLabel").text, "Original Estimate")

            remaining.forceActiveFocus()
            remaining.cursorPosition = remaining.length
            keyClick("m")
            compare(sent(), { originalEstimate: "2d", remainingEstimate: "1d 4hm" })
            mouseClick(findChild(findChild(f, "originalEstimateClear"), "clearWidget"))
            compare(original.text, "")
            compare(sent(), { originalEstimate: "", remainingEstimate: "1d 4hm" })
        }

        function test_cloudHasOnlyTheOriginalEstimate() {
            const f = make(true, { originalEstimate: "2d", remainingEstimate: "1d 4h" })
            compare(JSON.parse(FieldFixtures.serverValue(f.model)), { originalEstimate: "2d" })
            verify(!findChild(f, "remainingEstimateInput").visible)
            const original = findChild(findChild(f, "originalEstimateInput"), "createTextInputField")
            original.forceActiveFocus()
            original.selectAll()
            keyClick(Qt.Key_Backspace)
            compare(JSON.parse(FieldFixtures.serverValue(f.model)), { originalEstimate: "" }, "emptying keeps the key")
        }

        function test_render() {
            const path = FieldFixtures.pngPath("time-tracking.png")
            if (!path.length)
                skip("set ORVANE_PNG_DIR to keep a picture of the rows")
            make(false, { originalEstimate: "2d" })
            wait(50)
            grabImage(suite).save(path)
        }
    }
}
