// The signature from Settings → Edit Profile, on both shapes and both window
// layouts, reached by clicks from the home shell. A Cloud account holds only
// the signature here: the page asks no password, sends no request, saves the
// signature on this device and says so. A Data Center account sends the name
// and e-mail with the password: the site's user read back holds the new name,
// the account row the new name and signature, and the settings page shows the
// name. Either way the signature is read back from the stored account row and
// from the page opened again.

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/layouts.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <optional>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class EditProfileE2eTest : public ::testing::TestWithParam<LayoutCase>
{
protected:
    void SetUp() override
    {
        profile.apply();
        if (cloud())
            profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        resizeFor(app.view(), GetParam().layout);
    }

    bool cloud() const { return GetParam().shape == DemoShape::Cloud; }

    // Settings from the rail (two panes) or the bottom bar (narrow), then
    // its Edit Profile row.
    void openEditProfile(E2eDriver &d)
    {
        d.waitForScreen(u"homeScreen"_s);
        ASSERT_TRUE(d.waitUntil([&] { return d.find(u"railSettings"_s) || d.find(u"bottomBarSettings"_s); }));
        d.click(d.find(u"railSettings"_s) ? u"railSettings"_s : u"bottomBarSettings"_s);
        d.waitFor(u"editProfileButton"_s);
        d.click(u"editProfileButton"_s);
        d.waitFor(u"profileSignatureField"_s);
        d.waitForScreen(u"editProfile"_s);
    }

    int profileWrites() const
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method != u"GET"_s && r.path.endsWith(u"/myself"_s);
        return n;
    }

    // The current account's row as the database holds it.
    std::optional<User> storedAccount()
    {
        const std::optional<qint64> id = AppBlocValues::currentUserId();
        if (!id)
            return std::nullopt;
        try {
            auto pending = AppBlocValues::appDatabase().getUser(*id);
            return QCoro::waitFor(std::move(pending));
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }

    PictureOrigin pictures;
    DemoSite site{GetParam().shape, pictures};
    AppProfile profile;
    AppHarness app;
};

TEST_P(EditProfileE2eTest, theSignatureIsSavedAndTheSiteHoldsWhatItTakes)
{
    E2eDriver &d = app.driver();
    openEditProfile(d);
    if (HasFatalFailure())
        return;
    const QString signature = d.text(u"profileSignatureField"_s) + u" -- sent from the desk"_s;
    const QString accountName = AppBlocValues::currentUser()->displayName.value_or(QString());
    const QString myself = cloud() ? u"/rest/api/3/myself"_s : u"/rest/api/2/myself"_s;
    const QString siteName = site.read(myself).object().value(u"displayName"_s).toString();
    ASSERT_FALSE(siteName.isEmpty());
    QString name;
    if (cloud()) {
        // A Cloud account has no password to give here (it signs in with an
        // API token) and changes its name on the account's own pages.
        EXPECT_EQ(d.find(u"profilePasswordField"_s), nullptr) << "no password asked";
        EXPECT_EQ(d.find(u"profileNameField"_s), nullptr);
        EXPECT_EQ(d.find(u"profileEmailField"_s), nullptr);
        d.typeText(u"profileSignatureField"_s, u" -- sent from the desk"_s);
    } else {
        d.typeText(u"profileNameField"_s, u" Jr."_s);
        name = d.text(u"profileNameField"_s);
        d.typeText(u"profileSignatureField"_s, u" -- sent from the desk"_s);
        d.typeText(u"profilePasswordField"_s, demoCredentials().dataCenterPassword);
    }
    ASSERT_EQ(d.text(u"profileSignatureField"_s), signature);
    d.click(u"pageAction"_s);

    if (cloud()) {
        // The page says what happened, and nothing went to the site.
        d.waitFor(u"dialogMessage"_s, 10000);
        d.waitUntilStill();
        d.saveScreenshot(u"signature-saved"_s);
        EXPECT_EQ(d.text(u"dialogMessage"_s), u"Signature saved on this device"_s);
        EXPECT_EQ(profileWrites(), 0) << "no profile request";
        d.click(u"dialogSubmit"_s);
        ASSERT_TRUE(d.waitGone(u"alertDialog"_s, 10000));
    } else {
        // One write, the name the site now holds; two panes tell it at once.
        ASSERT_TRUE(d.waitUntil([&] { return profileWrites() == 1; }, 20000));
        ASSERT_TRUE(d.waitUntil([&] {
            return AppBlocValues::currentUser()->displayName.value_or(QString()) == name;
        }, 20000)) << "the account takes the name the site accepted";
        EXPECT_EQ(site.read(u"/rest/api/2/myself"_s).object().value(u"displayName"_s).toString(), name);
        EXPECT_NE(name, siteName);
        if (GetParam().layout == WindowLayout::TwoPanes) {
            d.waitFor(u"dialogMessage"_s, 10000);
            EXPECT_EQ(d.text(u"dialogMessage"_s), u"Profile updated"_s);
            d.saveScreenshot(u"profile-updated"_s);
            d.click(u"dialogSubmit"_s);
            ASSERT_TRUE(d.waitGone(u"alertDialog"_s, 10000));
        }
        EXPECT_EQ(d.text(u"profilePasswordField"_s), QString()) << "the password is not kept on the page";
    }
    if (cloud()) {
        EXPECT_EQ(site.read(myself).object().value(u"displayName"_s).toString(), siteName);
    }

    // The stored account row holds the signature (and the password never).
    ASSERT_TRUE(d.waitUntil([&] {
        const std::optional<User> row = storedAccount();
        return row && row->signature.value_or(QString()) == signature;
    }, 10000)) << "the signature is stored";
    const std::optional<User> row = storedAccount();
    ASSERT_TRUE(row.has_value());
    if (!cloud()) {
        EXPECT_EQ(row->displayName.value_or(QString()), name);
    }

    // Saved, so the back arrow asks nothing; the settings page shows the
    // account's name, and the page opened again shows what was saved.
    d.click(u"backButton"_s);
    EXPECT_FALSE(d.find(u"editDiscardDialog"_s)) << "nothing unsaved, nothing asked";
    d.waitFor(u"settingsDisplayName"_s, 10000);
    EXPECT_EQ(d.text(u"settingsDisplayName"_s), cloud() ? accountName : name);
    d.waitFor(u"editProfileButton"_s);
    d.click(u"editProfileButton"_s);
    d.waitFor(u"profileSignatureField"_s);
    d.waitForScreen(u"editProfile"_s);
    EXPECT_EQ(d.text(u"profileSignatureField"_s), signature);
    if (!cloud()) {
        EXPECT_EQ(d.text(u"profileNameField"_s), name);
    }
    d.saveScreenshot(u"profile-opened-again"_s);
}

