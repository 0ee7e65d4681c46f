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
            // slide-in (2 × 40) and the display time (150) pass, then the slide out (500).
            wait(300)
            compare(t.bar.removedCount, 0, "not before the slide out has ended")
            tryCompare(t.bar, "removedCount", 1, 2000)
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
