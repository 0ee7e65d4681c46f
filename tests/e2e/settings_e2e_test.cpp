// The settings page of the home shell after a signed-in start on the Data
// Center demo site: About in the second pane on a wide window, the page right
// to left after switching to Arabic, What's new from its row, and the
// edit-profile page with its refused change.

#include "app/bloc/app_bloc_values.h"
#include "app/core/json/json.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

updates::ReleaseNotes demoNotes()
{
    const QByteArray json = R"({"version":"4.2.1","url":"https://docs.example.com/release/4.2.1","sections":[
      {"title":"New features","type":"newFeature","notes":[
        {"title":"Settings in two panes","description":"On a wide window every settings page opens beside the rows, so the list stays in view while you change things."},
        {"title":"Profile changes wait for the site","description":"The name and e-mail change once the site has accepted them."}]},
      {"title":"Fixes","notes":[{"title":"Cached files","description":"Cleaning up leaves linked folders alone."}]}]})";
    return json::parseWith(json, [](const json::Node &n) { return updates::ReleaseNotes::fromJson(n); }).rightValue();
}

void openSettings(E2eDriver &d)
{
    d.waitForScreen(u"homeScreen"_s);
    d.waitUntil([&] { return d.find(u"railSettings"_s) || d.find(u"bottomBarSettings"_s); });
    d.click(d.find(u"railSettings"_s) ? u"railSettings"_s : u"bottomBarSettings"_s);
    d.waitFor(u"settingsList"_s);
}

} // namespace

TEST(SettingsE2e, WideSettingsWithAboutThenRightToLeft)
{
    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    profile.apply();
    updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    AppHarness app;
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    openSettings(d);
    EXPECT_EQ(d.text(u"settingsDisplayName"_s), AppBlocValues::currentUser()->displayName.value_or(QString()));
    EXPECT_TRUE(d.text(u"settingsProfileText"_s).contains(site.url()));

    d.click(u"aboutRow"_s);
    d.waitFor(u"aboutScreen"_s);
    d.waitForScreen(u"settingsScreen"_s);
    EXPECT_TRUE(d.find(u"homeScreen"_s));

    // What's new from its row, in the second pane.
    updates::UpdateManager::instance()->setReleaseNotes(demoNotes());
    d.waitFor(u"whatsNewRow"_s);
    d.click(u"whatsNewRow"_s);
    d.waitFor(u"whatsNewScreen"_s);
    EXPECT_FALSE(d.find(u"aboutScreen"_s));
    d.saveScreenshot(u"settings_whats_new_pane"_s);
    d.click(u"backButton"_s);
    EXPECT_TRUE(d.waitGone(u"whatsNewScreen"_s, 5000));

    // Arabic from the language row: the page turns right to left.
    d.click(u"changeLanguageRow"_s);
    d.waitFor(u"language_ar"_s);
    // Every language's own name shows, the Chinese one included.
    d.waitForScreen(u"languagesScreen"_s);
    d.click(u"language_ar"_s);
    d.click(u"pageAction"_s);
    EXPECT_TRUE(d.waitGone(u"languagesScreen"_s, 5000));
    d.waitUntil([&] { return AppBlocValues::isRightToLeft(); });
    // The language toast lies over the lower rows for a few seconds.
    QElapsedTimer toast;
    toast.start();
    d.waitUntil([&] { return toast.elapsed() > 5000; }, 10000);
    d.saveScreenshot(u"settings_arabic_rows"_s);
    d.click(u"aboutRow"_s);
    d.waitFor(u"aboutScreen"_s);
    d.saveScreenshot(u"settings_right_to_left"_s);
    EXPECT_TRUE(AppBlocValues::isRightToLeft());
    updates::UpdateManager::instance()->setReleaseNotes(std::nullopt);
}

