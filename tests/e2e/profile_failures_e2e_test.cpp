// The profile page's Update meets the Data Center demo site's failure
// switches: the alert names what did not happen (the name and e-mail address
// were not changed, the signature was saved) and why in words (the site's own
// text for an outage, a time-out or a dropped connection as such; the last two
// only once the site's user, read back, shows the change did not arrive),
// every typed value stays, and Update once the switch is cleared sends the
// same values again: the site then holds the new name. (A Cloud account sends
// no profile change: the signature alone is saved on the device.)

#include "app/bloc/app_bloc_values.h"
#include "app/network/app_service/api_service.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace profile_failures {

enum class Fault { Outage, NoAnswer, Drop };

struct ProfileCase {
    const char *name;
    DemoShape shape;
    Fault fault;
    const char *cause;
};

void PrintTo(const ProfileCase &c, std::ostream *os) { *os << c.name; }

class ProfileFailuresTest : public ::testing::TestWithParam<ProfileCase>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        // A site that never answers is given up after a few seconds, not a minute.
        network::ApiService::setTimeouts(std::chrono::milliseconds(4000), std::chrono::milliseconds(4000));
    }
    int puts() const
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == u"PUT"_s && r.path == u"/rest/api/2/myself"_s;
        return n;
    }
    // The alert's text once it shows (the fixed headline, then the reason).
    QString alertText(E2eDriver &d)
    {
        EXPECT_TRUE(d.waitUntil([&] { return d.find(u"dialogMessage"_s) != nullptr; }, 30000)) << "no alert";
        d.waitUntilStill();
        return d.find(u"dialogMessage"_s) ? d.text(u"dialogMessage"_s) : QString();
    }

    PictureOrigin pictures;
    DemoSite site{GetParam().shape, pictures};
    AppProfile profile;
    AppHarness app;
};

TEST_P(ProfileFailuresTest, updateSaysWhyKeepsTheInputAndSendsItAgainOnceTheSiteAnswers)
{
    const ProfileCase &c = GetParam();
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitUntil([&] { return d.find(u"railSettings"_s) || d.find(u"bottomBarSettings"_s); });
    d.click(d.find(u"railSettings"_s) ? u"railSettings"_s : u"bottomBarSettings"_s);
    d.waitFor(u"editProfileButton"_s);
    d.click(u"editProfileButton"_s);
    d.waitFor(u"profilePasswordField"_s);
    d.waitForScreen(u"editProfile"_s);

    const QString password = demoCredentials().dataCenterPassword;
    d.typeText(u"profileNameField"_s, u" Jr."_s);
    const QString name = d.text(u"profileNameField"_s);
    ASSERT_TRUE(name.endsWith(u" Jr."_s)) << name.toStdString();
    d.typeText(u"profileSignatureField"_s, u" -- Ops"_s);
    const QString signature = d.text(u"profileSignatureField"_s);
    d.typeText(u"profilePasswordField"_s, password);

    switch (c.fault) {
    case Fault::Outage:
        site.refuse(u"PUT"_s, u"/rest/api/2/myself"_s, 503, u"Down for maintenance"_s);
        break;
    case Fault::NoAnswer:
        site.neverAnswer(u"PUT"_s, u"/rest/api/2/myself"_s);
        break;
    case Fault::Drop:
        site.dropConnection(u"PUT"_s, u"/rest/api/2/myself"_s);
        break;
    }
    d.click(u"pageAction"_s);
    const QString shown = alertText(d);
    d.saveScreenshot(u"profile_update_failed"_s);
    const QStringList lines = shown.split(u'\n');
    // The reason may be Jira's text with the status named on a line of its own.
    ASSERT_GE(lines.size(), 2) << shown.toStdString();
    EXPECT_EQ(lines.first(), u"The name and e-mail address were not changed; the signature was saved on this device"_s);
    EXPECT_TRUE(lines.mid(1).join(u'\n').contains(QString::fromUtf8(c.cause))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"Error,"_s) || shown.contains(u"Try Again"_s) || shown.contains(u'{') ||
                 shown.contains(u"canceled"_s) || shown.contains(u"permission"_s))
        << shown.toStdString();
    const int sent = puts();
    EXPECT_GE(sent, 1);

    // Cancel: the page keeps every typed value, the account its name.
    d.click(u"dialogCancel"_s);
    ASSERT_TRUE(d.waitGone(u"alertDialog"_s, 10000));
    EXPECT_EQ(d.text(u"profileSignatureField"_s), signature);
    EXPECT_EQ(d.text(u"profilePasswordField"_s), password);
    EXPECT_EQ(d.text(u"profileNameField"_s), name);
    EXPECT_FALSE(AppBlocValues::currentUser()->displayName.value_or(QString()).endsWith(u" Jr."_s));
    EXPECT_EQ(AppBlocValues::currentUser()->signature.value_or(QString()), signature) << "the signature was saved";

    // The same button once the switch is cleared.
    site.clearFailures();
    d.click(u"pageAction"_s);
    ASSERT_TRUE(d.waitUntil([&] { return puts() > sent; }, 20000));
    const QString answered = alertText(d);
    d.saveScreenshot(u"profile_update_again"_s);
    EXPECT_EQ(answered, u"Profile updated"_s);
    EXPECT_EQ(site.read(u"/rest/api/2/myself"_s).object().value(u"displayName"_s).toString(), name);
    EXPECT_EQ(AppBlocValues::currentUser()->displayName.value_or(QString()), name);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, ProfileFailuresTest,
    ::testing::Values(ProfileCase{"dc_outage", DemoShape::DataCenter, Fault::Outage, "Down for maintenance"},
                      ProfileCase{"dc_no_answer", DemoShape::DataCenter, Fault::NoAnswer, "did not answer, and it does not hold your changes"},
                      ProfileCase{"dc_drop", DemoShape::DataCenter, Fault::Drop, "did not answer, and it does not hold your changes"}),
    [](const ::testing::TestParamInfo<ProfileCase> &info) { return std::string(info.param.name); });

} // namespace profile_failures
