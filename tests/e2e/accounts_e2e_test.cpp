// Account management against both demo sites: a second account is added from
// "My Accounts" and the list switches between the two, each switch sending
// the home screen's requests to the chosen site with that account's own
// credential; deleting the current account takes the back arrow away, and
// deleting the last one leaves the site-URL screen alone.

#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/settings_screen/bloc/settings_bloc.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class AccountsE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    void openMyAccounts(E2eDriver &d)
    {
        d.waitForScreen(u"homeScreen"_s);
        d.waitUntil([&] { return d.find(u"railSettings"_s) || d.find(u"bottomBarSettings"_s); });
        d.click(d.find(u"railSettings"_s) ? u"railSettings"_s : u"bottomBarSettings"_s);
        d.waitFor(u"manageAccountButton"_s);
        d.click(u"manageAccountButton"_s);
        d.waitForScreen(u"manageAccountsScreen"_s);
        d.waitFor(u"manageAccounts.row.0"_s);
    }

    // Whether a REST call reached the site after `from` requests, all with `authorization`.
    static bool reachedWith(DemoSite &site, qsizetype from, const QString &authorization)
    {
        const auto requests = site.jira().requests();
        bool any = false;
        for (qsizetype i = from; i < requests.size(); ++i) {
            const auto &r = requests.at(i);
            if (!r.path.startsWith(u"/rest/"_s) || r.path == u"/rest/api/2/serverInfo"_s)
                continue;
            any = true;
            if (r.header(u"authorization"_s).value_or(QString()) != authorization)
                return false;
        }
        return any;
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(AccountsE2eTest, aSecondAccountIsAddedFromTheListAndTheListSwitchesBetweenThem)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), dataCenter.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    openMyAccounts(d);
    d.waitForScreen(u"manageAccountsScreen"_s);
    EXPECT_EQ(d.text(u"manageAccounts.site.0"_s), dataCenter.url());
    EXPECT_TRUE(d.find(u"manageAccounts.backButton"_s)) << "opened from the settings";
    // This process offers the app no key store: the page says so, once.
    EXPECT_EQ(d.text(u"manageAccounts.keyStoreNotice"_s), u"Sign-ins are stored without the desktop's key store"_s);

    // "+": the site-URL screen with its back arrow; the Cloud site signs in with its token.
    d.click(u"manageAccounts.addButton"_s);
    d.waitForScreen(u"validateUrlScreen"_s);
    EXPECT_TRUE(d.find(u"validateUrl.backButton"_s));
    d.typeText(u"validateUrl.urlField"_s, cloud.url());
    d.click(u"validateUrl.continueButton"_s);
    d.waitForScreen(u"generateTokenScreen"_s);
    const DemoCredentials credentials = demoCredentials();
    d.typeText(u"generateToken.emailField"_s, credentials.cloudEmail);
    d.typeText(u"generateToken.tokenField"_s, credentials.cloudApiToken);
    d.click(u"generateToken.signInButton"_s);
    d.waitForScreen(u"greetingScreen"_s, 20000);
    d.click(u"greeting.skipButton"_s);
    d.waitForScreen(u"homeScreen"_s);
    ASSERT_TRUE(d.waitUntil([&] { return reachedWith(cloud, 0, cloud.authorization()); }, 20000));

    // Both accounts, the one activated last first.
    openMyAccounts(d);
    d.waitFor(u"manageAccounts.row.1"_s);
    EXPECT_EQ(d.text(u"manageAccounts.site.0"_s), cloud.url());
    EXPECT_EQ(d.text(u"manageAccounts.site.1"_s), dataCenter.url());
    d.saveScreenshot(u"account_list"_s);

    // A switch to the Data Center account: its site, its credential.
    const qsizetype dcBefore = dataCenter.jira().requests().size();
    d.click(u"manageAccounts.row.1"_s);
    d.waitForScreen(u"homeScreen"_s, 20000);
    EXPECT_EQ(d.find(u"manageAccountsScreen"_s), nullptr);
    ASSERT_TRUE(d.waitUntil([&] { return reachedWith(dataCenter, dcBefore, dataCenter.authorization()); }, 20000))
        << "the home screen's requests after the switch go to the Data Center site with its own header";
    const qsizetype cloudAfter = cloud.jira().requests().size();
    // The home list of the Data Center account shows: its reads are in, and
    // none of them went to the previous site.
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);
    EXPECT_EQ(cloud.jira().requests().size(), cloudAfter) << "nothing goes to the previous site any more";
    d.saveScreenshot(u"switched_home"_s);

    // And back: now the Data Center account is listed first, marked as the current one.
    openMyAccounts(d);
    EXPECT_EQ(d.text(u"manageAccounts.site.0"_s), dataCenter.url());
    EXPECT_TRUE(d.find(u"manageAccounts.current.0"_s)) << "the current account is marked";
    EXPECT_FALSE(d.find(u"manageAccounts.current.1"_s));
    // A tap on the current account goes back to its home page.
    d.click(u"manageAccounts.row.0"_s);
    d.waitForScreen(u"homeScreen"_s, 20000);
    openMyAccounts(d);
    EXPECT_EQ(d.text(u"manageAccounts.site.0"_s), dataCenter.url());
    const qsizetype cloudBefore = cloud.jira().requests().size();
    d.click(u"manageAccounts.row.1"_s);
    d.waitForScreen(u"homeScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return reachedWith(cloud, cloudBefore, cloud.authorization()); }, 20000));
    d.waitFor(u"issueCard_EX-1"_s, 20000);

    // Nothing of one account's site was asked of the other: no project or
    // issue of the Cloud site went to Data Center, nor the other way round.
    const auto asksFor = [](DemoSite &site, const QString &project) {
        QStringList out;
        const QRegularExpression names(u"(^|[^A-Z])"_s + project + u"(-[0-9]|$|[^A-Z])"_s);
        for (const auto &r : site.jira().requests()) {
            const QString asked = r.path + u'?' + QUrl::fromPercentEncoding(r.query.toUtf8()) + u' ' + r.body;
            if (r.path.startsWith(u"/rest/"_s) && names.match(asked).hasMatch())
                out << r.method + u' ' + r.path;
        }
        return out;
    };
    EXPECT_EQ(asksFor(dataCenter, u"EX"_s), QStringList{}) << "the Data Center site was asked for the Cloud project";
    EXPECT_EQ(asksFor(cloud, u"DEMO"_s), QStringList{}) << "the Cloud site was asked for the Data Center project";

    // The typed token and both headers are stored only inside the encrypted
    // database: no file of the profile (settings, caches, the database's
    // pages) holds them in clear.
    ASSERT_FALSE(credentials.cloudApiToken.isEmpty());
    const QList<QByteArray> secrets{credentials.cloudApiToken.toUtf8(), cloud.authorization().toUtf8(),
                                    dataCenter.authorization().toUtf8()};
    QDirIterator files(profile.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int looked = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++looked;
        const QByteArray content = file.readAll();
        for (const QByteArray &secret : secrets)
            EXPECT_FALSE(content.contains(secret)) << "a credential in clear in " << file.fileName().toStdString();
    }
    EXPECT_GT(looked, 1) << "the settings and the database at least";
}

