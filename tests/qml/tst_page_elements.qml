import QtQuick
import QtTest
import Orvane

Item {
    id: top
    width: 375
    height: 815

    readonly property string longText: "word ".repeat(400)

    Component { id: bodyText; AppBodyText {} }
    Component {
        id: scaffold
        AppScaffold {
            width: 375
            height: 600
            property alias input: input
            TextInput { id: input; objectName: "input"; width: 200; height: 30; text: "edit me" }
        }
    }
    Component { id: headLineSix; AppHeadLineSixText {} }
    Component { id: emptyState; EmptyState {} }
    Component { id: noResults; NoResults { width: 300; height: 400 } }
    Component { id: submitButton; SubmitButton {} }
    Component { id: iconButton; CustomIconButton { Rectangle { anchors.fill: parent; color: "red" } } }
    Component {
        id: swipeDemo
        SwipeDemoWidget {
            width: 300
            height: 60
            dismissBackground: Component { Rectangle { color: "red" } }
            Rectangle { width: 300; height: 60; color: "white" }
        }
    }

    TestCase {
        name: "PageElements"
        when: windowShown

        function test_bodyTextDefaults() {
            const t = createTemporaryObject(bodyText, top, { width: 200 })
            compare(t.label.font.pixelSize, 14)
            compare(t.label.font.weight, 400)
            compare(t.label.font.family, "Montserrat")
            compare(t.label.horizontalAlignment, Text.AlignHCenter)
            compare(t.shownText, "", "a missing text shows as the empty text")
            compare(t.label.text, "")

            t.text = top.longText
            compare(t.label.maximumLineCount, 10)
            compare(t.label.lineCount, 10)
            verify(t.label.truncated, "a long text ends in an ellipsis after ten lines")
            t.text = null
            compare(t.label.text, "")
        }

        function test_bodyTextBoxAndTapTarget() {
            const narrow = createTemporaryObject(bodyText, top, { text: "ab", minWidth: 120 })
            compare(narrow.implicitWidth, 120)
            const wide = createTemporaryObject(bodyText, top, { text: top.longText, maxWidth: 250, padding: 5 })
            compare(wide.implicitWidth, 250)
            compare(wide.label.x, 5)
            compare(wide.label.width, 240)
            verify(wide.implicitHeight <= ScreenUtil.sh(1))

            let pressed = 0
            const tappable = createTemporaryObject(bodyText, top, { text: "Tap", pressAction: () => { pressed++ } })
            verify(tappable.pressable)
            mouseClick(tappable)
            compare(pressed, 1)
            const plain = createTemporaryObject(bodyText, top, { text: "Tap" })
            verify(!plain.pressable)
            mouseClick(plain) // nothing to call, nothing thrown
        }

        function test_headLineSixNeverWrapsBetweenWords() {
            const h = createTemporaryObject(headLineSix, top, { width: 150, text: "Several short words in a heading" })
            verify(h.label.text.indexOf(" ") < 0)
            compare(h.label.text, "Several\u00a0short\u00a0words\u00a0in\u00a0a\u00a0heading")
            compare(h.label.lineCount, 1)
            verify(h.label.truncated, "a long heading ends in an ellipsis")
            compare(h.label.font.weight, 700)
            compare(h.label.font.pixelSize, 20)

            const fits = createTemporaryObject(headLineSix, top, { width: 375, text: "Two words" })
            verify(!fits.label.truncated)
            const none = createTemporaryObject(headLineSix, top, {})
            compare(none.label.text, "")
        }

        function test_emptyStatePicture_data() {
            const svg = "assets/icons/svg/filtersSVG.svg"
            return [
                { tag: "image and vector: the image", image: "assets/icons/svg/addSVG.svg", vector: svg, kind: "image", side: 150 },
                { tag: "vector only", image: "", vector: svg, kind: "vector", side: ScreenUtil.sh(1) / 4 },
                { tag: "neither", image: "", vector: "", kind: "vector", side: ScreenUtil.sh(1) / 4 },
            ]
        }

        function test_emptyStatePicture(data) {
            let acted = 0
            const e = createTemporaryObject(emptyState, top, {
                imagePath: data.image, vectorPath: data.vector,
                title: "Nothing here", message: "Add one", actionText: "Add", action: () => { acted++ } })
            compare(e.picture.kind, data.kind)
            compare(e.pictureItem.width, data.side)
            compare(e.pictureItem.height, data.side)
            if (data.tag === "neither")
                compare(e.picture.path, "no image")
            compare(e.width, ScreenUtil.sw(1))
            compare(e.height, ScreenUtil.sh(1))
            mouseClick(findChild(e, "actionText"))
            compare(acted, 1)
        }

        function test_noResultsWithoutMessageShowsOnlyThePicture() {
            const bare = createTemporaryObject(noResults, top)
            compare(bare.count, 1)
            const withMessage = createTemporaryObject(noResults, top, { message: "No results" })
            compare(withMessage.count, 2)
            tryVerify(() => findChild(withMessage, "messageEntry") !== null)
            compare(findChild(withMessage, "messageEntry").label.text, "No results")
            compare(findChild(withMessage, "pictureEntry").height >= 100, true)
        }

        function test_submitButtonWhileLoadingStillPresses() {
            let pressed = 0
            const b = createTemporaryObject(submitButton, top, { text: "Save", loading: true, pressAction: () => { pressed++ } })
            const indicator = findChild(b, "loadingIndicator")
            verify(indicator.visible)
            compare(indicator.width, 22)
            verify(!findChild(b, "label").visible)
            verify(b.button.enabled)
            mouseClick(b.button)
            compare(pressed, 1)

            b.loading = false
            verify(!indicator.visible)
            verify(findChild(b, "label").visible)
            compare(findChild(b, "label").label.text, "Save")

            const disabled = createTemporaryObject(submitButton, top, { text: "Save" })
            verify(!disabled.button.enabled, "no press callback disables the button")
        }

        function test_iconButtonHoverColourAfterFirstHover() {
            let downs = 0
            const b = createTemporaryObject(iconButton, top, { x: 100, y: 100, hoverColor: "blue" })
            b.tapDown.connect(() => downs++)
            compare(b.width, 48)
            compare(b.shownHoverColor, Qt.color("transparent"))
            mouseMove(b, 20, 20)
            verify(b.hovered)
            compare(b.shownHoverColor, Qt.color("blue"))
            mouseMove(top, 1, 1)
            verify(b.hovered, "the flag stays once set")
            mousePress(b, 24, 24)
            compare(downs, 1, "the callback runs when the press starts")
            mouseRelease(b, 24, 24)
        }

        function test_scaffoldPadsTheBodyToThePageAndEndsEditingOnTap() {
            const page = createTemporaryObject(scaffold, top)
            compare(page.input.mapToItem(page, 0, 0).x, 18)
            compare(page.input.parent.width, 375 - 36)
            // In a dialog narrower than the window the body keeps to the page.
            const inDialog = createTemporaryObject(scaffold, top, { width: 280 })
            compare(inDialog.input.parent.width, 280 - 36)
            page.input.forceActiveFocus()
            verify(page.input.activeFocus)
            mouseClick(page, 300, 400)
            verify(!page.input.activeFocus, "a tap on the body takes the focus away")
            verify(!page.flickable.interactive, "no refresh callback: no pull")
        }

        function test_scaffoldPullWaitsForTheRefresh() {
            let calls = 0
            let finish = null
            const page = createTemporaryObject(scaffold, top, {
                refreshAction: () => { calls++; return new Promise(resolve => { finish = resolve }) } })
            verify(page.flickable.interactive)
            mousePress(page, 200, 100)
            for (let y = 110; y <= 400; y += 10)
                mouseMove(page, 200, y, 10, Qt.LeftButton)
            mouseRelease(page, 200, 400)
            compare(calls, 1)
            verify(page.refreshing)
            finish()
            tryVerify(() => !page.refreshing)
        }

        function test_swipeHintRunsOncePerInstallation() {
            const key = "tst_swipe_hint_" + Date.now()
            const first = createTemporaryObject(swipeDemo, top, { preferenceKey: key })
            tryVerify(() => first.hintRunning, 1000)
            tryVerify(() => first.offset < -0.2, 1000, "the picture slides towards the start")
            tryVerify(() => !first.hintRunning, 3000)
            compare(first.offset, 0)
            verify(!first.hintDue)
            first.destroy()

            const second = createTemporaryObject(swipeDemo, top, { preferenceKey: key })
            let ran = false
            second.hintRunningChanged.connect(() => { if (second.hintRunning) ran = true })
            wait(200)
            verify(!ran, "the hint ran before and does not run again")
            verify(!second.hintDue)
        }
    }
}
