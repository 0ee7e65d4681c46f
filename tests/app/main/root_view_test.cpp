// The root view tree loaded offscreen: the splash screen until the app bloc's
// first state, then the first screen of that state, and the update check on
// every state other than FirstTime and on each activation.

#include "app/app_localization/app_localization.h"
#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/main/app_recovery_ui.h"
#include "app/network/app_service/response_router.h"
#include "app/update_manager/update_manager.h"
#include "app/app_localization/asset_bundle.h"
#include "app/bloc/app_bloc.h"
#include "app/certificates_manager/certificates_manager.h"
#include "app/core/service_locator.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/bloc/bloc_registry.h"
#include "app/main/main_app_controller.h"
#include "app/main/database_key_gate.h"
#include "app/core/coro.h"
#include "app/main/main_common.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/theme_manager/theme_manager.h"
#include "app/window_manager/desktop_window_manager.h"
#include "tests/app/local_data/database_test_support.h"

#include <QCoro/QCoroTimer>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

Q_IMPORT_QML_PLUGIN(OrvanePlugin)

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using Prefs = local_data::SharedPreferenceWrapper;

namespace {

// Holds the app bloc's first read at the certificate step until opened.
class GatedCertificatesManager : public CertificatesManager
{
public:
    bool open = false;
    QCoro::Task<> init() override
    {
        while (!open)
            co_await QCoro::sleepFor(10ms);
    }
};

int g_updateChecks = 0;

// A key store that holds its answer, as one asking the user to unlock it does.
class UnlockPromptKeyStore final : public plugins::KeyStoreService
{
public:
    Done pending;
    void readSecret(const QString &, const QString &, Done done) override { pending = std::move(done); }
    void writeSecret(const QString &, const QString &, const QByteArray &, Done done) override
    {
        pending = std::move(done);
    }
    void answer(Status status)
    {
        Result r;
        r.status = status;
        r.reason = u"the user dismissed the unlock prompt"_s;
        std::exchange(pending, {})(r);
    }
};

QQuickItem *rootViewFindItem(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name && item->isVisible())
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = rootViewFindItem(child, name))
            return found;
    }
    return nullptr;
}

class RootViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppBlocValues::resetForTests();
        BlocRegistry::instance()->resetForTests();
        local_data::PreferenceStore::reload();
        AppBlocValues::setAppDatabaseForTests(database.get());
        wireAppWideServices();
        ServiceLocator::instance().registerLazySingleton<CertificatesManager>(
            [manager = certificates] { return manager; });
        AssetBundle::setRoot((orvane::test::sourceDir() + QStringLiteral("/assets")));
        theme::ThemeManager::instance().configure(FlavorType::desktop);
        localization::AppLocalization::reload();
        g_updateChecks = 0;
        MainAppController::setUpdateCheck([] { ++g_updateChecks; });
    }
    void TearDown() override
    {
        view.reset();
        BlocRegistry::instance()->resetForTests();
        MainAppController::setUpdateCheck({});
        ServiceLocator::instance().unregister<CertificatesManager>();
        window_manager::DesktopWindowManager::setShutdownStep({});
        Prefs::setContext({});
        network::CurrentAccount::set(std::nullopt);
        network::ApiService::reset();
        AppBlocValues::setAppDatabaseForTests(nullptr);
        AppBlocValues::resetForTests();
        local_data::PreferenceStore::reload();
    }

    void load()
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(u"qrc:/"_s);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(400, 800);
        view->setInitialProperties({{u"flavor"_s, u"desktop"_s}, {u"savedLocale"_s, u"en"_s}});
        view->setSource(QUrl(QString::fromLatin1(kRootViewUrl)));
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
    }

    QQuickItem *item(const QString &name) const { return rootViewFindItem(view->rootObject(), name); }

    MainAppController *controller() const { return view->rootObject()->findChild<MainAppController *>(); }

    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    std::shared_ptr<GatedCertificatesManager> certificates = std::make_shared<GatedCertificatesManager>();
    std::unique_ptr<QQuickView> view;
};

} // namespace

