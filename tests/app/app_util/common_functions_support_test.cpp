// The support block against the fake site, the contact-support entry (mail
// handler check, dialog, toast) and the contact-support wizard's steps.

#include "app/app_util/common_functions.h"
#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "app/network/app_service/application_logger.h"
#include "app/screens/settings_screen/view/desktop_contact_support/contact_support_controller.h"
#include "app/update_manager/update_manager.h"
#include "plugins/url_launcher_service.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the support text and the contact flow that carries it: the text is gathered from the site
// and the device, handed to a dialog, and turned into a mail by a step controller. The fixture
// replaces the device, app, add-on and launcher sources with fixed ones, so the expected text can
// be compared character by character. The launcher records what would have been opened instead of
// opening it. These replacements are process-wide, so teardown undoes them before the base fixture
// goes.
class CommonFunctionsSupportRecordingLauncher final : public plugins::UrlLauncherService
{
public:
    bool mailHandler = true;
    QList<QUrl> launched;
    QStringList folders;
    // A mailto address is refused when mailHandler is off; other schemes are accepted either way,
    // so a test can take away the mail app alone.
    bool canLaunch(const QUrl &url) const override { return url.scheme() != u"mailto"_s || mailHandler; }
    bool launch(const QUrl &url, plugins::LaunchMode) override
    {
        launched.append(url);
        return true;
    }
    bool openFolder(const QString &path) override
    {
        folders.append(path);
        return true;
    }
};

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened reads as an empty array, so a missing copy shows up as a
    // mismatch with the expected bytes.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QCoro::Task<QString> addonOnSite() { co_return u"3.4.0_j8"_s; }

// The window source gives 1280.6 by 720.4 and the text must say 1280 * 720: fractions are cut,
// since rounding would give 1281. The platform version is the product name followed by the display
// version, which is why 12 appears twice on that line.
const QString kDevice = u"    1- OS Name: linux\n"
                        u"    2- Platform Name: linux\n"
                        u"    3- Platform Version: Debian GNU/Linux 12 (bookworm) 12\n"
                        u"    4- Platform Model: 12\n"
                        u"    5- Resolution (WxH): 1280 * 720\n"_s;

// Empty arguments leave the two version labels standing with nothing after them, which is the
// expected text when a version is not known.
QString block(const QString &jira, const QString &addon)
{
    return u"\n\n\n\n A: Device Specs\n"_s + kDevice + u"\n B: App Specs\n    1-App Version: 4.2.1\n    2-JIRA-Version: "_s +
           jira + u"\n    3-Add-on Version : "_s + addon + u"\n    4-App download source : direct installer"_s;
}

class SupportTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        // Starting from the defaults keeps the sources that are not replaced here working; four
        // are overwritten with fixed values.
        CommonFunctions::SupportSources s = CommonFunctions::defaultSupportSources();
        s.productName = [] { return u"Debian GNU/Linux 12 (bookworm)"_s; };
        s.displayVersion = [] { return u"12"_s; };
        s.windowSize = [] { return QSizeF(1280.6, 720.4); };
        s.appVersion = [] { return u"4.2.1"_s; };
        CommonFunctions::setSupportSources(s);
        updates::UpdateManager::instance()->environment().serverAddonVersion = &addonOnSite;
        // The launcher is a member of the fixture and is registered by address, so it has to be
        // unregistered before the fixture is destroyed.
        CommonFunctions::setUrlLauncher(&launcher);
    }
    void TearDown() override
    {
        CommonFunctions::setUrlLauncher(nullptr);
        updates::UpdateManager::instance()->environment().serverAddonVersion = {};
        CommonFunctions::setSupportSources(CommonFunctions::defaultSupportSources());
        DelightToastBar::removeAll();
        FakeSiteTest::TearDown();
    }

    CommonFunctionsSupportRecordingLauncher launcher;
};

} // namespace

