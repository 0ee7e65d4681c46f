import QtQuick
import QtTest
import Orvane
import OrvaneTest

Item {
    id: suite
    width: 375
    height: 815

    property int taps: 0

    Component {
        id: row
        BaseCreateWidget {
            width: 343
            tapCallback: function() { suite.taps += 1 }
        }
    }
    Component {
        id: rowSheet
        Rectangle {
            width: 375
            height: rows.implicitHeight + 32
            color: "white"
            Column {
                id: rows
                x: 16
                y: 16
                width: 343
                BaseCreateWidget {
                    width: parent.width
                    model: FieldFixtures.select({ label: "Priority", required: true, description: "How urgent",
                                                  text: "Highest", imageUrl: FieldFixtures.siteUrl("/p/sheet-high.png") })
                }
                BaseCreateWidget {
                    width: parent.width
                    model: FieldFixtures.select({ label: "Component", fieldId: "components" })
                }
                BaseCreateWidget {
                    width: parent.width
                    model: FieldFixtures.multi({ label: "Labels", text: "ux", imageUrl: FieldFixtures.cdnUrl("/a/sheet-ux.png") })
                }
                BaseCreateWidget {
                    width: parent.width
                    model: FieldFixtures.select({ label: "Region", cascade: true, removable: true })
                }
            }
        }
    }
    Component { id: ownBody; Rectangle { objectName: "ownBody"; height: 48; color: "white" } }

    TestCase {
        name: "FieldRows"
        when: windowShown

        function init() { suite.taps = 0 }

        function make(model, extra) {
            const props = Object.assign({ model: model }, extra || {})
            const r = createTemporaryObject(row, suite, props)
            verify(r)
            waitForRendering(r)
            return r
        }

        function test_labelLine() {
            const r = make(FieldFixtures.select({ label: "Fix\rversion", required: true, description: "Where it ships" }))
            const label = findChild(r, "fieldLabel")
            compare(label.text, "Fix version", "carriage returns show as blanks")
            verify(findChild(r, "fieldRequiredMark").visible)
            verify(findChild(r, "fieldDescriptionIcon").visible)
            verify(!findChild(r, "fieldRemoveButton").visible)

            const longLabel = "Very long label ".repeat(30)
            const plain = make(FieldFixtures.select({ label: longLabel }))
            const plainLabel = findChild(plain, "fieldLabel")
            verify(plainLabel.truncated, "a long label ends in an ellipsis")
            fuzzyCompare(plainLabel.width, ScreenUtil.sw(0.9), 1)
            verify(!findChild(plain, "fieldRequiredMark").visible)

            const cascade = make(FieldFixtures.select({ label: longLabel, cascade: true, description: "d" }))
            fuzzyCompare(findChild(cascade, "fieldLabel").width, ScreenUtil.sw(0.5) - 16, 1)

            const given = make(FieldFixtures.select({ label: "Model label" }), { labelText: "Given label" })
            compare(findChild(given, "fieldLabel").text, "Given label")
        }

        function test_removeButtonCallsTheModelsCallback() {
            const before = FieldFixtures.removeCalls
            const r = make(FieldFixtures.select({ removable: true }))
            const remove = findChild(r, "fieldRemoveButton")
            verify(remove.visible)
            mouseClick(remove)
            compare(FieldFixtures.removeCalls, before + 1)
            compare(suite.taps, 0, "removing is no tap on the row")
        }

        function test_tapsReachTheCallbackOnce() {
            const r = make(FieldFixtures.select({}))
            mouseClick(findChild(r, "fieldCard"), 40, 20)
            compare(suite.taps, 1)
            mouseClick(findChild(r, "fieldRowTrailing"))
            compare(suite.taps, 2, "the trailing icon acts as the row, once")

            const text = make(FieldFixtures.text({}))
            mouseClick(findChild(text, "fieldCard"), 40, 20)
            compare(suite.taps, 3)
        }

        function test_disabledRowIgnoresTaps() {
            const model = FieldFixtures.select({ disabled: true })
            const r = make(model)
            mouseClick(findChild(r, "fieldCard"), 40, 20)
            mouseClick(findChild(r, "fieldRowTrailing"))
            compare(suite.taps, 0)
            compare(FieldFixtures.disabledFlag(model), "true", "showing the row keeps a set flag")
        }

        function test_firstShowingEnablesAModelWithoutFlag() {
            const model = FieldFixtures.select({})
            compare(FieldFixtures.disabledFlag(model), "absent")
            make(model)
            compare(FieldFixtures.disabledFlag(model), "false")
        }

        function test_ownBodyNeverCallsTheTapCallback() {
            const r = make(FieldFixtures.select({}), { body: ownBody })
            verify(!findChild(r, "fieldCard").visible)
            const body = findChild(r, "ownBody")
            verify(body)
            mouseClick(body)
            compare(suite.taps, 0)
        }

        function test_viewsOfTheModel() {
            const placeholder = make(FieldFixtures.select({}))
            verify(!findChild(placeholder, "fieldRowLeading").visible, "no picture, no gap")
            const hint = findChild(placeholder, "fieldRowText")
            compare(hint.shownText, "Select a Value")
            compare(hint.color, Theme.color(ColorKey.Hint))
            verify(findChild(placeholder, "fieldRowTrailing").visible)

            const chosen = make(FieldFixtures.select({ text: "Highest", imageUrl: FieldFixtures.siteUrl("/p/high.png") }))
            const text = findChild(chosen, "fieldRowText")
            compare(text.shownText, "Highest")
            compare(text.color, Theme.color(ColorKey.GrayText))
            const leading = findChild(chosen, "fieldRowLeading")
            verify(leading.visible)
            compare(leading.width, 22 + 8)
            const picture = findChild(chosen, "fieldRowPicture")
            verify(String(picture.source).startsWith("image://site/circle/"), "pictures load through the site provider")
            tryVerify(function() { return picture.ready })
            verify(!findChild(chosen, "fieldRowPlaceholder").active)

            // A picture on another host loads without the account's credential.
            const multi = make(FieldFixtures.multi({ text: "Bug", imageUrl: FieldFixtures.cdnUrl("/a/bug.png") }))
            compare(findChild(multi, "fieldRowLeading").width, 30 + 8)
            compare(findChild(multi, "fieldRowText").color, Theme.color(ColorKey.Hint))
            tryVerify(function() { return findChild(multi, "fieldRowPicture").ready })
            verify(FieldFixtures.requests.indexOf("site /p/high.png credential") >= 0, FieldFixtures.requests.join("; "))
            verify(FieldFixtures.requests.indexOf("cdn /a/bug.png anonymous") >= 0, FieldFixtures.requests.join("; "))
        }

        function test_svgPictureIsFetchedAgainAsSvg() {
            const r = make(FieldFixtures.select({ fieldId: "issueType", text: "Task", imageUrl: FieldFixtures.siteUrl("/i/task.svg") }))
            const picture = findChild(r, "fieldRowPicture")
            tryVerify(function() { return picture.ready })
            verify(String(picture.source).startsWith("image://site/circle+svg/"))
        }

        function test_renderRows() {
            const path = FieldFixtures.pngPath("field-rows.png")
            if (!path.length)
                skip("set ORVANE_PNG_DIR to keep a picture of the rows")
            const sheet = createTemporaryObject(rowSheet, suite)
            waitForRendering(sheet)
            tryVerify(function() { return FieldFixtures.requests.indexOf("cdn /a/sheet-ux.png anonymous") >= 0 })
            tryVerify(function() { return findChild(sheet, "fieldRowPicture").ready })
            wait(50)
            grabImage(sheet).save(path)
        }
    }
}
