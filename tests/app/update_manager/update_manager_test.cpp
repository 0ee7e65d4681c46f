#include "app/update_manager/update_manager.h"
#include "app/update_manager/update_presenter_bridge.h"

#include "app/core/host_engine.h"
#include "engine/view_controller.h"
#include "plugins/auto_updater_service.h"
#include "runner/engine_view_window.h"

#include "tests/support/test_support.h"

#include <QCoro/QCoroTimer>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

namespace update_manager_test {

using namespace orvane;
using namespace orvane::updates;
using namespace std::chrono_literals;

namespace {

struct FakePresenter : UpdatePresenter {
    int removals = 0;
    QList<UpdateToast> toasts;
    QList<std::pair<UpdateScreenRequest, bool>> screens;
    int whatsNew = 0;

    void removeAllToasts() override { ++removals; }
    void showToast(const UpdateToast &toast) override { toasts << toast; }
    void showUpdateScreen(const UpdateScreenRequest &request, bool replaceAllPages) override
    {
        screens << std::pair{request, replaceAllPages};
    }
    void showWhatsNew() override { ++whatsNew; }

    QStringList toastKeys() const
    {
        QStringList keys;
        for (const auto &t : toasts)
            keys << t.textKey;
        return keys;
    }
};

struct MemoryPreferences : UpdatePreferences {
    std::optional<qint64> lastCheck;
    std::optional<QString> savedVersion;
    std::optional<qint64> lastUpdateCheck() const override { return lastCheck; }
    void setLastUpdateCheck(qint64 ms) override { lastCheck = ms; }
    std::optional<QString> lastSavedAppVersion() const override { return savedVersion; }
    void setLastSavedAppVersion(const QString &v) override { savedVersion = v; }
};

struct CountingUpdater : UpdaterAbstractType {
    int *count;
    explicit CountingUpdater(int *c) : count(c) {}
    QCoro::Task<> triggerUpdate() override
    {
        ++*count;
        co_return;
    }
};

// What the fake site and storage host answer.
struct Remote {
    FetchResult reply = Left(QStringLiteral("not set"));
    QList<QUrl> fetched;
    QString addonText;
    int addonCalls = 0;
};

QCoro::Task<FetchResult> updateManagerFakeFetch(QUrl url, std::shared_ptr<Remote> remote)
{
    remote->fetched << url;
    co_await QCoro::sleepFor(1ms);
    // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return.
    FetchResult reply = remote->reply;
    co_return reply;
}

QCoro::Task<QString> fakeAddonVersion(std::shared_ptr<Remote> remote)
{
    ++remote->addonCalls;
    co_await QCoro::sleepFor(1ms);
    QString text = remote->addonText;
    co_return text;
}

constexpr qint64 kUpdateManagerNow = 1'800'000'000'000;
constexpr qint64 kUpdateManagerHour = 3600'000;

QByteArray documentWith(const char *min, const char *latest, const char *jira8Min = "3.0.0",
                        const char *jira8Latest = "3.5.0", bool withNotes = true)
{
    const QByteArray notes = withNotes ? QByteArray(QByteArray(R"({"windows_direct":{"version":")") + latest + R"("}})")
                                       : QByteArray("{}");
    return QByteArray(R"({"appVersion":{"windows_direct":{"minVersion":")") + min + R"(","latestVersion":")" + latest +
           R"("}},"releaseNotesByType":)" + notes +
           R"(,"addonVersion":{"jira7":{"minVersion":"2.0.0","latestVersion":"2.1.0"},"jira8":{"minVersion":")" +
           jira8Min + R"(","latestVersion":")" + jira8Latest +
           R"("},"jira9":{"minVersion":"4.0.0","latestVersion":"4.1.0"}}})";
}

enum class Account { None, Cloud, DataCenter };

// A manager over fakes, running 4.2.1+57 unless told otherwise.
struct Harness {
    std::shared_ptr<Remote> remote = std::make_shared<Remote>();
    std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
    FakePresenter presenter;
    int updates = 0;
    std::unique_ptr<UpdateManager> manager;