// A switch while the other account's list is still being read: its late
// answer is dropped, and the list shown is the new current account's.
TEST_F(AccountsE2eTest, aLateAnswerOfThePreviousAccountIsNotShownAfterASwitch)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
    profile.seedAccount(QCoreApplication::applicationFilePath(), dataCenter.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s, 20000);
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);

    // The Cloud site answers its searches four seconds late from now on.
    QList<fake::Route> slow;
    for (const fake::Route &r : cloud.routes())
        if (r.path.contains(u"/search"_s)) {
            fake::Route late = r;
            late.delayMs = 4000;
            slow << late;
        }
    ASSERT_FALSE(slow.isEmpty());
    cloud.jira().setRoutes(slow + cloud.routes());
    const auto cloudSearches = [&] {
        int n = 0;
        for (const auto &r : cloud.jira().requests())
            n += r.path.contains(u"/search"_s);
        return n;
    };
    const int searchesBefore = cloudSearches();

    // To the Cloud account: its list is asked for and not answered yet ...
    openMyAccounts(d);
    const int cloudRow = d.text(u"manageAccounts.site.0"_s) == cloud.url() ? 0 : 1;
    d.click(u"manageAccounts.row.%1"_s.arg(cloudRow));
    d.waitForScreen(u"homeScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return cloudSearches() > searchesBefore; }, 20000));
    QElapsedTimer asked;
    asked.start();
    // ... and back to Data Center before it is.
    openMyAccounts(d);
    d.click(u"manageAccounts.row.%1"_s.arg(d.text(u"manageAccounts.site.0"_s) == dataCenter.url() ? 0 : 1));
    d.waitForScreen(u"homeScreen"_s, 20000);
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);
    ASSERT_LT(asked.elapsed(), 4000) << "the switch back came after the late answer; the check proves nothing";

    // The late Cloud answer has come by now: the Data Center list stays.
    ASSERT_TRUE(d.waitUntil([&] { return asked.elapsed() > 5500; }, 10000));
    ASSERT_TRUE(d.waitUntilStill(5000));
    EXPECT_NE(d.find(u"issueCard_DEMO-1"_s), nullptr);
    EXPECT_EQ(d.find(u"issueCard_EX-1"_s), nullptr) << "the previous account's late list is shown";
    d.saveScreenshot(u"after_late_answer"_s);
}

