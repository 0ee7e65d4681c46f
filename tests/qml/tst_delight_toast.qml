import QtQuick
import QtTest
import Orvane

Item {
    id: root
    width: 1000
    height: 700

    Component {
        id: fakeBar
        QtObject {
            property int animationDurationMs: 40
            property int displayDurationMs: 150
            property bool autoDismiss: true
            property int animationCurve: -1
            property url content: "qrc:/Orvane/app_util/delight_toast/NoticeToastContent.qml"
            property var contentProperties: ({ message: "Saved" })
            property real offset: 0
            property real viewScale: 1
            property bool laidOut: false
            property int removedCount: 0
            function remove() { removedCount++ }
            function triggerAction(action) {}
        }
    }
    Component {
        id: toastView
        RawDelightToast { windowWidth: root.width }
    }
    Component {
        id: area
        Item { }
    }
    Component {
        id: navigatorView
        AppNavigatorView { anchors.fill: parent }
    }

    TestCase {
        name: "DelightToast"
        when: windowShown

        function makeToast(options) {
            const bar = createTemporaryObject(fakeBar, root, options)
            const toast = createTemporaryObject(toastView, root, { bar: bar })
            verify(toast)
            return { bar: bar, toast: toast }
        }

        function test_dismissesItselfAfterTheDisplayTime() {
            const t = makeToast({})
            verify(t.bar.laidOut)
            compare(t.bar.removedCount, 0)
            compare(t.toast.x, 0)
            compare(t.toast.y + t.toast.height, root.height - 70, "its bottom 70 above the window's")
            // The rise (2 × 40) and the display time (150) pass, then the fade out (500).
            wait(300)
            compare(t.bar.removedCount, 0, "not before the fade out has ended")
            tryCompare(t.bar, "removedCount", 1, 2000)
        }

        function findNamed(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }
        function shownOpacity(item, top) {
            let o = 1
            for (let i = item; i && i !== top; i = i.parent)
                o *= i.opacity
            return o
        }

        // Wide, narrow and low windows, the newest toast and one pushed up by
        // others: from the moment it shows until it is gone, the card lies
        // inside the window with 8 pixels to spare on every side.
        function test_liesInsideTheWindowWithAMarginWhileItComesAndGoes_data() {
            return [
                { tag: "wide", width: 1000, height: 700, offset: 0 },
                { tag: "narrow", width: 360, height: 640, offset: 0 },
                { tag: "narrower than the card", width: 300, height: 500, offset: 0 },
                { tag: "low", width: 1000, height: 110, offset: 0 },
                { tag: "pushed up past the top", width: 600, height: 300, offset: 400 }
            ]
        }
        function test_liesInsideTheWindowWithAMarginWhileItComesAndGoes(data) {
            const window = createTemporaryObject(area, root, { width: data.width, height: data.height })
            const bar = createTemporaryObject(fakeBar, root, { offset: data.offset, animationDurationMs: 200,
                                                               displayDurationMs: 200 })
            const toast = createTemporaryObject(toastView, window, { bar: bar, windowWidth: data.width })
            verify(toast)
            const margin = 8
            let samples = 0
            while (bar.removedCount === 0 && samples < 400) {
                const surface = findNamed(toast, "toastSurface")
                if (surface && shownOpacity(surface, window) > 0.01) {
                    const r = surface.mapToItem(window, 0, 0, surface.width, surface.height)
                    const at = data.tag + " at " + Math.round(r.x) + "," + Math.round(r.y) + " "
                             + Math.round(r.width) + "x" + Math.round(r.height)
                    verify(r.x >= margin, at)
                    verify(r.y >= margin, at)
                    verify(r.x + r.width <= data.width - margin, at)
                    verify(r.y + r.height <= data.height - margin, at)
                    samples++
                }
                wait(5)
            }
            verify(samples > 10, "the toast was seen while it showed")
            compare(bar.removedCount, 1, "it went away by itself")
        }

        function test_staysWithoutAutoDismiss() {
            const t = makeToast({ autoDismiss: false })
            wait(900)
            compare(t.bar.removedCount, 0)
        }

        function test_aSwipeDismissesAndAShortOneDoesNot() {
            const t = makeToast({ autoDismiss: false })
            wait(200)
            const content = t.toast.contentItem
            verify(content)
            mouseDrag(t.toast, t.toast.width / 2, t.toast.height / 2, -60, 0, Qt.LeftButton, Qt.NoModifier, 20)
            wait(300)
            compare(t.bar.removedCount, 0, "a short swipe springs back")
            mouseDrag(t.toast, t.toast.width / 2, t.toast.height / 2, -t.toast.width * 0.7, 0, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(t.bar, "removedCount", 1, 2000)
        }

        function test_removeAllTakesEveryToastOff() {
            const view = createTemporaryObject(navigatorView, root)
            verify(AppNavigator.attached)
            CommonFunctions.showToast("first")
            CommonFunctions.showToast("second")
            tryVerify(() => DelightToastBars.rowCount() === 2, 2000)
            DelightToastBars.removeAll()
            compare(DelightToastBars.rowCount(), 0)
        }
    }
}
