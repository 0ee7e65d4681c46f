// The QR share page in the running app after a signed-in start: opened from
// the "QR Code" entry of an issue card's menu on a board (the home list's
// title, Boards, the board), with the issue's browse link of the current
// account, it shows the code and shares it as a PNG file.

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/screens/shake_screen/shake_screen_controller.h"
#include "app/update_manager/update_manager.h"
#include "plugins/share_service.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/item_search.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class RecordingShare final : public plugins::ShareService
{
public:
    QStringList files;
    bool shareFiles(const QStringList &paths, const QString &) override
    {
        files << paths;
        return true;
    }
};

} // namespace

TEST(ShakeScreenE2e, anIssueLinkIsShownAsQrCodeAndSharedAsPng)
{
    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    profile.apply();
    updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    RecordingShare share;
    shake::ShakeScreenController::setShareServiceForTests(&share);
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    AppHarness app;
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);

    ASSERT_TRUE(AppBlocValues::currentUser());
    ASSERT_EQ(AppBlocValues::currentUser()->baseUrl, site.url());
    const QString link = AppBlocValues::currentUser()->baseUrl.value_or(QString()) + u"/browse/DEMO-2"_s;

    // The board, from the home list's title: Boards, then the board; DEMO-2 leads its first column.
    d.click(u"issueListTitleTap"_s);
    d.waitFor(u"quickActionsPage_boards"_s, 10000);
    d.click(u"quickActionsPage_boards"_s);
    d.waitFor(u"boardRow_1"_s, 20000);
    d.click(u"boardRow_1"_s);
    d.waitFor(u"boardCard_DEMO-2"_s, 20000);
    // The board settles: its card keeps its place before its menu is opened.
    d.centreOf(u"boardCard_DEMO-2"_s);
    QQuickItem *card = d.waitFor(u"boardCard_DEMO-2"_s);
    QQuickItem *more = test::descendant(card, u"cardMoreButton"_s);
    ASSERT_NE(more, nullptr);
    const QPoint at = more->mapToScene(QPointF(more->width() / 2, more->height() / 2)).toPoint();
    QTest::mouseMove(more->window(), at);
    QTest::mouseClick(more->window(), Qt::LeftButton, {}, at);
    d.waitFor(u"actionMenuEntry0"_s);
    QString qr, qrTitle;
    d.waitUntil([&] {
        for (int i = 0; i < 40 && qr.isEmpty(); ++i)
            if (d.find(u"actionMenuTitle%1"_s.arg(i))
                && d.text(u"actionMenuTitle%1"_s.arg(i)).simplified() == u"Share Qr Code For DEMO-2"_s) {
                qr = u"actionMenuEntry%1"_s.arg(i);
                qrTitle = d.text(u"actionMenuTitle%1"_s.arg(i));
            }
        return !qr.isEmpty();
    }, 5000);
    ASSERT_FALSE(qr.isEmpty()) << "the card menu offers the QR code";
    EXPECT_EQ(qrTitle, u"Share Qr Code For DEMO-2"_s) << "one blank before the key";
    d.scrollIntoView(qr);
    d.saveScreenshot(u"card_menu"_s);
    d.click(qr);
    d.waitForScreen(u"shakeScreen"_s);
    EXPECT_EQ(d.property(u"shakeScreen"_s, "link").toString(), link);
    EXPECT_EQ(d.text(u"shakeScreenTitle"_s), u"QR Code"_s);
    EXPECT_EQ(d.text(u"qrCaption"_s), u"Scan QR Code to view <b>DEMO-2</b>"_s);

    d.click(u"shareQrCodeButton"_s);
    ASSERT_EQ(share.files.size(), 1);
    QImage png(share.files.front());
    EXPECT_EQ(png.size(), QSize(360, 360));
    EXPECT_TRUE(QFileInfo(share.files.front()).fileName().startsWith(u"screenshot"_s));

    d.click(u"shakeScreenBack"_s);
    EXPECT_TRUE(d.waitGone(u"shakeScreen"_s, 5000));
    shake::ShakeScreenController::setShareServiceForTests(nullptr);
}
