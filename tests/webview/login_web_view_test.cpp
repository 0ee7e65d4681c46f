// The web sign-in in a real browser against a fake Data Center site: the
// site's login page sets Jira's logged-in cookie, the view probes the site
// with the site's cookies, stores the account (type Cookie) and reaches the
// greeting; a page asking for a permission is refused.

#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/certificates_manager/certificates_manager.h"
#include "app/core_widgets/icons/icon_image_providers.h"
#include "app/core/service_locator.h"
#include "app/local_data/local_database/app_database.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"
#include "app/main/main_common.h"
#include "app/network/app_service/api_service.h"
#include "app/screens/login/login_web_view_controller.h"
#include "tests/fake_jira/fake_jira.h"

#include <QCoro/QCoroTask>

#include <QEventLoop>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    if (condition())
        return true;
    poll.start(20);
    loop.exec();
    return condition();
}

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

const QByteArray kUser = R"({"name":"dana","key":"JIRAUSER1","displayName":"Dana Mercer","emailAddress":"dana@demo.example",
    "timeZone":"Europe/Berlin","avatarUrls":{"48x48":"https://avatars.example/dana48.png"}})";

class LoginWebViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppBlocValues::resetForTests();
        BlocRegistry::instance()->resetForTests();
        local_data::AppDatabase::Options options;
        options.filePath = folder.path() + u"/accounts.sqlite"_s;
        database = std::make_unique<local_data::AppDatabase>(options);
        AppBlocValues::setAppDatabaseForTests(database.get());
        wireAppWideServices();
        CertificatesManager::registerInstance();
        AppBloc::checkApp(FlavorConfig{u"desktop"_s});
    }
    void TearDown() override
    {
        view.reset();
        BlocRegistry::instance()->resetForTests();
        ServiceLocator::instance().unregister<CertificatesManager>();
        network::ApiService::reset();
        AppBlocValues::setAppDatabaseForTests(nullptr);
        AppBlocValues::resetForTests();
    }

    void open(const QString &url)
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(u"qrc:/"_s);
        icons::registerIconProviders(view->engine());
        view->setSource(QUrl::fromLocalFile(QStringLiteral(ORVANE_WEBVIEW_TEST_DIR "/LoginHost.qml")));
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        AppNavigator::instance()->pushRoute(QUrl(u"qrc:/Orvane/screens/login/view/LoginWebViewScreen.qml"_s),
                                            {{u"title"_s, u"Sign in"_s}, {u"url"_s, url}, {u"isApiService"_s, false}});
    }
    QQuickItem *item(const QString &name) const { return findItem(view->rootObject(), name); }

    QTemporaryDir folder;
    std::unique_ptr<local_data::AppDatabase> database;
    fake::FakeJira site;
    std::unique_ptr<QQuickView> view;
};

} // namespace