    explicit Harness(Account account = Account::Cloud, PackageInfo package = {QStringLiteral("4.2.1"), QStringLiteral("57")})
    {
        UpdateManagerEnvironment env;
        auto r = remote;
        // A configured update host (the fake fetch answers for it).
        env.storageBase = QUrl(QStringLiteral("https://updates.orvane.test"));
        env.fetch = [r](QUrl url) { return updateManagerFakeFetch(std::move(url), r); };
        env.serverAddonVersion = [r] { return fakeAddonVersion(r); };
        env.currentAccount = [account]() -> std::optional<AccountInfo> {
            if (account == Account::None)
                return std::nullopt;
            return AccountInfo{account == Account::Cloud};
        };
        env.preferences = prefs;
        env.nowMs = [] { return kUpdateManagerNow; };
        env.packageInfo = [package] { return package; };
        env.presenter = &presenter;
        manager = std::make_unique<UpdateManager>(std::move(env));
        manager->setUpdater(std::make_unique<CountingUpdater>(&updates));
    }

    void check(bool force = false, bool settings = false) { test::runTask(manager->checkForUpdate(force, settings)); }
};

} // namespace

TEST(UpdateManager, DecisionTable)
{
    enum class Shows { Nothing, Toast, RequiredScreen };
    struct Case {
        const char *name;
        Account account;
        const char *addon; // what the site's add-on reports
        QByteArray doc;
        Shows shows;
        const char *toastKey = "";
        // The update screen: opened at once (required) or by the toast's action.
        bool screenApp = false;
        bool screenAddon = false;
        const char *screenAddonVersion = "";
        int updatesAfterAction = 0; // interactive platform checks once the toast's action ran
        PackageInfo package = {QStringLiteral("4.2.1"), QStringLiteral("57")};
    };
    const Case cases[] = {
        {"optional client", Account::Cloud, "", documentWith("4.0.0", "4.3.0"), Shows::Toast, "newUpdateAvailable",
         false, false, "", 1},
        {"required client", Account::Cloud, "", documentWith("4.2.2", "4.3.0"), Shows::RequiredScreen, "", true},
        {"newer build of the same version", Account::Cloud, "", documentWith("4.0.0", "4.2.1+60"), Shows::Toast,
         "newUpdateAvailable", false, false, "", 1},
        {"up to date", Account::Cloud, "", documentWith("4.0.0", "4.2.1"), Shows::Nothing},
        {"optional add-on", Account::DataCenter, "3.4.0_j8", documentWith("4.0.0", "4.2.1+57"), Shows::Toast,
         "updateAvailableForAdd!", false, true, "3.5.0"},
        {"tag in capitals", Account::DataCenter, "3.4.0_J8", documentWith("4.0.0", "4.2.1+57", "3.0.0", "3.4.5"),
         Shows::Toast, "updateAvailableForAdd!", false, true, "3.4.5"},
        {"later Jira uses jira9", Account::DataCenter, "3.4.0_j10", documentWith("4.0.0", "4.2.1+57"),
         Shows::RequiredScreen, "", false, true, "4.1.0"},
        {"optional add-on and client", Account::DataCenter, "3.4.0_j8", documentWith("4.0.0", "4.3.0"), Shows::Toast,
         "newUpdateAvailable", true, true, "3.5.0"},
        {"required client, optional add-on", Account::DataCenter, "3.4.0_j8", documentWith("4.3.0", "4.3.0"),
         Shows::RequiredScreen, "", true, false, "3.5.0"},
        {"add-on up to date", Account::DataCenter, "3.5.0_j8", documentWith("4.0.0", "4.2.1"), Shows::Nothing},
        {"add-on reports nothing", Account::DataCenter, "", documentWith("4.0.0", "4.2.1"), Shows::Nothing},
        {"unreadable add-on version: the client still decides", Account::DataCenter, "3.4.0",
         documentWith("4.0.0", "4.3.0"), Shows::Toast, "newUpdateAvailable", false, false, "", 1},
        {"no account: the client still decides", Account::None, "3.4.0_j8", documentWith("4.0.0", "4.3.0"),
         Shows::Toast, "newUpdateAvailable", false, false, "", 1},
        {"empty build number", Account::Cloud, "", documentWith("4.0.0", "4.3.0"), Shows::Toast, "newUpdateAvailable",
         false, false, "", 1, {QStringLiteral("4.2.1"), QString()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(c.account, c.package);
        h.remote->reply = Right(c.doc);
        h.remote->addonText = QString::fromUtf8(c.addon);
        h.prefs->savedVersion = QStringLiteral("9.9.9"); // no What's New here
        h.check();

        EXPECT_EQ(h.prefs->lastCheck, kUpdateManagerNow);
        ASSERT_EQ(h.remote->fetched.size(), 1);
        EXPECT_EQ(h.remote->fetched[0].path(),
                  QStringLiteral("/public/home/orvane/desktopApp/version_control/orvd-update-info.json"));
        EXPECT_EQ(h.remote->addonCalls, c.account == Account::DataCenter ? 1 : 0); // Cloud never asks

        switch (c.shows) {
        case Shows::Nothing:
            EXPECT_TRUE(h.presenter.toasts.isEmpty());
            EXPECT_TRUE(h.presenter.screens.isEmpty());
            EXPECT_EQ(h.updates, 1); // up to date: the interactive platform check runs
            break;
        case Shows::RequiredScreen: {
            EXPECT_TRUE(h.presenter.toasts.isEmpty());
            ASSERT_EQ(h.presenter.screens.size(), 1);
            const auto &[request, replace] = h.presenter.screens[0];
            EXPECT_TRUE(replace);
            EXPECT_TRUE(request.isRequired);
            EXPECT_EQ(request.showAppUpdate, c.screenApp);
            EXPECT_EQ(request.showAddonUpdate, c.screenAddon);
            if (c.screenAddon) {
                EXPECT_EQ(request.toVariantMap().value(QStringLiteral("addonVersionText")).toString(),
                          QString::fromUtf8(c.screenAddonVersion));
            }
            EXPECT_EQ(h.updates, 0);
            break;
        }
        case Shows::Toast: {
            ASSERT_EQ(h.presenter.toasts.size(), 1);
            EXPECT_EQ(h.presenter.removals, 1); // every toast first removes the others
            const UpdateToast &toast = h.presenter.toasts[0];
            EXPECT_EQ(toast.textKey, QString::fromUtf8(c.toastKey));
            EXPECT_EQ(toast.actionKey, QStringLiteral("update"));
            EXPECT_EQ(toast.actionText, QStringLiteral("Update"));
            EXPECT_TRUE(toast.showActionButton);
            EXPECT_TRUE(h.presenter.screens.isEmpty());
            EXPECT_EQ(h.updates, 0);
            ASSERT_TRUE(toast.onActionClick);
            toast.onActionClick();
            test::spin(5);
            EXPECT_EQ(h.updates, c.updatesAfterAction);
            if (c.screenAddon) {
                ASSERT_EQ(h.presenter.screens.size(), 1);
                const auto &[request, replace] = h.presenter.screens[0];
                EXPECT_FALSE(replace); // pushed over the current page
                EXPECT_FALSE(request.isRequired);
                EXPECT_EQ(request.showAppUpdate, c.screenApp);
                EXPECT_TRUE(request.showAddonUpdate);
                EXPECT_EQ(request.toVariantMap().value(QStringLiteral("addonVersionText")).toString(),
                          QString::fromUtf8(c.screenAddonVersion));
            } else {
                EXPECT_TRUE(h.presenter.screens.isEmpty());
            }
            break;
        }
        }
    }
}

TEST(UpdateManager, FailedChecksShowNothingAndStayDue)
{
    struct Case {
        const char *name;
        FetchResult reply;
        Account account = Account::Cloud;
        PackageInfo package = {QStringLiteral("4.2.1"), QStringLiteral("57")};
    };
    const Case cases[] = {
        {"no connection", Left(QStringLiteral("Connection refused"))},
        {"not JSON", Right(QByteArray("<html>502</html>"))},
        {"unreadable document", Right(documentWith("4.2", "4.3.0"))},
        {"no windows_direct notes", Right(documentWith("4.0.0", "4.3.0", "3.0.0", "3.5.0", false))},
        {"unreadable running version", Right(documentWith("4.0.0", "4.3.0")), Account::Cloud,
         {QString(), QStringLiteral("57")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(c.account, c.package);
        h.remote->reply = c.reply;
        h.prefs->lastCheck = kUpdateManagerNow - 30 * kUpdateManagerHour;
        EXPECT_NO_THROW(h.check());
        EXPECT_EQ(h.prefs->lastCheck, kUpdateManagerNow - 30 * kUpdateManagerHour);
        EXPECT_TRUE(h.presenter.toasts.isEmpty());
        EXPECT_TRUE(h.presenter.screens.isEmpty());
        EXPECT_EQ(h.updates, 0);
    }
    // A fetch that never answers is given up after the time-out.
    Harness h;
    h.manager->environment().fetchTimeout = 50ms;
    h.manager->environment().fetch = [](QUrl) -> QCoro::Task<FetchResult> {
        return [](QUrl) -> QCoro::Task<FetchResult> {
            co_await QCoro::sleepFor(10s);
            co_return Left(QStringLiteral("late"));
        }(QUrl());
    };
    EXPECT_FALSE(test::runTask(h.manager->fetchUpdateInfo(), 2s));
}

TEST(UpdateManager, DailyRuleAndWhatsNewOncePerVersion)
{
    // First start ever: due, the document is read, What's New is offered for
    // the running version and the interactive platform check runs.
    Harness h;
    h.remote->reply = Right(documentWith("4.0.0", "4.2.1+57"));
    h.check();
    EXPECT_EQ(h.prefs->lastCheck, kUpdateManagerNow);
    EXPECT_EQ(h.prefs->savedVersion, QStringLiteral("4.2.1+57"));
    EXPECT_EQ(h.presenter.toastKeys(), QStringList{"whatsNeww"});
    EXPECT_EQ(h.presenter.toasts[0].text, QStringLiteral("What\u2019s New?"));
    EXPECT_EQ(h.presenter.toasts[0].actionKey, QStringLiteral("checkItOut"));
    h.presenter.toasts[0].onActionClick();
    EXPECT_EQ(h.presenter.whatsNew, 1);
    EXPECT_EQ(h.updates, 1);
    EXPECT_TRUE(h.manager->hasReleaseNotes());
    EXPECT_EQ(h.manager->releaseNotesMap().value(QStringLiteral("version")).toString(), QStringLiteral("4.2.1"));

    // Within 24 hours, notes known, not forced: no download, and What's New is not offered again.
    h.presenter.toasts.clear();
    h.check();
    EXPECT_EQ(h.remote->fetched.size(), 1);
    EXPECT_TRUE(h.presenter.toasts.isEmpty());

    // The settings row forces a check and says when all is up to date.
    h.check(true, true);
    EXPECT_EQ(h.remote->fetched.size(), 2);
    EXPECT_EQ(h.presenter.toastKeys(), QStringList{"appUpdateMessage"});
    EXPECT_FALSE(h.presenter.toasts[0].showActionButton);
    EXPECT_EQ(h.updates, 2);
}

TEST(UpdateManager, TheSettingsRowSaysWhenTheCheckCouldNotBeMade)
{
    // An unreachable document: a check from the settings row says so; the
    // daily check at start-up stays silent.
    Harness h;
    h.remote->reply = Left(QStringLiteral("Connection refused"));
    h.check();
    EXPECT_TRUE(h.presenter.toasts.isEmpty());
    h.check(true, true);
    EXPECT_EQ(h.presenter.toastKeys(), QStringList{"updateCheckFailed"});
    EXPECT_EQ(h.presenter.toasts[0].text, QStringLiteral("The app could not check for updates. Please try again later."));
    EXPECT_FALSE(h.presenter.toasts[0].showActionButton);

    // A document without the versions of this platform reads as a failed check too.
    h.presenter.toasts.clear();
    h.remote->reply = Right(QByteArray(R"({"appVersion": {}})"));
    h.check(true, true);
    EXPECT_EQ(h.presenter.toastKeys(), QStringList{"updateCheckFailed"});
}

TEST(UpdateManager, NotDueInAFreshProcessReadsTheDocumentSilently)
{
    Harness h;
    h.remote->reply = Right(documentWith("4.0.0", "4.3.0")); // an optional update exists
    h.prefs->lastCheck = kUpdateManagerNow - 23 * kUpdateManagerHour - 59 * 60'000;
    h.prefs->savedVersion = QStringLiteral("4.1.0+3"); // updated since What's New was last offered
    h.check();
    EXPECT_EQ(h.remote->fetched.size(), 1);
    EXPECT_EQ(h.prefs->lastCheck, kUpdateManagerNow - 23 * kUpdateManagerHour - 59 * 60'000); // a silent read stores nothing
    EXPECT_EQ(h.manager->latestVersionText(), QStringLiteral("4.3.0"));
    EXPECT_EQ(h.presenter.toastKeys(), QStringList{"whatsNeww"}); // no update toast, only What's New
    EXPECT_EQ(h.prefs->savedVersion, QStringLiteral("4.2.1+57"));

    // An unreadable stored version ends the What's New test quietly.
    Harness broken;
    broken.remote->reply = Right(documentWith("4.0.0", "4.2.1"));
    broken.prefs->lastCheck = kUpdateManagerNow - kUpdateManagerHour;
    broken.prefs->savedVersion = QStringLiteral("garbage");
    EXPECT_NO_THROW(broken.check());
    EXPECT_TRUE(broken.presenter.toasts.isEmpty());
    EXPECT_EQ(broken.prefs->savedVersion, QStringLiteral("garbage"));
}

TEST(UpdateManager, TwentyFourWholeHours)
{
    struct Case {
        std::optional<qint64> last;
        bool due;
    };
    const Case cases[] = {
        {std::nullopt, true},
        {kUpdateManagerNow - 24 * kUpdateManagerHour + 60'000, false}, // 23 h 59 min
        {kUpdateManagerNow - 24 * kUpdateManagerHour, true},
        {kUpdateManagerNow - 100 * kUpdateManagerHour, true},
        {kUpdateManagerNow + kUpdateManagerHour, false}, // a time stamp in the future
    };
    for (const auto &c : cases)
        EXPECT_EQ(isCheckForUpdateMoreThan24Hours(c.last, kUpdateManagerNow), c.due) << (c.last ? *c.last : -1);
}

namespace {
// A storage host on 127.0.0.1 that serves the document only to a request that accepts JSON.
const char *kUpdateManagerServer = R"PY(
import http.server, sys
body = open(sys.argv[1], 'rb').read()
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path != '/public/home/orvane/desktopApp/version_control/orvd-update-info.json':
            self.send_response(404); self.end_headers(); return
        if self.headers.get('Accept') != 'application/json':
            self.send_response(406); self.end_headers(); return
        self.send_response(200); self.send_header('Content-Type', 'application/json')
        self.send_header('Content-Length', str(len(body))); self.end_headers(); self.wfile.write(body)
    def log_message(self, *a): pass
s = http.server.HTTPServer(('127.0.0.1', 0), H)
print(s.server_address[1], flush=True)
s.serve_forever()
)PY";
} // namespace

TEST(UpdateManager, ReadsTheDocumentFromAStorageHost)
{
    const QString body = test::testRoot() + QStringLiteral("/doc.json");
    {
        QFile f(body);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(documentWith("4.0.0", "4.3.0"));
    }
    QProcess server;
    server.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kUpdateManagerServer), body});
    ASSERT_TRUE(server.waitForStarted(5000));
    ASSERT_TRUE(test::waitUntil([&] { return server.canReadLine(); }, 10s));
    const int port = server.readLine().trimmed().toInt();
    ASSERT_GT(port, 0);

    // The manager's own HTTP client, no fetch injected.
    FakePresenter presenter;
    auto prefs = std::make_shared<MemoryPreferences>();
    UpdateManagerEnvironment env;
    env.presenter = &presenter;
    env.preferences = prefs;
    env.packageInfo = [] { return PackageInfo{QStringLiteral("4.2.1"), QStringLiteral("57")}; };
    env.currentAccount = [] { return std::optional<AccountInfo>(AccountInfo{true}); };
    env.storageBase = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    UpdateManager manager(env);
    int updates = 0;
    manager.setUpdater(std::make_unique<CountingUpdater>(&updates));
    test::runTask(manager.checkForUpdate());
    EXPECT_EQ(presenter.toastKeys(), QStringList{"newUpdateAvailable"});
    EXPECT_TRUE(prefs->lastCheck.has_value());

    // A path the host does not serve.
    UpdateInfoFetcher fetcher;
    const auto notFound = test::runTask(fetcher.get(QUrl(QStringLiteral("http://127.0.0.1:%1/nothing").arg(port))));
    ASSERT_TRUE(notFound.isLeft());
    EXPECT_EQ(notFound.leftValue(), QStringLiteral("status 404"));

    // Without an updater nothing is fetched at all.
    UpdateManager bare(env);
    bare.setUpdater(nullptr);
    EXPECT_FALSE(test::runTask(bare.fetchUpdateInfo()));

    server.kill();
    server.waitForFinished();
}

TEST(PlatformUpdater, ConfiguredAtStartAndNeverInTheWay)
{
    // Without a host nothing happens and nothing fails.
    setHostEngine(nullptr);
    EXPECT_NO_THROW(test::runTask(configurePlatformUpdater()));

    auto project = engine::EngineProject::fromDataFolder(QStringLiteral("data"));
    project.aotLibraryPath = orvane::test::testAppModule();
    runner::EngineViewWindow window(project);
    ASSERT_TRUE(window.CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {640, 480}));
    setHostEngine(window.controller()->engine());
    auto *updater = window.controller()->engine()->pluginAs<plugins::AutoUpdaterService>();
    ASSERT_NE(updater, nullptr);
    // A storage host that refuses connections: the check fails in the background.
    test::runTask(configurePlatformUpdater(QUrl(QStringLiteral("http://127.0.0.1:9"))));
    EXPECT_EQ(updater->feedUrl(), QUrl(QStringLiteral("http://127.0.0.1:9/public/home/orvane/desktopApp/appcast.xml")));
    EXPECT_EQ(updater->scheduledCheckInterval(), 3600);
    EXPECT_TRUE(test::waitUntil([&] { return !updater->lastResult().error.isEmpty(); }, 10s));
    EXPECT_EQ(updater->lastResult().outcome, plugins::UpdateCheckResult::Outcome::Failed);
    // The feed lives on the configured storage host's https address.
    EXPECT_EQ(appcastUrl(storageBaseFromSetting(QStringLiteral("updates.orvane.test"))),
              QUrl(QStringLiteral("https://updates.orvane.test/public/home/orvane/desktopApp/appcast.xml")));
    setHostEngine(nullptr);
}

TEST(PlatformUpdater, WithoutAnUpdateHostNothingIsCheckedOrLookedUp)
{
    // The shipped settings name no update host.
    QSettings().remove(QString::fromLatin1(kUpdateHostKey));
    EXPECT_TRUE(defaultUpdateStorageBase().isEmpty());
    for (const char *text : {"", "   ", "https://"})
        EXPECT_TRUE(storageBaseFromSetting(QString::fromLatin1(text)).isEmpty()) << text;
    EXPECT_EQ(storageBaseFromSetting(QStringLiteral(" updates.orvane.test:8443 ")),
              QUrl(QStringLiteral("https://updates.orvane.test:8443")));

    auto project = engine::EngineProject::fromDataFolder(QStringLiteral("data"));
    project.aotLibraryPath = orvane::test::testAppModule();
    runner::EngineViewWindow window(project);
    ASSERT_TRUE(window.CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {640, 480}));
    setHostEngine(window.controller()->engine());
    auto *updater = window.controller()->engine()->pluginAs<plugins::AutoUpdaterService>();
    ASSERT_NE(updater, nullptr);
    test::runTask(configurePlatformUpdater());
    EXPECT_TRUE(updater->feedUrl().isEmpty()) << "no feed, so no check and no look-up";
    EXPECT_EQ(updater->scheduledCheckInterval(), 0);
    setHostEngine(nullptr);

    // The manager asks nothing of the network either, and a check from the
    // settings says why there is none.
    Harness h;
    UpdateManagerEnvironment none;
    none.fetch = [r = h.remote](QUrl url) { return updateManagerFakeFetch(std::move(url), r); };
    none.preferences = h.prefs;
    none.nowMs = [] { return kUpdateManagerNow; };
    none.presenter = &h.presenter;
    EXPECT_TRUE(none.storageBase.isEmpty());
    UpdateManager manager(std::move(none));
    test::runTask(manager.checkForUpdate(true, true));
    EXPECT_TRUE(h.remote->fetched.isEmpty());
    EXPECT_EQ(h.presenter.toastKeys(), QStringList{QStringLiteral("updateChecksOff")});
}