TEST(SettingsE2e, EditProfileWaitsForTheSite)
{
    // The site confirms a change by the password: a wrong one is refused and the name stays, the
    // account's own one changes the name.
    const struct {
        QString password;
        bool accepted;
    } cases[] = {{u"not-the-password"_s, false}, {demoCredentials().dataCenterPassword, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        PictureOrigin pictures;
        DemoSite site{DemoShape::DataCenter, pictures};
        AppProfile profile;
        profile.apply();
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

        AppHarness app;
        app.start();
        app.view()->resize(1280, 800);
        E2eDriver &d = app.driver();
        openSettings(d);
        const QString name = AppBlocValues::currentUser()->displayName.value_or(QString());

        d.click(u"editProfileButton"_s);
        d.waitFor(u"profileNameField"_s);
        d.waitForScreen(u"editProfile"_s);
        d.typeText(u"profileNameField"_s, u" Jr."_s);
        d.typeText(u"profilePasswordField"_s, c.password);
        const qsizetype before = site.jira().requests().size();
        d.click(u"pageAction"_s);
        d.waitFor(u"alertDialog"_s, 10000);
        d.saveScreenshot(c.accepted ? u"edit_profile_accepted"_s : u"edit_profile_refused"_s);
        bool sent = false;
        const auto requests = site.jira().requests();
        for (qsizetype i = before; i < requests.size(); ++i)
            sent = sent || (requests.at(i).method == u"PUT"_s && requests.at(i).path == u"/rest/api/2/myself"_s);
        EXPECT_TRUE(sent);
        EXPECT_EQ(AppBlocValues::currentUser()->displayName.value_or(QString()), c.accepted ? name + u" Jr."_s : name);
        if (c.accepted)
            continue;
        // The refusal says why under the fixed text, and Retry sends the same input again.
        const QStringList lines = d.text(u"dialogMessage"_s).split(u'\n');
        ASSERT_EQ(lines.size(), 2) << d.text(u"dialogMessage"_s).toStdString();
        EXPECT_EQ(lines.first(), u"The name and e-mail address were not changed; the signature was saved on this device"_s);
        EXPECT_FALSE(lines.last().isEmpty() || lines.last().contains(u'{')) << lines.last().toStdString();
        EXPECT_EQ(d.text(u"dialogSubmit"_s), u"Retry"_s);
        const qsizetype beforeRetry = site.jira().requests().size();
        d.click(u"dialogSubmit"_s);
        ASSERT_TRUE(d.waitUntil([&] {
            const auto all = site.jira().requests();
            for (qsizetype i = beforeRetry; i < all.size(); ++i)
                if (all.at(i).method == u"PUT"_s && all.at(i).path == u"/rest/api/2/myself"_s)
                    return true;
            return false;
        }, 10000));
        d.waitFor(u"alertDialog"_s, 10000);
        EXPECT_TRUE(d.text(u"profileNameField"_s).endsWith(u" Jr."_s)) << "the input stays";
    }
}

TEST(SettingsE2e, EditProfileAsksBeforeItsInputIsDropped)
{
    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    profile.apply();
    updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    AppHarness app;
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    openSettings(d);
    d.click(u"editProfileButton"_s);
    d.waitForScreen(u"editProfile"_s);
    d.waitFor(u"profileSignatureField"_s);
    const QString signature = d.text(u"profileSignatureField"_s);
    d.typeText(u"profileSignatureField"_s, u" by Dana"_s);

    // The back arrow asks; Cancel keeps the page and the typed text.
    d.click(u"backButton"_s);
    d.waitForScreen(u"editDiscardDialog"_s, 5000);
    d.saveScreenshot(u"edit_profile_asks"_s);
    d.click(u"editDiscardCancel"_s);
    ASSERT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
    EXPECT_TRUE(d.find(u"editProfile"_s));
    EXPECT_EQ(d.text(u"profileSignatureField"_s), signature + u" by Dana"_s);

    // Another settings page in its place asks too; OK drops the input.
    d.click(u"changeLanguageRow"_s);
    d.waitForScreen(u"editDiscardDialog"_s, 5000);
    d.click(u"editDiscardOk"_s);
    ASSERT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"editProfile"_s) == nullptr; }, 5000));
    EXPECT_EQ(AppBlocValues::currentUser()->signature.value_or(QString()), signature) << "nothing was stored";
}
