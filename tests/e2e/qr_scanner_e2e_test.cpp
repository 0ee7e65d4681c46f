// The QR scanner page as a user reaches it on the Cloud demo site in a
// branded flavour: the quick actions' Assets row, then the schemas page's QR
// button. On a machine without a camera the page says so inside its scanning
// frame and shows no viewfinder and no camera buttons; where there is one,
// its picture fills the camera area, with a flash button where it has a light
// and a switch button where there is a second camera. The page reads no code,
// and closing it returns to the schemas page.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/item_search.h"

#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

// The texts shown anywhere below `root`.
void collectTexts(QQuickItem *root, QStringList &out)
{
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        const QVariant text = child->property("text");
        if (text.isValid() && !text.toString().isEmpty())
            out << text.toString();
        collectTexts(child, out);
    }
}

class QrScannerE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        // The desktop flavour offers no Assets; the branded flavours do.
        app.setFlavor(u"vlm"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    PictureOrigin pictures;
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(QrScannerE2eTest, fromTheSchemasPageTheScannerSaysWhatCameraItHasAndReadsNoCode)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
    app.start();
    app.view()->resize(QSize(1280, 800));
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    // Home shell → quick actions → Assets → the QR button.
    d.waitFor(u"issueListTitleTap"_s, 20000);
    d.click(u"issueListTitleTap"_s);
    d.waitFor(u"quickActionsPage_assets"_s, 10000);
    d.click(u"quickActionsPage_assets"_s);
    d.waitGone(u"quickActionsSheet"_s, 10000);
    d.waitFor(u"objectSchemaRow_0"_s, 20000);
    d.click(u"objectSchemasQr"_s);
    QQuickItem *page = d.waitForScreen(u"qrScannerScreen"_s, 10000);
    EXPECT_EQ(d.text(u"qrScannerTitle"_s), u"Qr Scanner"_s);

    QQuickItem *frame = d.waitFor(u"qrScanFrame"_s);
    EXPECT_EQ(frame->width(), 300) << "a window of at least 400 by 400 gets the 300 frame";
    EXPECT_EQ(frame->height(), 300);
    QQuickItem *area = d.waitFor(u"qrCameraArea"_s);
    if (!page->property("hasCamera").toBool()) {
        // No camera: no viewfinder, and the frame says so.
        EXPECT_FALSE(d.find(u"qrViewfinder"_s));
        QQuickItem *message = d.waitFor(u"qrCameraMessage"_s);
        EXPECT_EQ(d.text(u"qrCameraMessage"_s), u"No camera was found on this computer."_s);
        const QRectF inFrame = message->mapRectToItem(frame, QRectF(QPointF(), message->size()));
        EXPECT_TRUE(QRectF(QPointF(), frame->size()).contains(inFrame)) << "the line sits inside the frame";
        d.saveScreenshot(u"qr_scanner_without_camera"_s);
    } else {
        // A camera: its picture fills the camera area.
        QQuickItem *viewfinder = d.waitFor(u"qrViewfinder"_s, 10000);
        EXPECT_EQ(viewfinder->size(), area->size());
        d.waitForScreen(u"qrViewfinder"_s);
    }

    // The flash and camera buttons show only where the camera offers them;
    // without a camera the page's texts are its title and the camera line
    // (nothing says "loading").
    EXPECT_EQ(d.find(u"qrFlashButton"_s) != nullptr, page->property("hasFlash").toBool());
    EXPECT_EQ(d.find(u"qrCameraButton"_s) != nullptr, page->property("canSwitchCamera").toBool());
    QStringList texts;
    collectTexts(page, texts);
    if (!page->property("hasCamera").toBool()) {
        EXPECT_FALSE(page->property("hasFlash").toBool());
        EXPECT_FALSE(page->property("canSwitchCamera").toBool());
        EXPECT_EQ(texts, (QStringList{u"close"_s, u"Qr Scanner"_s, u"No camera was found on this computer."_s}));
    }
    EXPECT_FALSE(texts.contains(u"loading"_s));
    if (d.find(u"qrFlashButton"_s)) {
        const bool before = page->property("lightOn").toBool();
        d.click(u"qrFlashButton"_s);
        EXPECT_TRUE(d.waitUntil([&] { return page->property("lightOn").toBool() != before; }, 3000));
    }

    // Closing returns to the schemas page.
    d.click(u"qrScannerClose"_s);
    ASSERT_TRUE(d.waitGone(u"qrScannerScreen"_s, 10000));
    d.waitFor(u"objectSchemaRow_0"_s);
}