TEST_F(SupportTest, theSupportBlockIsExactInBothModes)
{
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200,
                                      R"({"version":"9.12.2","versionNumbers":[9,12,2]})")});
    // Drops what was recorded so far, so that the count of one below belongs to the getAppInfo
    // call.
    jira.clearRequests();
    EXPECT_EQ(runTask(CommonFunctions::getAppInfo(false)), block(u"9.12.2"_s, u"3.4.0_j8"_s));
    ASSERT_EQ(jira.requests().size(), 1);
    EXPECT_EQ(jira.requests()[0].path, u"/rest/api/2/serverInfo"_s);

    // From a sign-in screen the site is not asked; the labels stay.
    jira.clearRequests();
    EXPECT_EQ(runTask(CommonFunctions::getAppInfo(true)), block(QString(), QString()));
    EXPECT_TRUE(jira.requests().isEmpty());

    // Without an account neither version is asked for.
    network::CurrentAccount::set(std::nullopt);
    // The flag is false here and the add-on source still answers 3.4.0_j8, so the blank versions
    // come from the missing account alone.
    EXPECT_EQ(runTask(CommonFunctions::getAppInfo(false)), block(QString(), QString()));
    EXPECT_TRUE(jira.requests().isEmpty());

    // The comment button's block: no leading breaks, no app part.
    EXPECT_EQ(CommonFunctions::getAppInfoForComment(), u"A: Device Specs\n"_s + kDevice);
}

TEST_F(SupportTest, aFailedServerRequestStillOpensTheSupportDialog)
{
    // A 503 blanks the Jira version only. The add-on version has its own source and must still be
    // in the mail body.
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 503, R"({"errorMessages":["down"]})")});
    NavigatorHarness h;
    runTask(CommonFunctions::contactSupportFunctionality(false));
    ASSERT_TRUE(h.waitForItem(u"contactSupportScreen"_s));
    QQuickItem *screen = h.item(u"contactSupportScreen"_s);
    EXPECT_EQ(screen->property("mailBody").toString(), block(QString(), u"3.4.0_j8"_s));
    EXPECT_EQ(screen->property("appName").toString(), CommonFunctions::getAppName());
    EXPECT_FALSE(screen->property("isLogin").toBool());
    // Rebuilds the log path from the dialog's two properties, folder + '/' + appName +
    // "_logs.txt", because the wizard needs them to find the file that the logger writes.
    EXPECT_EQ(screen->property("logFolder").toString() + u'/' + screen->property("appName").toString() + u"_logs.txt"_s,
              network::ApplicationLogger::logFilePath())
        << "the folder that holds the log file";
    const QRectF rect = h.sceneRect(screen);
    EXPECT_EQ(rect.size(), QSizeF(640, 500));
    spin(200);
    h.save(u"contact_support_dialog"_s);
    EXPECT_EQ(jira.requests().size(), 1);
}

TEST_F(SupportTest, withoutAMailHandlerOnlyTheToastShows)
{
    // Must be set before the call, since the missing handler decides between toast and dialog.
    launcher.mailHandler = false;
    NavigatorHarness h;
    jira.clearRequests();
    runTask(CommonFunctions::contactSupportFunctionality(false));
    ASSERT_TRUE(h.waitForItem(u"toastMessage"_s));
    EXPECT_EQ(h.item(u"toastMessage"_s)->property("text").toString(), u"Email app is not installed on the device."_s);
    EXPECT_EQ(h.navigator()->depth(), 0) << "no dialog";
    EXPECT_TRUE(jira.requests().isEmpty()) << "nothing is gathered";
}