TEST_F(LoginWebViewTest, TheSitesLoggedInCookieLeadsToTheGreeting)
{
    const QString base = site.httpUrl();
    fake::Route login = fake::Route::json(u"GET"_s, u"/"_s, 200,
        "<html><body>login<script>setTimeout(function() { location.href = '/secure/Dashboard.jspa' }, 300)"
        "</script></body></html>");
    login.headers = {{u"Content-Type"_s, u"text/html"_s}, {u"Set-Cookie"_s, u"atlassian.xsrf.token=BX12_lin; Path=/"_s}};
    fake::Route dashboard = fake::Route::json(u"GET"_s, u"/secure/Dashboard.jspa"_s, 200, "<html><body>home</body></html>");
    dashboard.headers = {{u"Content-Type"_s, u"text/html"_s}};
    site.setRoutes({login, dashboard,
                    fake::Route::json(u"GET"_s, u"/rest/api/2/serverInfo"_s, 200,
                                      R"({"baseUrl":")" + base.toUtf8() + R"(","version":"9.12.2"})"),
                    fake::Route::json(u"GET"_s, u"/rest/auth/1/session"_s, 200, kUser),
                    fake::Route::json(u"GET"_s, u"/rest/api/2/user"_s, 200, kUser)});
    open(base + u"/"_s);
    ASSERT_TRUE(eventually([&] { return item(u"greetingScreen"_s) != nullptr; })) << "no greeting; requests: " << [&] {
        QStringList paths;
        for (const auto &r : site.requests())
            paths << r.method + u' ' + r.path;
        return paths.join(u", "_s).toStdString();
    }();
    // The picture once the page change has played out.
    QQuickItem *stack = item(u"navigatorStack"_s);
    ASSERT_TRUE(stack);
    EXPECT_TRUE(eventually([&] { return !stack->property("busy").toBool() && !item(u"loginWebViewScreen"_s); }));
    view->grabWindow().save(qEnvironmentVariable("ORVANE_RENDER_DIR", folder.path()) + u"/web_sign_in_greeting.png"_s);

    const auto users = QCoro::waitFor(database->getAllUsers()->first());
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users[0].baseUrl, base);
    EXPECT_EQ(users[0].username, u"dana"_s);
    EXPECT_EQ(users[0].authenticationType, u"Cookie"_s);
    EXPECT_TRUE(users[0].authentication.value_or(QString()).startsWith(u"atlassian.xsrf.token=BX12_lin; "_s));

    int sessions = 0;
    for (const auto &r : site.requests()) {
        if (r.path == u"/rest/api/2/serverInfo"_s) {
            EXPECT_TRUE(r.header(u"cookie"_s).value_or(QString()).contains(u"atlassian.xsrf.token=BX12_lin"_s));
        }
        if (r.path == u"/rest/auth/1/session"_s)
            ++sessions;
    }
    EXPECT_EQ(sessions, 1) << "one attempt at a time";
}

TEST_F(LoginWebViewTest, APagesPermissionRequestIsDenied)
{
    fake::Route page = fake::Route::json(u"GET"_s, u"/"_s, 200,
        "<html><head><title>asking</title></head><body><h2>Sign in to Jira</h2><p>Your site's login page</p><script>"
        "navigator.geolocation.getCurrentPosition(function() { document.title = 'permission:granted' },"
        " function(e) { document.title = 'permission:' + (e.code === 1 ? 'denied' : 'error' + e.code) })"
        "</script></body></html>");
    page.headers = {{u"Content-Type"_s, u"text/html"_s}};
    site.setRoutes({page});
    open(site.httpUrl() + u"/"_s);
    eventually([&] { return item(u"loginWebView.browser"_s) != nullptr; });
    ASSERT_TRUE(eventually([&] {
        QQuickItem *browser = item(u"loginWebView.browser"_s);
        return browser && browser->property("title").toString().startsWith(u"permission:"_s);
    })) << (item(u"loginWebView.browser"_s) ? item(u"loginWebView.browser"_s)->property("title").toString().toStdString() : "");
    EXPECT_EQ(item(u"loginWebView.browser"_s)->property("title").toString(), u"permission:denied"_s);
    // A zoom in springs back to the page's own scale; a zoom out stays.
    QQuickItem *browser = item(u"loginWebView.browser"_s);
    browser->setProperty("zoomFactor", 2.0);
    EXPECT_TRUE(eventually([&] { return qFuzzyCompare(browser->property("zoomFactor").toDouble(), 1.0); }))
        << browser->property("zoomFactor").toDouble();
    browser->setProperty("zoomFactor", 0.8);
    EXPECT_TRUE(eventually([&] { return qFuzzyCompare(browser->property("zoomFactor").toDouble(), 0.8); }))
        << browser->property("zoomFactor").toDouble();
    // The page's script ends before the page has loaded; the loader leaves once it has.
    EXPECT_TRUE(eventually([&] { return item(u"loginWebView.loader"_s) == nullptr; }));
    view->grabWindow().save(qEnvironmentVariable("ORVANE_RENDER_DIR", folder.path()) + u"/web_sign_in_page.png"_s);
}
