// The first check of a typed site address when the site answers what a proxy
// or a misconfigured server sends (the demo switches a person sets in
// scripts/demo): busy (429, with the moment Retry-After
// names), a gateway that gave up (504), a server information without a
// version, and a redirect to another origin. Each says what happened in
// words, on the site-URL screen, and the address typed stays; nothing goes on
// to another origin without the person's say.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include "app/app_util/app_clock.h"
#include "app/update_manager/update_manager.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace site_probe {

struct ProbeAnswer {
    const char *name;
    DemoShape shape;
    QString answer; // the demo switch the site's server information answers with
    QString title;
    QString message; // "{site}" the typed address, "{until}" the Retry-After moment in local time
};

void PrintTo(const ProbeAnswer &c, std::ostream *os) { *os << c.name; }

class SiteProbeTest : public ::testing::TestWithParam<ProbeAnswer>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    E2eDriver &startOnTheSiteUrlScreen()
    {
        app.start();
        app.view()->resize(1280, 800);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"validateUrlScreen"_s);
        d.typeText(u"validateUrl.urlField"_s, site.url());
        return d;
    }

    PictureOrigin pictures;
    DemoSite site{GetParam().shape, pictures};
    AppProfile profile;
    AppHarness app;
};

TEST_P(SiteProbeTest, theSitesAnswerIsToldInWordsAndContinueGoesOnOnceItAnswersAsJira)
{
    const ProbeAnswer &c = GetParam();
    E2eDriver &d = startOnTheSiteUrlScreen();
    const QList<fake::Route> answer = DemoSite::failuresFrom(u"GET /rest/api/2/serverInfo="_s + c.answer);
    ASSERT_EQ(answer.size(), 1);
    QString message = c.message;
    message.replace(u"{site}"_s, site.url());
    if (message.contains(u"{until}"_s)) {
        // The moment the switch's Retry-After names, as the screen tells it.
        QDateTime until = QLocale::c().toDateTime(answer.first().headers.value(u"Retry-After"_s),
                                                  u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s);
        until.setTimeZone(QTimeZone::utc());
        ASSERT_TRUE(until.isValid()) << answer.first().headers.value(u"Retry-After"_s).toStdString();
        EXPECT_NEAR(AppClock::nowUtc().secsTo(until), 3600, 5) << "busy without seconds asks for an hour";
        message.replace(u"{until}"_s, until.toLocalTime().toString(u"HH:mm:ss"_s));
    }
    site.addFailures(answer);
    d.click(u"validateUrl.continueButton"_s);
    d.waitFor(u"alertDialog"_s, 20000);
    d.waitUntilStill();
    d.saveScreenshot(u"site_answered"_s);
    EXPECT_EQ(d.text(u"dialogTitle"_s), c.title);
    EXPECT_EQ(d.text(u"dialogMessage"_s), message);
    d.click(u"dialogSubmit"_s);
    ASSERT_TRUE(d.waitGone(u"alertDialog"_s, 10000));
    EXPECT_EQ(d.text(u"validateUrl.urlField"_s), site.url()) << "the typed address stays";

    site.clearFailures();
    d.click(u"validateUrl.continueButton"_s);
    d.waitForScreen(u"generateTokenScreen"_s, 20000);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SiteProbeTest,
    ::testing::Values(
        ProbeAnswer{"busy_with_retry_after", DemoShape::DataCenter, u"busy"_s, u"The site could not be checked"_s,
                    u"{site} answered with a failure, so it could not be checked: The site is busy (status 429). Try again after {until}."_s},
        ProbeAnswer{"gateway_timeout", DemoShape::Cloud, u"gatewayTimeout"_s, u"The site could not be checked"_s,
                    u"{site} answered with a failure, so it could not be checked: A gateway between you and the site gave up waiting for it (status 504, gateway timeout). Try again."_s},
        ProbeAnswer{"server_information_without_a_version", DemoShape::DataCenter, u"noVersion"_s,
                    u"Invalid URL"_s,
                    u"{site} answered (status 200), but it is not a Jira site. Check that the address is the one you see in your browser when you open Jira."_s}),
    [](const ::testing::TestParamInfo<ProbeAnswer> &info) { return std::string(info.param.name); });

// The first check answered by a redirect to another origin (another Jira):
// the screen asks whether to sign in there, and No keeps the typed address
// with nothing sent to the other site but the check the redirect led to.
class SiteProbeRedirectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(u"example.invalid"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    DemoSite elsewhere{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
};

TEST_F(SiteProbeRedirectTest, aRedirectToAnotherOriginAsksBeforeGoingThere)
{
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"validateUrlScreen"_s);
    d.typeText(u"validateUrl.urlField"_s, site.url());
    // The switch names the other origin alone; the redirect keeps the check's path.
    site.addFailures(DemoSite::failuresFrom(u"GET /rest/api/2/serverInfo=redirect:"_s + elsewhere.url()));
    d.click(u"validateUrl.continueButton"_s);
    d.waitFor(u"alertDialog"_s, 20000);
    d.waitUntilStill();
    d.saveScreenshot(u"redirected"_s);
    EXPECT_EQ(d.text(u"dialogMessage"_s), u"This address sends you to "_s + elsewhere.url() + u". Sign in there instead?"_s);
    EXPECT_FALSE(d.find(u"generateTokenScreen"_s)) << "nothing went on to the other origin";
    for (const auto &r : elsewhere.jira().requests())
        EXPECT_EQ(r.path, u"/rest/api/2/serverInfo"_s) << "the other origin was asked only for its server information";
}

} // namespace site_probe
