// The QR share page in the running app after a signed-in start: opened with
// an issue's browse link of the current account, as the issue's QR action
// opens it, it shows the code and shares it as a PNG file.

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/screens/shake_screen/shake_screen_controller.h"
#include "app/update_manager/update_manager.h"
#include "plugins/share_service.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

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
    const QString link = AppBlocValues::currentUser()->baseUrl.value_or(QString()) + u"/browse/DEMO-1"_s;
    NavigatorRoute *route = AppNavigator::instance()->pushRoute(
        QUrl(u"qrc:/Orvane/screens/shake_screen/view/ShakeScreen.qml"_s),
        {{u"link"_s, link}, {u"title"_s, u"DEMO-1"_s}});
    ASSERT_NE(route, nullptr);
    d.waitForScreen(u"shakeScreen"_s);
    EXPECT_EQ(d.text(u"shakeScreenTitle"_s), u"QR Code"_s);
    EXPECT_EQ(d.text(u"qrCaption"_s), u"Scan QR Code to view <b>DEMO-1</b>"_s);

    d.click(u"shareQrCodeButton"_s);
    ASSERT_EQ(share.files.size(), 1);
    QImage png(share.files.front());
    EXPECT_EQ(png.size(), QSize(360, 360));
    EXPECT_TRUE(QFileInfo(share.files.front()).fileName().startsWith(u"screenshot"_s));

    d.click(u"shakeScreenBack"_s);
    EXPECT_TRUE(d.waitGone(u"shakeScreen"_s, 5000));
    shake::ShakeScreenController::setShareServiceForTests(nullptr);
}