TEST_F(AccountsE2eTest, deletingTheCurrentAccountHidesBackAndDeletingTheLastLeavesTheUrlScreen)
{
    const NewAccountValues cloudAccount = cloud.signedInAccount();
    profile.seedAccount(QCoreApplication::applicationFilePath(), dataCenter.signedInAccount());
    profile.seedAccount(QCoreApplication::applicationFilePath(), cloudAccount);
    app.start();
    E2eDriver &d = app.driver();
    openMyAccounts(d);
    d.waitFor(u"manageAccounts.row.1"_s);
    // The Cloud account is the current one.
    const int cloudRow = d.text(u"manageAccounts.site.1"_s).contains(cloud.host()) ? 1 : 0;
    ASSERT_TRUE(d.text(u"manageAccounts.site.%1"_s.arg(cloudRow)).contains(cloud.host()))
        << d.text(u"manageAccounts.site.%1"_s.arg(cloudRow)).toStdString() << " vs " << cloud.url().toStdString();
    d.saveScreenshot(u"two_accounts"_s);

    EXPECT_TRUE(d.find(u"manageAccounts.current.%1"_s.arg(cloudRow))) << "the Cloud account is marked current";

    // The current (Cloud) account goes: one row left, no back arrow.
    d.click(u"manageAccounts.delete.%1"_s.arg(cloudRow));
    d.waitFor(u"dialogSubmit"_s);
    d.click(u"dialogSubmit"_s);
    const bool oneLeft =
        d.waitUntil([&] { return d.find(u"manageAccounts.site.0"_s) && !d.find(u"manageAccounts.row.1"_s); });
    d.saveScreenshot(u"after_deleting_current"_s);
    ASSERT_TRUE(oneLeft);
    EXPECT_EQ(d.text(u"manageAccounts.site.0"_s), dataCenter.url());
    ASSERT_TRUE(d.waitGone(u"manageAccounts.backButton"_s));
    // No account is current any more: the one left waits to be chosen.
    EXPECT_EQ(d.find(u"manageAccounts.current.0"_s), nullptr);

    // The last one goes: the site-URL screen is the only page.
    d.waitFor(u"manageAccounts.delete.0"_s);
    d.click(u"manageAccounts.delete.0"_s);
    d.waitFor(u"dialogSubmit"_s);
    d.click(u"dialogSubmit"_s);
    d.waitForScreen(u"validateUrlScreen"_s);
    ASSERT_TRUE(d.waitGone(u"manageAccountsScreen"_s));
    EXPECT_EQ(d.find(u"validateUrl.backButton"_s), nullptr);
}

TEST_F(AccountsE2eTest, aSecondAccountStartsOnTheHomePageItsGreetingChose)
{
    // The Data Center account's home is a project's list on a wide window,
    // stored when the list loaded.
    profile.seedAccount(QCoreApplication::applicationFilePath(), dataCenter.signedInAccount());
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitFor(u"issueListTitleTap"_s, 20000);
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);
    d.click(u"issueListTitleTap"_s);
    d.waitFor(u"quickActionsPage_projects"_s, 10000);
    d.click(u"quickActionsPage_projects"_s);
    d.waitFor(u"projectRow_DEMO"_s, 20000);
    d.click(u"projectRow_DEMO"_s);
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);
    ASSERT_TRUE(d.waitUntil([] {
        const auto home = local_data::SharedPreferenceWrapper::getHomePageSelection();
        return home.homePageSelection == u"SingleProject"_s && home.title == u"Demo Project"_s;
    }, 20000));

    openMyAccounts(d);
    d.click(u"manageAccounts.addButton"_s);
    d.waitForScreen(u"validateUrlScreen"_s);
    d.typeText(u"validateUrl.urlField"_s, cloud.url());
    d.click(u"validateUrl.continueButton"_s);
    d.waitForScreen(u"generateTokenScreen"_s);
    const DemoCredentials credentials = demoCredentials();
    d.typeText(u"generateToken.emailField"_s, credentials.cloudEmail);
    d.typeText(u"generateToken.tokenField"_s, credentials.cloudApiToken);
    d.click(u"generateToken.signInButton"_s);
    d.waitForScreen(u"greetingScreen"_s, 20000);
    d.click(u"greeting.dashboards"_s);

    // The new account's home is the dashboards it chose, not the other account's list.
    d.waitForScreen(u"dashboardListScreen"_s, 20000);
    // The dashboards have been read and listed: nothing else takes the home page after them.
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : cloud.jira().requests())
            if (r.path.contains(u"/dashboard"_s))
                return true;
        return false;
    }, 20000));
    d.centreOf(u"dashboardListScreen"_s);
    EXPECT_TRUE(d.find(u"dashboardListScreen"_s));
    EXPECT_EQ(d.find(u"issueListTitle"_s), nullptr) << "no list of the other account";
    EXPECT_EQ(local_data::SharedPreferenceWrapper::getHomePageSelection().homePageSelection, u"dashboards"_s);
    d.saveScreenshot(u"second_account_home"_s);
}