TEST_F(RootViewTest, splashUntilTheFirstStateThenTheFirstScreenOfThatState)
{
    enum Setup { FirstRun, SignedIn, TwoAccounts, SignedOut };
    struct Case {
        const char *name;
        Setup setup;
        QString screen;
        int updateChecks; // after the first state
    };
    const Case cases[] = {
        {"first run", FirstRun, u"validateUrlScreen"_s, 0},
        {"signed in", SignedIn, u"homeScreen"_s, 1},
        {"several accounts", TwoAccounts, u"manageAccountsScreen"_s, 1},
        {"signed out", SignedOut, u"validateUrlScreen"_s, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BlocRegistry::instance()->resetForTests();
        AppBlocValues::resetForTests();
        for (const char *key : {"isFirstTime", "isLoggedIn", "userAccountId"})
            local_data::PreferenceStore::instance().remove(QString::fromLatin1(key));
        runDb(database->customStatement(u"DELETE FROM user_table"_s));
        if (c.setup != FirstRun)
            Prefs::setIsFirstTime();
        local_data::User row;
        row.baseUrl = u"https://a.example"_s;
        row.username = u"ann"_s;
        if (c.setup == SignedIn) {
            Prefs::setIsLoggedIn(true);
            Prefs::setLastUserId(runDb(database->insertUser(row)));
        } else if (c.setup == TwoAccounts) {
            runDb(database->insertUser(row));
            row.username = u"bob"_s;
            runDb(database->insertUser(row));
            Prefs::setIsLoggedIn(false);
        } else if (c.setup == SignedOut) {
            Prefs::setIsLoggedIn(false);
        }
        certificates->open = false;
        g_updateChecks = 0;

        load();
        // The read is held at the certificate step: only the splash shows.
        ASSERT_TRUE(waitUntil([&] { return item(u"splashScreen"_s) != nullptr; }));
        spin(150);
        EXPECT_NE(item(u"splashScreen"_s), nullptr);
        EXPECT_EQ(item(u"appHome"_s), nullptr);
        EXPECT_EQ(g_updateChecks, 0);

        certificates->open = true;
        ASSERT_TRUE(waitFor([&] { return item(c.screen) != nullptr; }));
        EXPECT_EQ(item(u"splashScreen"_s), nullptr);
        EXPECT_NE(item(u"appHome"_s), nullptr);
        EXPECT_EQ(g_updateChecks, c.updateChecks);

        // Becoming active again checks for updates, except on a first run.
        controller()->onApplicationStateChanged(Qt::ApplicationInactive);
        controller()->onApplicationStateChanged(Qt::ApplicationActive);
        EXPECT_EQ(g_updateChecks, c.updateChecks * 2);
        view.reset();
    }
}

TEST_F(RootViewTest, aKeyStoreWaitingForItsUnlockIsToldAtOnceAndNothingStartsMeanwhile)
{
    UnlockPromptKeyStore store;
    DatabaseKeyGate::resetForTests();
    DatabaseKeyGate::setKeyStoreForTests(&store);
    certificates->open = true;
    // The start-up asks the key store and goes on to the window meanwhile.
    runDetached(DatabaseKeyGate::instance()->prepare(), u"preparing the key"_s);
    ASSERT_TRUE(store.pending);
    load();
    ASSERT_TRUE(waitUntil([&] { return item(u"keyStoreWaitingScreen"_s) != nullptr; }));
    EXPECT_EQ(item(u"keyStoreWaiting.title"_s)->property("text").toString(),
              u"Waiting for the key store to be unlocked"_s);
    EXPECT_TRUE(item(u"keyStoreWaiting.reason"_s)->property("text").toString().contains(u"key store"_s));
    EXPECT_EQ(item(u"splashScreen"_s), nullptr);
    EXPECT_EQ(item(u"validateUrlScreen"_s), nullptr);
    EXPECT_EQ(controller()->appBloc(), nullptr) << "nothing reads the accounts yet";

    // The prompt dismissed on a first start: the app goes on with its key file.
    store.answer(plugins::KeyStoreService::Status::Locked);
    ASSERT_TRUE(waitFor([&] { return item(u"validateUrlScreen"_s) != nullptr; }));
    EXPECT_EQ(item(u"keyStoreWaitingScreen"_s), nullptr);
    EXPECT_EQ(DatabaseKeyGate::instance()->stateName(), u"keyFile"_s);
    view.reset();
    DatabaseKeyGate::resetForTests();
}

TEST_F(RootViewTest, aFirstSignInTurnsTheValidationScreenIntoHome)
{
    certificates->open = true;
    load();
    ASSERT_TRUE(waitFor([&] { return item(u"validateUrlScreen"_s) != nullptr; }));
    EXPECT_EQ(g_updateChecks, 0);

    NewAccountValues values;
    values.baseUrl = u"https://a.example"_s;
    values.username = u"ann"_s;
    values.authenticationType = AccountAuthenticationType::PAT;
    values.authentication = u"Bearer tok"_s;
    BlocRegistry::instance()->appBloc()->add(AddUserToDatabase{values, {}});

    ASSERT_TRUE(waitFor([&] { return item(u"homeScreen"_s) != nullptr; }));
    EXPECT_EQ(item(u"validateUrlScreen"_s), nullptr);
    EXPECT_EQ(g_updateChecks, 1);
    // The navigator still holds only the home route.
    EXPECT_NE(item(u"homeRoute"_s), nullptr);
}

TEST_F(RootViewTest, certificateFailureShowsTheFirstScreenWithAToast)
{
    class FailingCertificatesManager : public CertificatesManager
    {
    public:
        QCoro::Task<> init() override
        {
            throw std::runtime_error("the certificate records cannot be read");
            co_return;
        }
    };
    ServiceLocator::instance().registerLazySingleton<CertificatesManager>(
        [] { return std::make_shared<FailingCertificatesManager>(); });
    load();
    ASSERT_TRUE(waitFor([&] { return item(u"validateUrlScreen"_s) != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return item(u"standardToast"_s) != nullptr; }));
    EXPECT_EQ(item(u"standardToast"_s)->property("message").toString(),
              u"The client certificates could not be loaded"_s);
}

TEST_F(RootViewTest, theRunningTreeShowsRecoveryUpdateAndLinkToasts)
{
    certificates->open = true;
    load();
    ASSERT_TRUE(waitFor([&] { return item(u"validateUrlScreen"_s) != nullptr; }));
    network::ResponseRouter::instance().reset();
    wireAppWideServices();

    // A refused client certificate on a request that is not a sign-in step.
    network::ApiResponse refused;
    refused.statusCode = 400;
    refused.body = "<html><center>No required SSL certificate was sent</center></html>";
    refused.requestUrl = u"https://a.example/rest/api/2/myself"_s;
    const network::ResponseCallback pass = [](const QVariant &v) { return v; };
    for (int i = 0; i < 2; ++i)
        network::ResponseRouter::instance().route(pass, u"Test"_s, false, false, QVariant::fromValue(refused),
                                                  refused.requestUrl);
    ASSERT_TRUE(waitFor([&] { return item(u"noticeToast"_s) != nullptr; }));
    EXPECT_EQ(DelightToastBar::shownToastBars().size(), 1) << "shown once";
    EXPECT_EQ(item(u"noticeToast"_s)->property("message").toString(), AppRecoveryUi::certificateErrorText());

    // An update notice replaces it; a refused link adds its toast.
    updates::UpdateManager::instance()->showUpdateToast(u"newUpdateAvailable"_s, u"New update available!"_s);
    ASSERT_EQ(DelightToastBar::shownToastBars().size(), 1);
    EXPECT_EQ(DelightToastBar::shownToastBars()[0]->contentProperties().value(u"message"_s).toString(),
              u"New update available!"_s);
    webview::WebLinkLauncher::instance()->openInBrowser(u"javascript:alert(1)"_s);
    ASSERT_TRUE(waitFor([&] { return item(u"standardToast"_s) != nullptr; }));
    EXPECT_EQ(item(u"standardToast"_s)->property("message").toString(), u"This link cannot be opened."_s);
    DelightToastBar::removeAll();
    network::ResponseRouter::instance().reset();
}
