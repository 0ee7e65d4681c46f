// The sign-in screens in the running root view, offscreen, against the fake
// site: the site URL, then the token or password sign-in, the greeting and the
// home screen, typed and clicked as a person would. Each screen passed is
// saved as a picture ($ORVANE_RENDER_DIR, else the test folder).

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "app/bloc/app_bloc.h"
#include "app/certificates_manager/certificates_manager.h"
#include "app/config_manager/sign_in_settings.h"
#include "app/core/service_locator.h"
#include "app/core_widgets/icons/icon_image_providers.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/login/bloc/validate_url_bloc.h"
#include "app/main/main_app_controller.h"
#include "app/main/main_common.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/response_router.h"
#include "app/network/extensions/authentication/authentication_api_calls.h"
#include "app/screens/login/bloc/generate_token_bloc.h"
#include "app/screens/login/login_common_functions.h"
#include "app/theme_manager/app_fonts.h"
#include "app/theme_manager/controls_style.h"
#include "app/theme_manager/theme_manager.h"
#include "tests/app/local_data/database_test_support.h"
#include "tests/fake_jira/fake_jira.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QTest>

#include "tests/support/analytics_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include "tests/support/test_paths.h"

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using Prefs = local_data::SharedPreferenceWrapper;

namespace {

class OpenCertificates : public CertificatesManager
{
public:
    QCoro::Task<> init() override { co_return; }
    QCoro::Task<> updateSecurityContext() override { co_return; }
};

QQuickItem *signInScreensFindItem(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem *found = signInScreensFindItem(*it, name))
            return found;
    }
    return nullptr;
}

QByteArray serverInfo(const QString &baseUrl, const QString &version, const QString &displayUrl = {})
{
    QByteArray body = R"({"baseUrl":")" + baseUrl.toUtf8() + R"(","version":")" + version.toUtf8() +
                      R"(","deploymentType":"Server","serverTitle":"Jira")";
    if (!displayUrl.isEmpty())
        body += R"(,"displayUrl":")" + displayUrl.toUtf8() + '"';
    return body + '}';
}

const QByteArray kSignInScreensMia = R"({"name":"mia","key":"JIRAUSER1","displayName":"Mia Berg","emailAddress":"mia@example.com",
    "timeZone":"Europe/Oslo","avatarUrls":{"48x48":"https://jira.example.com/mia48.png"}})";
const QByteArray kAnn = R"({"accountId":"5b10:ac8d","displayName":"Ann Lee","emailAddress":"ann@acme.example",
    "timeZone":"UTC","avatarUrls":{"48x48":"https://avatar.example/ann48.png"}})";

class SignInScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppBlocValues::resetForTests();
        BlocRegistry::instance()->resetForTests();
        local_data::PreferenceStore::reload();
        AppBlocValues::setAppDatabaseForTests(database.get());
        network::AuthenticateUser::resetClient();
        wireAppWideServices();
        ServiceLocator::instance().registerLazySingleton<CertificatesManager>(
            [] { return std::make_shared<OpenCertificates>(); });
        AssetBundle::setRoot((orvane::test::sourceDir() + QStringLiteral("/assets")));
        theme::ThemeManager::instance().configure(FlavorType::desktop);
        static bool styled = false;
        if (!styled) {
            theme::AppFonts::load(AssetBundle::root());
            theme::ControlsStyle::apply();
            styled = true;
        }
        localization::AppLocalization::reload(QLocale(QLocale::English));
        MainAppController::setUpdateCheck([] {});
        DelightToastBar::removeAll();
    }
    void TearDown() override
    {
        DelightToastBar::removeAll();
        view.reset();
        BlocRegistry::instance()->resetForTests();
        MainAppController::setUpdateCheck({});
        ServiceLocator::instance().unregister<CertificatesManager>();
        QSettings().remove(SignInSettings::kCloudDomainSuffixKey);
        Prefs::setContext({});
        network::CurrentAccount::set(std::nullopt);
        network::ApiService::reset();
        network::ResponseRouter::instance().reset();
        network::AuthenticateUser::resetClient();
        AppBlocValues::setAppDatabaseForTests(nullptr);
        AppBlocValues::resetForTests();
        local_data::PreferenceStore::reload();
    }

    void load()
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(u"qrc:/"_s);
        icons::registerIconProviders(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(900, 760);
        view->setInitialProperties({{u"flavor"_s, u"desktop"_s}, {u"savedLocale"_s, u"en"_s}});
        view->setSource(QUrl(QString::fromLatin1(kRootViewUrl)));
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(waitFor(u"validateUrlScreen"_s));
    }

    QQuickItem *item(const QString &name) const { return signInScreensFindItem(view->rootObject(), name); }
    bool waitFor(const QString &name, std::chrono::milliseconds timeout = 15s)
    {
        return waitUntil([&] { return item(name) != nullptr; }, timeout);
    }
    // Waits for the page to settle (transitions), then saves its picture.
    void capture(const QString &name)
    {
        spin(400);
        const QString dir = qEnvironmentVariableIsSet("ORVANE_RENDER_DIR") ? qEnvironmentVariable("ORVANE_RENDER_DIR")
                                                                           : testRoot() + u"/render"_s;
        QDir().mkpath(dir);
        view->grabWindow().save(dir + u"/"_s + name + u".png"_s);
    }

    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        settle(target);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Waits until a pushed page has slid into place.
    void settle(QQuickItem *target)
    {
        QPointF last(-1, -1);
        waitUntil([&] {
            const QPointF now = target->mapToScene(QPointF(0, 0));
            const bool still = now == last && now.x() >= 0 && now.x() < view->width();
            last = now;
            spin(50);
            return still;
        });
    }
    // Types into a form field as a person would: focus, then keys.
    void type(const QString &field, const QString &text)
    {
        QQuickItem *formField = item(field);
        ASSERT_NE(formField, nullptr) << field.toStdString();
        auto *input = formField->property("input").value<QQuickItem *>();
        ASSERT_NE(input, nullptr);
        settle(formField);
        input->setProperty("text", QString());
        input->forceActiveFocus();
        for (const QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
        ASSERT_EQ(input->property("text").toString(), text);
    }
    QString text(const QString &name) { return item(name) ? item(name)->property("text").toString() : QString(); }

    void finishThroughTheGreeting(const QString &greeting)
    {
        ASSERT_TRUE(waitFor(u"greetingScreen"_s));
        EXPECT_EQ(text(u"greeting.title"_s), greeting);
        EXPECT_EQ(AppNavigator::instance()->depth(), 1) << "the greeting is the only page";
        EXPECT_EQ(item(u"greeting.assets"_s), nullptr);
        EXPECT_EQ(item(u"greeting.tempo"_s), nullptr);
        capture(u"greeting"_s);
        click(u"greeting.skipButton"_s);
        ASSERT_TRUE(waitFor(u"homeScreen"_s));
        EXPECT_TRUE(waitUntil([&] { return item(u"greetingScreen"_s) == nullptr; }));
        capture(u"home_after_sign_in"_s);
        EXPECT_TRUE(waitUntil([&] { return item(u"greetingScreen"_s) == nullptr; }));
        // The greeting stores the assigned-to-me list; once shown, that list
        // stores itself as the home page with the same title and query.
        EXPECT_TRUE(waitUntil([] { return Prefs::getHomePageSelection().homePageSelection == u"SingleProject"_s; }));
        const auto home = Prefs::getHomePageSelection();
        EXPECT_EQ(home.title, u"assignedToMe"_s);
        EXPECT_EQ(home.jql, u"assignee = currentUser() order by created DESC"_s);
    }

    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    std::unique_ptr<QQuickView> view;
    fake::FakeJira site;
    AnalyticsRecorder analytics;
};

