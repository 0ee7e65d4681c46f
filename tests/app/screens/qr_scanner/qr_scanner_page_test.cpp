// The QR scanner page: the scanning frame's size by window, the camera's
// viewfinder where the machine has a camera and a line saying there is none
// (and no camera buttons) where it has not, the flash and camera-switch
// buttons only where the camera offers them, and a close that
// returns nothing.

#include "tests/app/app_util/navigation/navigator_harness.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QUrl kQrScannerPagePage(u"qrc:/Orvane/screens/qr_scanner/view/QRScanner.qml"_s);

} // namespace

TEST(QrScannerPage, theFrameFollowsTheWindowAndTheCameraAreaSaysWhatItHas)
{
    struct Case {
        QSize window;
        qreal side;
    } cases[] = {{{390, 800}, 273}, {{1024, 768}, 300}, {{399, 900}, 399 * 0.7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window.width());
        NavigatorHarness h(c.window);
        ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
        Pending<QVariant> result(h.navigator()->push(kQrScannerPagePage));
        ASSERT_TRUE(h.waitForItem(u"qrScanFrame"_s));
        h.waitIdle();
        QQuickItem *frame = h.item(u"qrScanFrame"_s);
        EXPECT_DOUBLE_EQ(frame->width(), c.side);
        EXPECT_DOUBLE_EQ(frame->height(), c.side);

        QQuickItem *page = h.item(u"qrScannerScreen"_s);
        ASSERT_NE(page, nullptr);
        if (page->property("hasCamera").toBool()) {
            // A camera: its picture fills the camera area under the frame.
            QQuickItem *viewfinder = h.item(u"qrViewfinder"_s);
            ASSERT_NE(viewfinder, nullptr);
            EXPECT_EQ(viewfinder->size(), h.item(u"qrCameraArea"_s)->size());
        } else {
            // None: no viewfinder, and the frame says so.
            EXPECT_EQ(h.item(u"qrViewfinder"_s), nullptr);
            QQuickItem *message = h.item(u"qrCameraMessage"_s);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->property("text").toString(), u"No camera was found on this computer."_s);
            const QRectF inFrame = message->mapRectToItem(frame, QRectF(QPointF(), message->size()));
            EXPECT_TRUE(QRectF(QPointF(), frame->size()).contains(inFrame)) << "the line sits inside the frame";
        }
        if (c.window == QSize(1024, 768))
            h.save(u"qr_scanner_page"_s);

        // The flash and camera-switch buttons show only where the camera
        // offers a light or a second camera; nothing claims a camera is loading.
        const bool flash = page->property("hasFlash").toBool();
        const bool switchable = page->property("canSwitchCamera").toBool();
        if (!page->property("hasCamera").toBool()) {
            EXPECT_FALSE(flash || switchable);
        }
        EXPECT_EQ(h.item(u"qrCameraButtons"_s) != nullptr, flash || switchable);
        EXPECT_EQ(h.item(u"qrCameraButton"_s) != nullptr, switchable);
        EXPECT_EQ(h.item(u"qrFlashButton"_s) != nullptr, flash);
        EXPECT_EQ(h.item(u"qrCameraText"_s), nullptr) << "nothing says the camera is loading";

        h.click(h.item(u"qrScannerClose"_s));
        ASSERT_TRUE(waitUntil([&] { return result.done(); }));
        EXPECT_FALSE(result.value().isValid()) << "closing returns nothing";
    }
}
