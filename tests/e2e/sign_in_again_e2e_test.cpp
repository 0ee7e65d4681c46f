// A stored sign-in the site no longer takes, on both demo sites: the home
// screen's first calls are refused (401), a notice says the site refused the
// sign-in and offers Sign in again; that opens the account's own sign-in form
// with the site and the user filled in, and the right secret signs the same
// account in again: one account in My Accounts, and the site's calls carry
// the new credential.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include "app/app_util/common_functions.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class SignInAgainE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        if (cloud())
            profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    bool cloud() const { return GetParam() == DemoShape::Cloud; }

    // The REST calls after `from`, each with its Authorization header.
    QList<QPair<QString, QString>> calls(qsizetype from) const
    {
        QList<QPair<QString, QString>> out;
        const auto requests = site.jira().requests();
        for (qsizetype i = from; i < requests.size(); ++i) {
            const auto &r = requests.at(i);
            if (r.path.startsWith(u"/rest/api/"_s) && r.path != u"/rest/api/2/serverInfo"_s)
                out.append({r.path, r.header(u"authorization"_s).value_or(QString())});
        }
        return out;
    }

    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(SignInAgainE2eTest, aRefusedStoredSignInOffersSignInAgainWhichSignsTheSameAccountIn)
{
    const DemoCredentials c = demoCredentials();
    NewAccountValues stale = site.signedInAccount();
    stale.authentication = cloud() ? CommonFunctions::buildBasicWithEncodedString(c.cloudEmail + u":revoked-token"_s)
                                   : u"Bearer revoked-token"_s;
    profile.seedAccount(QCoreApplication::applicationFilePath(), stale);

    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s, 20000);

    // The site refuses the stored credential: the notice says so and offers the way on.
    QQuickItem *action = d.waitFor(u"toastAction"_s, 20000);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(d.text(u"toastAction"_s), u"Sign in again"_s);
    EXPECT_EQ(d.text(u"toastMessage"_s), u"The site refused the sign-in (status 401). Choose Sign in again to go on."_s);
    d.saveScreenshot(u"sign_in_refused"_s);

    // The account's own form, with the site's user filled in.
    d.click(u"toastAction"_s);
    d.waitForScreen(u"generateTokenScreen"_s, 20000);
    EXPECT_EQ(d.text(u"generateToken.emailField"_s), cloud() ? c.cloudEmail : c.dataCenterUser);
    d.typeText(u"generateToken.tokenField"_s, cloud() ? c.cloudApiToken : c.dataCenterToken);
    const qsizetype before = site.jira().requests().size();
    d.click(u"generateToken.signInButton"_s);
    d.waitUntil([&] { return d.find(u"greetingScreen"_s) || d.find(u"homeScreen"_s); }, 30000);
    if (d.find(u"greetingScreen"_s))
        d.click(u"greeting.skipButton"_s);
    d.waitForScreen(u"homeScreen"_s, 20000);

    // The home screen's calls now carry the new credential, and the site answers them.
    ASSERT_TRUE(d.waitUntil([&] { return calls(before).size() >= 2; }, 20000));
    for (const auto &[path, authorization] : calls(before))
        EXPECT_EQ(authorization, site.authorization()) << path.toStdString();

    // One account: the same one, signed in again.
    d.waitUntil([&] { return d.find(u"railSettings"_s) || d.find(u"bottomBarSettings"_s); });
    d.click(d.find(u"railSettings"_s) ? u"railSettings"_s : u"bottomBarSettings"_s);
    d.waitFor(u"manageAccountButton"_s);
    d.click(u"manageAccountButton"_s);
    d.waitForScreen(u"manageAccountsScreen"_s);
    d.waitFor(u"manageAccounts.row.0"_s);
    EXPECT_EQ(d.text(u"manageAccounts.site.0"_s), site.url());
    EXPECT_EQ(d.find(u"manageAccounts.row.1"_s), nullptr) << "signing in again added a second account";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SignInAgainE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         [](const ::testing::TestParamInfo<DemoShape> &info) {
                             return info.param == DemoShape::Cloud ? std::string("Cloud") : std::string("DataCenter");
                         });