TEST_F(SignInScreensTest, aDataCenterSiteSignsInWithAPersonalAccessTokenThroughTheGreeting)
{
    const QString base = site.httpUrl() + u"/dc"_s;
    site.setRoutes({fake::Route::json("GET", "/dc/rest/api/2/serverInfo", 200, serverInfo(base, u"9.12.2"_s)),
                    fake::Route::json("GET", "/dc/rest/gadget/1.0/currentUser", 200, R"({"username":"mia"})"),
                    fake::Route::json("GET", "/dc/rest/api/2/user", 200, kSignInScreensMia)});
    load();
    capture(u"validate_url"_s);
    click(u"validateUrl.continueButton"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"standardToast"_s) != nullptr; }));
    EXPECT_EQ(item(u"standardToast"_s)->property("message").toString(), u"Please enter a URL"_s);
    EXPECT_TRUE(site.requests().isEmpty());

    type(u"validateUrl.urlField"_s, base + u"/secure/Dashboard.jspa"_s);
    click(u"validateUrl.continueButton"_s);
    ASSERT_TRUE(waitFor(u"generateTokenScreen"_s));
    EXPECT_NE(item(u"generateToken.backButton"_s), nullptr);
    capture(u"generate_token_pat"_s);
    // The fields and the empty-field message name what a token sign-in of Data Center asks for.
    EXPECT_EQ(item(u"generateToken.emailField"_s)->property("hintText").toString(), u"Username"_s);
    EXPECT_EQ(item(u"generateToken.tokenField"_s)->property("hintText").toString(), u"Personal access token"_s);
    click(u"generateToken.signInButton"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"standardToast"_s) != nullptr; }));
    EXPECT_EQ(item(u"standardToast"_s)->property("message").toString(),
              u"Please enter your user name and a personal access token."_s);
    type(u"generateToken.emailField"_s, u"mia"_s);
    type(u"generateToken.tokenField"_s, u"pat-secret"_s);
    click(u"generateToken.signInButton"_s);
    finishThroughTheGreeting(u"Greetings, Mia Berg"_s);

    for (const auto &r : site.requests()) {
        if (r.path.startsWith(u"/dc/rest/api/2/serverInfo"_s))
            EXPECT_FALSE(r.hasHeader(u"authorization"_s));
        else if (r.path.startsWith(u"/dc/rest/gadget"_s) || r.path == u"/dc/rest/api/2/user"_s) {
            EXPECT_EQ(r.header(u"authorization"_s), std::optional<QString>(u"Bearer pat-secret"_s));
        }
    }
    const auto current = runDb(database->getUser(*AppBlocValues::currentUserId()));
    EXPECT_EQ(current.authenticationType.value_or(QString()), u"PAT"_s);
    EXPECT_EQ(current.baseUrl.value_or(QString()), base);
}

TEST_F(SignInScreensTest, aSiteThatSignsInOnlyThroughTheWebSaysThisAppDoesNotOfferThat)
{
    // Jira's server information without a base URL: the site signs in only
    // through its own page, which this build has no way to show.
    site.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, R"({"version":"9.12.2"})")});
    load();
    type(u"validateUrl.urlField"_s, site.httpUrl());
    click(u"validateUrl.continueButton"_s);
    ASSERT_TRUE(waitFor(u"alertDialog"_s));
    EXPECT_EQ(text(u"dialogMessage"_s),
              u"This site allows sign-in only through its own web page, which this app does not offer."_s);
    // The address is right: this is no "Invalid URL".
    EXPECT_EQ(text(u"dialogTitle"_s), u"Web sign-in only"_s);
    EXPECT_EQ(item(u"generateTokenScreen"_s), nullptr);
    capture(u"web_sign_in_only"_s);
}

