// The site-URL screen when the site answers its server information with its
// own failure (an outage with Jira's text, a gateway's error page), on both
// demo shapes: the alert says the site could not be checked and why, never
// "Invalid URL"; the typed address stays, and Continue once the site answers
// again goes on to the token form.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include "app/update_manager/update_manager.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace sign_in_failures {

struct ProbeCase {
    const char *name;
    DemoShape shape;
    int status;
    QByteArray body;
    QString reason; // the words after the site's address
};

void PrintTo(const ProbeCase &c, std::ostream *os) { *os << c.name; }

class SignInFailuresTest : public ::testing::TestWithParam<ProbeCase>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    PictureOrigin pictures;
    DemoSite site{GetParam().shape, pictures};
    AppProfile profile;
    AppHarness app;
};

TEST_P(SignInFailuresTest, aSiteThatFailsItsCheckSaysWhyAndContinueGoesOnOnceItAnswers)
{
    const ProbeCase &c = GetParam();
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"validateUrlScreen"_s);
    d.typeText(u"validateUrl.urlField"_s, site.url());

    site.addFailures({fake::Route::json(u"GET"_s, u"/rest/api/2/serverInfo"_s, c.status, c.body)});
    d.click(u"validateUrl.continueButton"_s);
    d.waitFor(u"alertDialog"_s, 20000);
    d.waitUntilStill();
    d.saveScreenshot(u"site_check_failed"_s);
    EXPECT_EQ(d.text(u"dialogTitle"_s), u"The site could not be checked"_s);
    EXPECT_EQ(d.text(u"dialogMessage"_s), site.url() + u" answered with a failure, so it could not be checked: "_s + c.reason);
    EXPECT_EQ(d.text(u"dialogSubmit"_s), u"Ok"_s);
    d.click(u"dialogSubmit"_s);
    ASSERT_TRUE(d.waitGone(u"alertDialog"_s, 10000));
    EXPECT_EQ(d.text(u"validateUrl.urlField"_s), site.url()) << "the typed address stays";

    site.clearFailures();
    d.click(u"validateUrl.continueButton"_s);
    d.waitForScreen(u"generateTokenScreen"_s, 20000);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SignInFailuresTest,
    ::testing::Values(ProbeCase{"dc_outage", DemoShape::DataCenter, 503,
                                R"({"errorMessages":["Down for maintenance"],"errors":{}})", u"Down for maintenance\nThe site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s},
                      ProbeCase{"cloud_gateway_page", DemoShape::Cloud, 502,
                                "<html><head><title>502 Bad Gateway</title></head><body>nginx</body></html>",
                                u"A gateway between you and the site got no usable answer from it (status 502, bad gateway). Try again later."_s}),
    [](const ::testing::TestParamInfo<ProbeCase> &info) { return std::string(info.param.name); });

} // namespace sign_in_failures
