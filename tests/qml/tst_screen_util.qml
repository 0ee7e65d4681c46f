import QtQuick
import QtTest
import Orvane

Item {
    id: top
    width: 400
    height: 400

    ScreenUtilInit {
        id: scaler
        width: 750
        height: 1630
        // The built view fills the scaler; the box inside it is sized in design units.
        builder: Component {
            Item {
                property alias box: box
                Rectangle {
                    id: box
                    width: ScreenUtil.w(16)
                    height: ScreenUtil.h(16)
                    radius: ScreenUtil.r(16)
                    property real fontSize: ScreenUtil.sp(16)
                    property real half: ScreenUtil.sw(0.5)
                    property real full: ScreenUtil.sh(1)
                }
            }
        }
    }

    TestCase {
        name: "ScreenUtilInit"
        when: windowShown

        function test_scaleFollowsTheRootSize() {
            tryVerify(() => scaler.item !== null)
            const box = scaler.item.box
            compare(box.width, 32)
            compare(box.height, 32)
            compare(box.radius, 32)
            compare(box.fontSize, 32)
            compare(box.half, 375)
            compare(box.full, 1630)

            scaler.width = 1280
            scaler.height = 720
            fuzzyCompare(box.width, 16 * 1280 / 375, 1e-9)
            fuzzyCompare(box.height, 16 * 720 / 815, 1e-9)
            fuzzyCompare(box.radius, 16 * 720 / 815, 1e-9)
            fuzzyCompare(ScreenUtil.scaleWidth, 3.413, 1e-3)
            fuzzyCompare(ScreenUtil.scaleHeight, 0.883, 1e-3)
            compare(box.half, 640)
            compare(box.full, 720)

            // A pass with no width shows nothing and keeps the measurement.
            scaler.width = 0
            verify(!scaler.children[0].visible)
            compare(ScreenUtil.screenWidth, 1280)
            fuzzyCompare(box.height, 16 * 720 / 815, 1e-9)

            scaler.width = 375
            scaler.height = 815
            verify(scaler.children[0].visible)
            compare(box.width, 16)
            compare(ScreenUtil.statusBarHeight, 0)
        }
    }
}