TEST_F(SignInScreensTest, aServerThatIsNotJiraIsAnInvalidUrlAndNothingIsStored)
{
    // Any JSON object at the sign-in calls: it answers, but it is not Jira.
    site.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, R"({"baseUrl":"x","ok":true})"),
                    fake::Route::json("GET", "/rest/gadget/1.0/currentUser", 200, R"({"ok":true})"),
                    fake::Route::json("GET", "/rest/api/2/user", 200, R"({"ok":true})")});
    load();
    const QString typed = u"  "_s + site.httpUrl() + u" "_s;
    type(u"validateUrl.urlField"_s, typed);
    click(u"validateUrl.continueButton"_s);
    ASSERT_TRUE(waitFor(u"alertDialog"_s));
    EXPECT_EQ(text(u"dialogTitle"_s), u"Invalid URL"_s);
    EXPECT_EQ(text(u"dialogMessage"_s),
              site.httpUrl() + u" answered (status 200), but it is not a Jira site. Check that the address is the one "
                               u"you see in your browser when you open Jira."_s);
    capture(u"not_jira"_s);
    click(u"dialogCancel"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"alertDialog"_s) == nullptr; }));
    EXPECT_EQ(item(u"validateUrl.urlField"_s)->property("text").toString(), typed) << "what was typed stays";
    EXPECT_EQ(item(u"generateTokenScreen"_s), nullptr);
    EXPECT_EQ(item(u"credentialsScreen"_s), nullptr);
    EXPECT_EQ(runDb(database->getUsersCount()), 0);
    // Only the probe went out: no credential was ever asked for.
    for (const auto &r : site.requests())
        EXPECT_EQ(r.path, u"/rest/api/2/serverInfo"_s);
}

TEST_F(SignInScreensTest, aProbeSentToAnotherSiteAsksAndGoesThereOnlyWhenAccepted)
{
    fake::FakeJira other;
    const QString target = other.httpUrl();
    other.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, serverInfo(target, u"9.12.2"_s))});
    fake::Route away = fake::Route::json("GET", "/rest/api/2/serverInfo", 302, "");
    away.headers.insert(u"Location"_s, target + u"/rest/api/2/serverInfo"_s);
    site.setRoutes({away});
    load();
    type(u"validateUrl.urlField"_s, site.httpUrl());
    click(u"validateUrl.continueButton"_s);
    ASSERT_TRUE(waitFor(u"alertDialog"_s));
    EXPECT_EQ(text(u"dialogMessage"_s), u"This address sends you to "_s + target + u". Sign in there instead?"_s);
    capture(u"redirected"_s);
    // Not accepted: the address typed stays and nothing goes on.
    click(u"dialogCancel"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"alertDialog"_s) == nullptr; }));
    EXPECT_EQ(item(u"validateUrl.urlField"_s)->property("text").toString(), site.httpUrl());
    EXPECT_EQ(item(u"generateTokenScreen"_s), nullptr);
    click(u"validateUrl.continueButton"_s);
    ASSERT_TRUE(waitFor(u"alertDialog"_s));
    click(u"dialogSubmit"_s);
    ASSERT_TRUE(waitFor(u"generateTokenScreen"_s));
    EXPECT_EQ(item(u"validateUrl.urlField"_s)->property("text").toString(), target);
}

// A server that takes the probe and does not answer: after 3 s the wait says
// so and Cancel gives the form back; the late answer opens nothing.
TEST_F(SignInScreensTest, aProbeThatGetsNoAnswerOffersCancelAndItsLateAnswerIsDropped)
{
    fake::Route slow = fake::Route::json("GET", "/rest/api/2/serverInfo", 200, serverInfo(site.httpUrl(), u"9.12.2"_s));
    slow.delayMs = 5000;
    site.setRoutes({slow});
    load();
    type(u"validateUrl.urlField"_s, site.httpUrl());
    click(u"validateUrl.continueButton"_s);
    const auto waiting = [&] { return item(u"validateUrlWaiting"_s) && item(u"validateUrlWaiting"_s)->isVisible(); };
    ASSERT_TRUE(waitUntil(waiting, std::chrono::seconds(10)));
    EXPECT_EQ(text(u"validateUrlWaitingText"_s), u"Still waiting for the site…"_s);
    capture(u"probe_waiting"_s);
    click(u"validateUrlWaitCancel"_s);
    ASSERT_TRUE(waitUntil([&] { return !waiting(); }));
    EXPECT_EQ(BlocRegistry::instance()->validateUrlBloc()->stateMap().value(u"kind"_s), u"initial"_s);
    // The answer comes after all: it is dropped.
    spin(3000);
    EXPECT_EQ(BlocRegistry::instance()->validateUrlBloc()->stateMap().value(u"kind"_s), u"initial"_s);
    EXPECT_EQ(item(u"generateTokenScreen"_s), nullptr);
    EXPECT_EQ(item(u"alertDialog"_s), nullptr);
    EXPECT_EQ(item(u"validateUrl.urlField"_s)->property("text").toString(), site.httpUrl());
}