TEST_F(SupportTest, theWizardLocatesTheLogFileComposesTheMailAndMovesAtOnce)
{
    const QString logFolder = testRoot() + u"/cache"_s;
    const QString downloads = testRoot() + u"/Downloads"_s;
    QDir().mkpath(logFolder);
    QDir().mkpath(downloads);
    ContactSupportController::setDownloadsFolder([downloads] { return downloads; });
    // Each reading returns the current value and then moves on by 1 ms, so two mails cannot get
    // the same subject. The first subject must end in 1700000000000, which also shows that the
    // locating steps before it do not read the clock.
    qint64 now = 1700000000000;
    ContactSupportController::setClock([&now] { return QDateTime::fromMSecsSinceEpoch(now++); });

    ContactSupportController c;
    c.setProperty("appName", u"orvane"_s);
    c.setProperty("logFolder", logFolder);
    c.setProperty("isLogin", true);
    // The add-on text holds &, =, +, a blank and #, characters that would split or cut a mailto
    // query if they were not encoded.
    const QString body = block(u"9.12.2"_s, u"a&b=c+d #e"_s);
    c.setProperty("mailBody", body);
    int closes = 0;
    QObject::connect(&c, &ContactSupportController::closeRequested, [&] { ++closes; });

    // No log file yet: the log folder itself opens, and the step still moves.
    c.continueStep();
    EXPECT_EQ(c.currentStep(), 1);
    EXPECT_EQ(launcher.folders, QStringList{logFolder});

    // Back to the first step runs nothing; with a log file the copy is shown.
    c.cancelStep();
    EXPECT_EQ(c.currentStep(), 0);
    QFile log(logFolder + u"/orvane_logs.txt"_s);
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("record");
    log.close();
    // An older log of the same name already lies in the target folder. QFile::copy refuses to
    // overwrite, so the controller has to replace the file for "record" to arrive.
    QFile stale(downloads + u"/orvane_logs.txt"_s);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    // Forgets the log folder opened by the first run, so the list below holds just what this step
    // opened.
    launcher.folders.clear();
    c.continueStep();
    EXPECT_EQ(launcher.folders, QStringList{downloads});
    EXPECT_EQ(readFile(downloads + u"/orvane_logs.txt"_s), QByteArray("record")) << "replaces the file of that name";

    // Composing opens the prepared mail.
    c.continueStep();
    EXPECT_EQ(c.currentStep(), 2);
    ASSERT_EQ(launcher.launched.size(), 1);
    const QUrl mail = launcher.launched[0];
    EXPECT_EQ(mail.scheme(), u"mailto"_s);
    EXPECT_EQ(mail.path(), u"support@orvane.example"_s);
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"orvane: LOG-1700000000000"_s);
    EXPECT_EQ(query.queryItemValue(u"body"_s, QUrl::FullyDecoded), body);
    // An unencoded & in the body would begin a further query item and raise this count above two.
    EXPECT_EQ(query.queryItems().size(), 2) << "the body's & and = stay inside it";

    // Back from the last step runs nothing; a later mail has a new time stamp.
    c.cancelStep();
    EXPECT_EQ(c.currentStep(), 1);
    EXPECT_EQ(launcher.launched.size(), 1);
    c.continueStep();
    ASSERT_EQ(launcher.launched.size(), 2);
    EXPECT_NE(QUrlQuery(launcher.launched[1]).queryItemValue(u"subject"_s), query.queryItemValue(u"subject"_s));

    // Done closes; tapping the Done title on the first step locates and jumps.
    c.continueStep();
    EXPECT_EQ(closes, 1);
    ContactSupportController fresh;
    fresh.setProperty("appName", u"orvane"_s);
    fresh.setProperty("logFolder", logFolder);
    launcher.folders.clear();
    // Jumping from step 0 to step 2 runs the action of the step being left, the locating, and
    // skips the composing in between.
    fresh.tapStep(2);
    EXPECT_EQ(fresh.currentStep(), 2);
    EXPECT_EQ(launcher.folders, QStringList{downloads});
    EXPECT_EQ(launcher.launched.size(), 2) << "no mail";
    // Three steps back from step 2 go 2, 1, 0 and then stay at 0, so the index does not become
    // negative.
    fresh.cancelStep();
    fresh.cancelStep();
    fresh.cancelStep();
    EXPECT_EQ(fresh.currentStep(), 0);

    // Empty functions take the replacements out again. The clock lambda refers to the local
    // variable now, so it must not outlive this test.
    ContactSupportController::setDownloadsFolder({});
    ContactSupportController::setClock({});
}