// Data Center only (a Cloud account sends no profile change).
class EditProfileRefusalE2eTest : public EditProfileE2eTest
{
};

// A refusal on Data Center says the name and e-mail were not changed and that
// the signature was saved; the site and the account keep the old name, the
// account row the new signature, and the page every typed value.
TEST_P(EditProfileRefusalE2eTest, aRefusedChangeSaysTheNameStaysAndTheSignatureWasSaved)
{
    E2eDriver &d = app.driver();
    openEditProfile(d);
    if (HasFatalFailure())
        return;
    const QString siteName = site.read(u"/rest/api/2/myself"_s).object().value(u"displayName"_s).toString();
    d.typeText(u"profileNameField"_s, u" Jr."_s);
    const QString name = d.text(u"profileNameField"_s);
    d.typeText(u"profileSignatureField"_s, u" -- on call"_s);
    const QString signature = d.text(u"profileSignatureField"_s);
    d.typeText(u"profilePasswordField"_s, u"not-the-password"_s);
    d.click(u"pageAction"_s);

    d.waitFor(u"dialogMessage"_s, 20000);
    d.waitUntilStill();
    d.saveScreenshot(u"profile-refused"_s);
    const QStringList lines = d.text(u"dialogMessage"_s).split(u'\n');
    ASSERT_EQ(lines.size(), 2) << d.text(u"dialogMessage"_s).toStdString();
    EXPECT_EQ(lines.first(), u"The name and e-mail address were not changed; the signature was saved on this device"_s);
    EXPECT_FALSE(lines.last().isEmpty() || lines.last().contains(u'{')) << lines.last().toStdString();
    EXPECT_EQ(profileWrites(), 1);
    EXPECT_EQ(site.read(u"/rest/api/2/myself"_s).object().value(u"displayName"_s).toString(), siteName);
    EXPECT_EQ(AppBlocValues::currentUser()->displayName.value_or(QString()), siteName);
    ASSERT_TRUE(d.waitUntil([&] {
        const std::optional<User> row = storedAccount();
        return row && row->signature.value_or(QString()) == signature;
    }, 10000)) << "the signature is stored";

    d.click(u"dialogCancel"_s);
    ASSERT_TRUE(d.waitGone(u"alertDialog"_s, 10000));
    EXPECT_EQ(d.text(u"profileNameField"_s), name);
    EXPECT_EQ(d.text(u"profileSignatureField"_s), signature);
    EXPECT_EQ(d.text(u"profilePasswordField"_s), u"not-the-password"_s);
}

INSTANTIATE_TEST_SUITE_P(Layouts, EditProfileE2eTest,
                         ::testing::Values(LayoutCase{DemoShape::DataCenter, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::DataCenter, WindowLayout::Narrow},
                                           LayoutCase{DemoShape::Cloud, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::Cloud, WindowLayout::Narrow}),
                         layoutCaseName);
INSTANTIATE_TEST_SUITE_P(Layouts, EditProfileRefusalE2eTest,
                         ::testing::Values(LayoutCase{DemoShape::DataCenter, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::DataCenter, WindowLayout::Narrow}),
                         layoutCaseName);

} // namespace