TEST_F(SignInScreensTest, anOlderDataCenterSiteSignsInWithAPassword)
{
    const QString base = site.httpUrl() + u"/old"_s;
    site.setRoutes({fake::Route::json("GET", "/old/rest/api/2/serverInfo", 200, serverInfo(base, u"8.13.9"_s)),
                    fake::Route::json("GET", "/old/rest/api/2/user", 200, kSignInScreensMia)});
    load();
    type(u"validateUrl.urlField"_s, base);
    click(u"validateUrl.continueButton"_s);
    ASSERT_TRUE(waitFor(u"credentialsScreen"_s));
    EXPECT_TRUE(waitUntil([&] { return analytics.count(u"credentialScreenLoaded"_s) == 1; }));
    EXPECT_EQ(analytics.count(u"credentialPage"_s), 1);
    type(u"credentials.usernameField"_s, u"mia"_s);
    type(u"credentials.passwordField"_s, u"pw"_s);
    // The eye shows the password and hides it again.
    auto *password = item(u"credentials.passwordField"_s)->property("input").value<QQuickItem *>();
    EXPECT_EQ(password->property("echoMode").toInt(), 2);
    click(u"credentials.passwordField"_s); // the field itself does not toggle
    EXPECT_EQ(password->property("echoMode").toInt(), 2);
    capture(u"credentials"_s);
    click(u"credentials.signInButton"_s);
    finishThroughTheGreeting(u"Greetings, Mia Berg"_s);
    // Drawn again for the sign-in's loading and success states.
    EXPECT_GE(analytics.count(u"credentialPage"_s), 3);
    EXPECT_EQ(analytics.count(u"credentialsLoginButton"_s), 1);
    const auto user = site.requests();
    ASSERT_FALSE(user.isEmpty());
    EXPECT_EQ(user.last().header(u"authorization"_s),
              std::optional<QString>(u"Basic "_s + QString::fromLatin1(QByteArray("mia:pw").toBase64())));
}

TEST_F(SignInScreensTest, aCloudSiteSignsInWithAnEmailAddressAndAnApiToken)
{
    // The loopback host stands in for the Cloud domain.
    QSettings().setValue(SignInSettings::kCloudDomainSuffixKey, u"localhost"_s);
    const QString base = u"http://localhost:"_s + QString::number(QUrl(site.httpUrl()).port());
    fake::Route current = fake::Route::json("GET", "/rest/gadget/1.0/currentUser", 200, R"({"username":"ann"})");
    current.headers.insert(u"X-AACCOUNTID"_s, u"5b10:ac8d"_s);
    site.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, serverInfo(base, u"1001.0.0"_s, base)),
                    current, fake::Route::json("GET", "/rest/api/2/user", 200, kAnn)});
    load();
    type(u"validateUrl.urlField"_s, base + u"/browse/ABC-1"_s);
    click(u"validateUrl.continueButton"_s);
    ASSERT_TRUE(waitFor(u"generateTokenScreen"_s));
    // Not an e-mail address: refused before any request.
    site.clearRequests();
    type(u"generateToken.emailField"_s, u"ann"_s);
    type(u"generateToken.tokenField"_s, u"api-token"_s);
    click(u"generateToken.signInButton"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"standardToast"_s) != nullptr; }));
    EXPECT_EQ(item(u"standardToast"_s)->property("message").toString(),
              u"Please enter a valid e-mail address and token."_s);
    EXPECT_TRUE(site.requests().isEmpty());
    capture(u"generate_token_cloud"_s);

    type(u"generateToken.emailField"_s, u"ann@acme.example"_s);
    click(u"generateToken.signInButton"_s);
    finishThroughTheGreeting(u"Greetings, Ann Lee"_s);
    const auto sent = site.requests();
    ASSERT_FALSE(sent.isEmpty());
    // The user was read by the account id (the home list's searches follow it).
    EXPECT_TRUE(std::any_of(sent.cbegin(), sent.cend(),
                            [](const auto &r) { return r.queryValue(u"accountId"_s) == u"5b10:ac8d"_s; }));
    const auto stored = runDb(database->getUser(*AppBlocValues::currentUserId()));
    EXPECT_TRUE(stored.isCloud);
    EXPECT_EQ(stored.username.value_or(QString()), u"5b10:ac8d"_s);
    EXPECT_EQ(stored.cloudCustomDomainUrl.value_or(QString()), base);
}

