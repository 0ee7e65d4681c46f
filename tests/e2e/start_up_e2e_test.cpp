// The application started as a person starts it, against the demo sites: a
// first run shows the site-URL screen and asks no site anything; a typed site
// address is probed without credentials and leads to the token step of its
// kind; an account stored by an earlier run starts at home, and the app's
// first requests carry that account's credential and reach only its site.

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class StartUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        // The update check asks the picture origin, which knows no updates,
        // rather than the public update host.
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    DemoSite &site(DemoShape shape) { return shape == DemoShape::Cloud ? cloud : dataCenter; }
    DemoSite &otherSite(DemoShape shape) { return shape == DemoShape::Cloud ? dataCenter : cloud; }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

// Whether the item, or a text inside it, shows `text`.
bool shows(QQuickItem *item, const QString &text)
{
    if (!item || !item->isVisible())
        return false;
    if (item->property("text").toString() == text)
        return true;
    for (QQuickItem *child : item->childItems()) {
        if (shows(child, text))
            return true;
    }
    return false;
}

class StartUpPerShapeTest : public StartUpTest, public ::testing::WithParamInterface<DemoShape>
{
};

} // namespace

TEST_F(StartUpTest, aFirstRunShowsTheSiteUrlScreenAndAsksNoSite)
{
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"validateUrlScreen"_s);
    EXPECT_EQ(app.appStateKind(), u"FirstTime"_s);
    EXPECT_EQ(d.find(u"splashScreen"_s), nullptr);
    EXPECT_EQ(d.find(u"homeScreen"_s), nullptr);
    EXPECT_TRUE(dataCenter.jira().requests().isEmpty());
    EXPECT_TRUE(cloud.jira().requests().isEmpty());
}

TEST_P(StartUpPerShapeTest, aTypedSiteAddressIsProbedWithoutCredentialsAndLeadsToItsTokenStep)
{
    DemoSite &target = site(GetParam());
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"validateUrlScreen"_s);

    // The user types the site's address and continues; the token screen opens.
    d.waitFor(u"validateUrl.urlField"_s);
    d.typeText(u"validateUrl.urlField"_s, target.url());
    d.saveScreenshot(u"typed"_s);
    d.click(u"validateUrl.continueButton"_s);

    // The screen the probe's answer led to, for this site, in the words of
    // its kind: a user name and a personal access token on Data Center, an
    // e-mail address and an API token on Cloud.
    QQuickItem *tokenScreen = d.waitForScreen(u"generateTokenScreen"_s);
    EXPECT_EQ(tokenScreen->property("url").toString(), target.url());
    const bool cloudSite = GetParam() == DemoShape::Cloud;
    EXPECT_EQ(tokenScreen->property("isPAT").toBool(), !cloudSite) << "Data Center 9.12.2 takes personal access tokens";
    if (cloudSite) {
        EXPECT_EQ(tokenScreen->property("customDomain").toString(), target.url()) << "the site's display URL";
    }
    const QString user = cloudSite ? u"E-mail address"_s : u"Username"_s;
    const QString token = cloudSite ? u"Token"_s : u"Personal access token"_s;
    EXPECT_TRUE(d.waitUntil([&] { return shows(d.find(u"generateToken.emailField"_s), user); }, 5000))
        << "the first field asks for the " << user.toStdString();
    EXPECT_TRUE(d.waitUntil([&] { return shows(d.find(u"generateToken.tokenField"_s), token); }, 5000))
        << "the second field asks for the " << token.toStdString();

    const auto requests = target.jira().requests();
    ASSERT_FALSE(requests.isEmpty());
    for (const auto &r : requests) {
        EXPECT_EQ(r.path, u"/rest/api/2/serverInfo"_s) << r.path.toStdString();
        EXPECT_FALSE(r.hasHeader(u"authorization"_s)) << "the probe carries no credential";
        EXPECT_FALSE(r.hasHeader(u"cookie"_s));
    }
    EXPECT_TRUE(otherSite(GetParam()).jira().requests().isEmpty());
}

TEST_P(StartUpPerShapeTest, aStoredAccountStartsAtHomeAndItsRequestsCarryItsCredential)
{
    DemoSite &own = site(GetParam());
    profile.seedAccount(QCoreApplication::applicationFilePath(), own.signedInAccount());

    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    EXPECT_EQ(app.appStateKind(), u"LoggedIn"_s);
    EXPECT_EQ(d.find(u"validateUrlScreen"_s), nullptr);

    // The current-user check the home screen runs at its start, through the
    // REST client the stored account set up: the site's time zone reaches the
    // app and is kept for the next start.
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : own.jira().requests()) {
            if (r.path == u"/rest/api/2/myself"_s)
                return true;
        }
        return false;
    })) << "no request for the current user";
    EXPECT_TRUE(d.waitUntil([&] {
        return AppBlocValues::jiraTimeZone().value_or(QString()) == own.signedInAccount().timeZone &&
               local_data::SharedPreferenceWrapper::getTimezone() == own.signedInAccount().timeZone;
    })) << "the app holds \"" << AppBlocValues::jiraTimeZone().value_or(u"nothing"_s).toStdString() << "\"";
    // The home page's own reads answered: its list shows what the site holds.
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"issueList"_s) || d.find(u"issueListEmpty"_s); }, 20000))
        << "the home list did not load";

    const QString expected = own.authorization();
    int authenticated = 0;
    for (const auto &r : own.jira().requests()) {
        SCOPED_TRACE(r.method.toStdString() + " " + r.path.toStdString());
        const auto header = r.header(u"authorization"_s);
        if (header) {
            ++authenticated;
            EXPECT_EQ(*header, expected);
        }
        if (r.path.startsWith(u"/rest/api/"_s)) {
            EXPECT_TRUE(header.has_value()) << "a REST call of the signed-in account without its credential";
        }
    }
    EXPECT_GE(authenticated, 1);
    EXPECT_TRUE(otherSite(GetParam()).jira().requests().isEmpty()) << "nothing reaches the other site";
}

INSTANTIATE_TEST_SUITE_P(Shapes, StartUpPerShapeTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);