TEST(UpdatePreferencesStore, KeepsBothValuesInTheSettingsStore)
{
    // QSettings keeps the first config folder it saw: point it at this test's.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, test::testRoot() + QStringLiteral("/config"));
    SettingsUpdatePreferences prefs;
    EXPECT_FALSE(prefs.lastUpdateCheck());
    EXPECT_FALSE(prefs.lastSavedAppVersion());
    prefs.setLastUpdateCheck(kUpdateManagerNow);
    prefs.setLastSavedAppVersion(QStringLiteral("4.2.1+57"));
    SettingsUpdatePreferences again;
    EXPECT_EQ(again.lastUpdateCheck(), kUpdateManagerNow);
    EXPECT_EQ(again.lastSavedAppVersion(), QStringLiteral("4.2.1+57"));
    // A time stamp that is not a number counts as never checked.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .setValue(QStringLiteral("lastUpdateCheck"), QStringLiteral("yesterday"));
    EXPECT_FALSE(again.lastUpdateCheck());
}

TEST(UpdatePresenterBridge, ToastActionsRunOnceAndDieWithTheirToast)
{
    UpdatePresenterBridge bridge;
    QSignalSpy toasts(&bridge, &UpdatePresenterBridge::toastRequested);
    QSignalSpy screens(&bridge, &UpdatePresenterBridge::updateScreenRequested);
    int ran = 0;
    bridge.showToast(UpdateToast{"k", "Text", "update", "Update", true, [&ran] { ++ran; }});
    ASSERT_EQ(toasts.count(), 1);
    const QVariantMap toast = toasts.at(0).at(0).toMap();
    EXPECT_EQ(toast.value("text").toString(), QStringLiteral("Text"));
    const int id = toast.value("id").toInt();
    bridge.triggerToastAction(id);
    bridge.triggerToastAction(id);
    EXPECT_EQ(ran, 1);

    bridge.showToast(UpdateToast{"k", "Text", "update", "Update", true, [&ran] { ++ran; }});
    const int second = toasts.at(1).at(0).toMap().value("id").toInt();
    bridge.removeAllToasts();
    bridge.triggerToastAction(second); // a removed toast has no action any more
    EXPECT_EQ(ran, 1);

    UpdateScreenRequest request;
    request.isRequired = true;
    bridge.showUpdateScreen(request, true);
    ASSERT_EQ(screens.count(), 1);
    EXPECT_TRUE(screens.at(0).at(0).toMap().value("isRequired").toBool());
    EXPECT_TRUE(screens.at(0).at(1).toBool());
}

} // namespace update_manager_test