TEST_F(SignInScreensTest, aRefusedTokenShowsTheAlertAndAnExpiredTokenReopensTheTokenScreenAlone)
{
    const QString base = site.httpUrl();
    site.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, serverInfo(base, u"9.12.2"_s)),
                    fake::Route::json("GET", "/rest/gadget/1.0/currentUser", 401, R"({"errorMessages":["no"]})")});
    load();
    type(u"validateUrl.urlField"_s, base);
    click(u"validateUrl.continueButton"_s);
    ASSERT_TRUE(waitFor(u"generateTokenScreen"_s));
    type(u"generateToken.emailField"_s, u"mia"_s);
    type(u"generateToken.tokenField"_s, u"wrong"_s);
    click(u"generateToken.signInButton"_s);
    const bool alerted = waitFor(u"alertDialog"_s);
    if (!alerted)
        capture(u"debug_refused"_s);
    ASSERT_TRUE(alerted) << BlocRegistry::instance()->generateTokenBloc()->property("state").toMap().value(u"kind"_s).toString().toStdString();
    EXPECT_EQ(text(u"dialogMessage"_s), u"Your user name or personal access token is not correct."_s);
    EXPECT_EQ(item(u"dialogCancel"_s), nullptr) << "one button, named by what it does";
    capture(u"generate_token_refused"_s);
    click(u"dialogSubmit"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"alertDialog"_s) == nullptr; }));
    EXPECT_FALSE(AppBlocValues::currentUserId().has_value());

    // A signed-in token account whose token the site no longer takes.
    AppNavigator::instance()->pop();
    ASSERT_TRUE(waitUntil([&] { return item(u"generateTokenScreen"_s) == nullptr; }));
    NewAccountValues values;
    values.baseUrl = base;
    values.username = u"mia"_s;
    values.authentication = u"Bearer expired"_s;
    values.authenticationType = AccountAuthenticationType::PAT;
    BlocRegistry::instance()->appBloc()->add(AddUserToDatabase{values, {}});
    ASSERT_TRUE(waitFor(u"homeScreen"_s));
    site.setRoutes({fake::Route::json("GET", "/rest/api/2/myself", 403, R"({"errorMessages":["forbidden"]})"),
                    fake::Route::json("GET", "/rest/gadget/1.0/currentUser", 401, "{}")});
    runTask(AppBloc::checkTimezoneAndUpdateValue());
    ASSERT_TRUE(waitFor(u"generateTokenScreen"_s));
    EXPECT_EQ(AppNavigator::instance()->depth(), 1);
    EXPECT_EQ(item(u"generateToken.backButton"_s), nullptr);
    auto *first = item(u"generateToken.emailField"_s)->property("input").value<QQuickItem *>();
    EXPECT_EQ(first->property("text").toString(), u"mia"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"standardToast"_s) != nullptr; }));
    EXPECT_EQ(item(u"standardToast"_s)->property("message").toString(), u"Session Expired! Generate a new token."_s);
    // The re-check carried the stored header.
    bool checked = false;
    for (const auto &r : site.requests())
        checked |= r.path == u"/rest/gadget/1.0/currentUser"_s &&
                   r.header(u"authorization"_s) == std::optional<QString>(u"Bearer expired"_s);
    EXPECT_TRUE(checked);
    capture(u"generate_token_expired"_s);

    // A renewed login goes straight home, as the only page.
    LoginCommonFunctions::handleMainNavigation(QString(), true, true);
    ASSERT_TRUE(waitFor(u"homeScreen"_s));
    EXPECT_EQ(item(u"greetingScreen"_s), nullptr);
    EXPECT_EQ(AppNavigator::instance()->depth(), 1);
    EXPECT_FALSE(network::ResponseRouter::instance().sessionExpiredShown());
}

} // namespace
