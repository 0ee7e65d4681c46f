#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/core_widgets/web_view_utils/web_view_credentials.h"
#include "app/core_widgets/web_view_utils/web_view_widget_controller.h"
#include "plugins/basic_plugins.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::webview;

namespace {

template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(20))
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
    poll.start(10);
    loop.exec();
    return condition();
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QUrl hostFile(const char *name) { return QUrl::fromLocalFile(QStringLiteral(ORVANE_WEBVIEW_TEST_DIR "/") + QLatin1String(name)); }

// Resets the credential provider when a test ends.
struct ProviderScope {
    explicit ProviderScope(WebViewCredentials credentials)
    {
        setWebViewCredentialsProvider([credentials] { return credentials; });
    }
    ~ProviderScope() { setWebViewCredentialsProvider({}); }
};

} // namespace

// ---- decisions without a browser ------------------------------------------

TEST(WebViewOriginTest, SameSchemeHostAndPortOnly)
{
    struct Case {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"https://jira.example.test/secure/Dashboard.jspa", "https://jira.example.test", true},
        {"https://jira.example.test:443/x", "https://JIRA.example.test/", true},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", true},
        {"http://127.0.0.1:8081/a", "http://127.0.0.1:8080/", false},
        {"http://jira.example.test/", "https://jira.example.test/", false},
        {"https://evil.example.test/", "https://jira.example.test/", false},
        {"https://jira.example.test.evil.test/", "https://jira.example.test/", false},
        {"https://jira.example.test/", "", false},
        {"about:blank", "about:blank", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(isSameOrigin(QUrl(QString::fromLatin1(c.a)), QUrl(QString::fromLatin1(c.b))), c.same);
    }
}

TEST(WebViewControllerTest, ScriptsRunAtTheProgressStepsAndAtLoadStop)
{
    WebViewWidgetController controller;
    controller.setScripts({u"a()"_s, u"b()"_s});
    QSignalSpy runs(&controller, &WebViewWidgetController::runScripts);
    controller.handleLoadStarted(QUrl(u"https://jira.example.test/page"_s));
    EXPECT_TRUE(controller.loading());
    for (int percent : {10, 40, 45, 90, 100})
        controller.handleLoadProgress(percent);
    EXPECT_EQ(runs.count(), 2);
    EXPECT_EQ(runs.at(0).at(0).toStringList(), (QStringList{u"a()"_s, u"b()"_s}));
    EXPECT_DOUBLE_EQ(controller.progress(), 0.9);
    EXPECT_TRUE(controller.progressVisible());

    controller.handleLoadStopped(QUrl(u"https://jira.example.test/done"_s));
    EXPECT_EQ(runs.count(), 3);
    EXPECT_FALSE(controller.loading());
    EXPECT_FALSE(controller.progressVisible()); // gone although the progress stayed below 1
    EXPECT_DOUBLE_EQ(controller.progress(), 0.9);
    EXPECT_EQ(controller.currentUrl(), u"https://jira.example.test/done"_s);

    controller.handleHistoryUpdated(QUrl(u"https://jira.example.test/later"_s));
    EXPECT_EQ(controller.currentUrl(), u"https://jira.example.test/later"_s);
}

TEST(WebViewControllerTest, AuthenticationIsAnsweredOnlyWithALinkedCertificateOncePerLoad)
{
    {
        WebViewWidgetController none;
        none.handleLoadStarted(QUrl(u"https://jira.example.test/"_s));
        EXPECT_FALSE(none.answerAuthentication());
        EXPECT_EQ(none.certificateChoice({QVariantMap{{u"subject"_s, u"x"_s}}}), -1);
    }
    WebViewCredentials credentials;
    credentials.siteBaseUrl = QUrl(u"https://jira.example.test"_s);
    credentials.certificate = WebViewCertificate{u"/nonexistent/client.p12"_s, u"pw"_s};
    ProviderScope scope(credentials);
    WebViewWidgetController linked;
    EXPECT_TRUE(linked.hasCertificate());
    EXPECT_TRUE(linked.clientCertificate().isNull()); // the file does not read
    linked.handleLoadStarted(QUrl(u"https://jira.example.test/"_s));
    EXPECT_TRUE(linked.answerAuthentication());
    EXPECT_FALSE(linked.answerAuthentication());
    linked.handleLoadStarted(QUrl(u"https://jira.example.test/next"_s));
    EXPECT_TRUE(linked.answerAuthentication());
}

TEST(WebLinkLauncherTest, OnlyWebAndMailAddressesLeaveTheApplication)
{
    QList<QUrl> opened;
    plugins::UrlLauncherPlugin plugin([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    WebLinkLauncher *launcher = WebLinkLauncher::instance();
    launcher->setLauncher(&plugin);
    QSignalSpy toasts(launcher, &WebLinkLauncher::toastRequested);
    struct Case {
        const char *url;
        bool opens, toast;
    } cases[] = {
        {"https://docs.example.test/help", true, false},
        {"http://docs.example.test/help", true, false},
        {"mailto:support@example.test", true, false},
        {"", false, false},
        {"   ", false, false},
        {"file:///etc/passwd", false, true},
        {"javascript:alert(1)", false, true},
        {"smb://share/x", false, true},
        {"https://", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        toasts.clear();
        EXPECT_EQ(launcher->openInBrowser(QString::fromLatin1(c.url)), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        ASSERT_EQ(toasts.count(), c.toast ? 1 : 0);
        if (c.toast) {
            EXPECT_EQ(toasts.at(0).at(0).toString(), QLatin1String(WebLinkLauncher::kRefusedKey));
            EXPECT_FALSE(toasts.at(0).at(1).toString().isEmpty());
        }
    }
    launcher->setLauncher(nullptr);
}

TEST(WebViewScreenTest, OpensTheAddressOnceAndLeavesTheStack)
{
    for (const QString &url : {u"https://docs.example.test/guide"_s, QString()}) {
        SCOPED_TRACE(url.toStdString());
        QList<QUrl> opened;
        plugins::UrlLauncherPlugin plugin([&](const QUrl &u) {
            opened.append(u);
            return true;
        });
        WebLinkLauncher::instance()->setLauncher(&plugin);
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/"_s);
        view.setInitialProperties({{u"screenUrl"_s, url}});
        view.setSource(hostFile("ScreenHost.qml"));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        QObject *stack = view.rootObject();
        ASSERT_TRUE(waitUntil([&] { return stack->property("closeRequests").toInt() == 1; }));
        EXPECT_TRUE(waitUntil([&] { return stack->property("depth").toInt() == 1; }));
        spin(50);
        EXPECT_EQ(stack->property("closeRequests").toInt(), 1);
        if (url.isEmpty())
            EXPECT_TRUE(opened.isEmpty());
        else
            EXPECT_EQ(opened, (QList<QUrl>{QUrl(url)}));
        WebLinkLauncher::instance()->setLauncher(nullptr);
    }
}

// ---- a real browser against local pages -----------------------------------

class WebViewPageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = new QTemporaryDir;
        s_server = new QProcess;
        s_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        s_server->start(u"python3"_s, {QStringLiteral(ORVANE_WEBVIEW_TEST_DIR "/page_server.py"), s_folder->path()});
        ASSERT_TRUE(s_server->waitForStarted());
        ASSERT_TRUE(waitUntil([] { return s_server->canReadLine(); }, std::chrono::seconds(60)));
        const QJsonObject hello = QJsonDocument::fromJson(s_server->readLine()).object();
        const QJsonObject ports = hello.value(u"ports"_s).toObject();
        s_site = ports.value(u"site"_s).toInt();
        s_other = ports.value(u"other"_s).toInt();
        s_tls = ports.value(u"tls"_s).toInt();
        s_p12 = hello.value(u"p12"_s).toString();
        s_p12Password = hello.value(u"p12Password"_s).toString();
        ASSERT_GT(s_site, 0);
        QObject::connect(s_server, &QProcess::readyReadStandardOutput, [] {
            while (s_server->canReadLine())
                s_requests.append(QJsonDocument::fromJson(s_server->readLine()).object());
        });
    }

    static void TearDownTestSuite()
    {
        s_server->closeWriteChannel();
        if (!s_server->waitForFinished(5000))
            s_server->kill();
        delete s_server;
        delete s_folder;
    }

    void SetUp() override { s_requests.clear(); }

    static QString siteUrl(int port, const QString &path, const char *scheme = "http")
    {
        return QString::fromLatin1(scheme) + u"://127.0.0.1:"_s + QString::number(port) + path;
    }

    // The requests one server received for a path (without its query).
    static QList<QJsonObject> received(const char *server, const QString &path)
    {
        QList<QJsonObject> out;
        for (const QJsonObject &r : std::as_const(s_requests)) {
            if (r.value(u"server"_s).toString() == QLatin1String(server) &&
                r.value(u"path"_s).toString().section(u'?', 0, 0) == path)
                out.append(r);
        }
        return out;
    }

    // Shows one web view on `url` and waits until its first load has stopped.
    std::unique_ptr<QQuickView> show(const QString &url, const QStringList &scripts = {})
    {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(u"qrc:/"_s);
        view->setInitialProperties({{u"pageUrl"_s, url}, {u"pageScripts"_s, scripts}});
        view->setSource(hostFile("WidgetHost.qml"));
        EXPECT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        WebViewWidgetController *c = controllerOf(*view);
        EXPECT_TRUE(c);
        if (!c)
            return view;
        // The browser reports the load later; a load has stopped once it was seen under way and then not.
        auto seen = std::make_shared<std::pair<bool, bool>>(false, false);
        QObject::connect(c, &WebViewWidgetController::loadStateChanged, c, [c, seen] {
            if (c->loading())
                seen->first = true;
            else if (seen->first)
                seen->second = true;
        });
        EXPECT_TRUE(waitUntil([seen] { return seen->second; }));
        return view;
    }

    static WebViewWidgetController *controllerOf(QQuickView &view)
    {
        if (!view.rootObject())
            return nullptr;
        auto *widget = view.rootObject()->property("widget").value<QObject *>();
        return widget ? qobject_cast<WebViewWidgetController *>(widget->property("controller").value<QObject *>())
                      : nullptr;
    }

    static QObject *browserOf(QQuickView &view)
    {
        return view.rootObject()->property("widget").value<QObject *>()->property("view").value<QObject *>();
    }

    static inline QTemporaryDir *s_folder = nullptr;
    static inline QProcess *s_server = nullptr;
    static inline QList<QJsonObject> s_requests;
    static inline int s_site = 0, s_other = 0, s_tls = 0;
    static inline QString s_p12, s_p12Password;
};

TEST_F(WebViewPageTest, CredentialGoesToTheSiteOriginOnly)
{
    struct Case {
        const char *name;
        QByteArray header, value;
        bool cloud;
        QString path;            // on the site, or on the other port when `onOther`
        bool onOther;
        bool siteGetsCredential; // on the first request
    } cases[] = {
        {"data center authorization", "authorization", "Basic b3J2YW5lOnNlY3JldA==", false, u"/page"_s, false, true},
        {"web login cookie", "cookie", "JSESSIONID=4F2A; atlassian.xsrf.token=B7", false, u"/page"_s, false, true},
        {"cloud", "authorization", "Basic b3J2YW5lOnNlY3JldA==", true, u"/page"_s, false, false},
        {"page on another port", "authorization", "Basic b3J2YW5lOnNlY3JldA==", false, u"/page"_s, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s_requests.clear();
        WebViewCredentials credentials;
        credentials.siteBaseUrl = QUrl(siteUrl(s_site, u"/"_s));
        credentials.isCloud = c.cloud;
        credentials.headerName = c.header;
        credentials.headerValue = c.value;
        ProviderScope scope(credentials);

        const char *first = c.onOther ? "other" : "site";
        auto view = show(siteUrl(c.onOther ? s_other : s_site, c.path));
        ASSERT_TRUE(controllerOf(*view));
        ASSERT_TRUE(waitUntil([&] { return !received(first, c.path).isEmpty(); }));
        const QJsonObject headers = received(first, c.path).front().value(u"headers"_s).toObject();
        EXPECT_EQ(headers.value(QString::fromLatin1(c.header)).toString(),
                  c.siteGetsCredential ? QString::fromLatin1(c.value) : QString());
        // The page's image and frame come from the other port: never with the credential.
        ASSERT_TRUE(waitUntil([&] {
            return !received("other", u"/pixel.png"_s).isEmpty() && !received("other", u"/frame"_s).isEmpty();
        }));
        for (const char *path : {"/pixel.png", "/frame"})
            for (const QJsonObject &r : received("other", QString::fromLatin1(path)))
                EXPECT_FALSE(r.value(u"headers"_s).toObject().contains(QString::fromLatin1(c.header))) << path;
        for (const QJsonObject &r : std::as_const(s_requests))
            EXPECT_EQ(r.value(u"headers"_s).toObject().value(u"user-agent"_s).toString(),
                      QLatin1String(WebViewWidgetController::kUserAgent));
    }
}

// A redirect from the site to another origin is followed without the
// credential, every time: the browser would otherwise repeat the headers of the
// request it follows. Repeated, because a late check loses only some races.
TEST_F(WebViewPageTest, CredentialNeverFollowsARedirectToAnotherOrigin)
{
    WebViewCredentials credentials;
    credentials.siteBaseUrl = QUrl(siteUrl(s_site, u"/"_s));
    credentials.headerName = "authorization";
    credentials.headerValue = "Basic b3J2YW5lOnNlY3JldA==";
    ProviderScope scope(credentials);

    struct Hop {
        const char *start;   // on the site
        const char *server;  // where the chain ends
        const char *end;
    };
    const Hop hops[] = {{"/redirect", "other", "/landing"}, {"/chain", "site", "/home"}};
    for (int round = 0; round < 20; ++round) {
        const Hop &hop = hops[round % 10 == 9 ? 1 : 0];
        SCOPED_TRACE(std::string(hop.start) + " round " + std::to_string(round));
        s_requests.clear();
        auto view = show(siteUrl(s_site, QString::fromLatin1(hop.start) + u"?round="_s + QString::number(round)));
        ASSERT_TRUE(controllerOf(*view));
        ASSERT_TRUE(waitUntil([&] { return !received(hop.server, QString::fromLatin1(hop.end)).isEmpty(); }));
        const QList<QJsonObject> first = received("site", QString::fromLatin1(hop.start));
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(first.front().value(u"headers"_s).toObject().value(u"authorization"_s).toString(),
                  QString::fromLatin1(credentials.headerValue));
        int toOther = 0;
        for (const QJsonObject &r : std::as_const(s_requests)) {
            if (r.value(u"server"_s).toString() != u"other"_s)
                continue;
            ++toOther;
            EXPECT_FALSE(r.value(u"headers"_s).toObject().contains(u"authorization"_s))
                << r.value(u"path"_s).toString().toStdString();
        }
        EXPECT_GT(toOther, 0);
    }
}

TEST_F(WebViewPageTest, ScriptsRunInOrderWhileThePageLoads)
{
    ProviderScope scope(WebViewCredentials{});
    const QStringList scripts{
        u"window.__runs = (window.__runs || 0) + 1; document.title = 'runs:' + window.__runs;"_s,
        u"document.title = document.title + '|second';"_s,
    };
    auto view = show(siteUrl(s_site, u"/page"_s), scripts);
    ASSERT_TRUE(controllerOf(*view));
    QObject *browser = browserOf(*view);
    ASSERT_TRUE(waitUntil([&] { return browser->property("title").toString().endsWith(u"|second"_s); }));
    const QString title = browser->property("title").toString();
    EXPECT_TRUE(title.startsWith(u"runs:"_s)) << title.toStdString();
    EXPECT_GE(title.section(u':', 1).section(u'|', 0, 0).toInt(), 1);

    WebViewWidgetController *c = controllerOf(*view);
    EXPECT_FALSE(c->progressVisible());
    EXPECT_EQ(c->currentUrl(), siteUrl(s_site, u"/page"_s));
}

TEST_F(WebViewPageTest, NavigationCallbackDecidesThePagesNavigations)
{
    ProviderScope scope(WebViewCredentials{});
    auto view = show(siteUrl(s_site, u"/page"_s));
    ASSERT_TRUE(controllerOf(*view));
    QObject *browser = browserOf(*view);
    QMetaObject::invokeMethod(browser, "runJavaScript", Q_ARG(QString, u"location.href = '"_s + siteUrl(s_site, u"/blocked"_s) + u"'"_s));
    spin(500);
    EXPECT_TRUE(received("site", u"/blocked"_s).isEmpty());
    QMetaObject::invokeMethod(browser, "runJavaScript", Q_ARG(QString, u"document.getElementById('next').click()"_s));
    EXPECT_TRUE(waitUntil([&] { return !received("site", u"/next"_s).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return controllerOf(*view)->currentUrl().endsWith(u"/next"_s); }));
}

TEST_F(WebViewPageTest, ClientCertificateRequestIsAnsweredWithTheLinkedCertificate)
{
    struct Case {
        const char *name;
        std::optional<WebViewCertificate> certificate;
        QJsonValue presented;
    } cases[] = {
        {"linked certificate", WebViewCertificate{s_p12, s_p12Password}, QJsonValue(u"orvane-client"_s)},
        {"no certificate", std::nullopt, QJsonValue(QJsonValue::Null)},
        {"wrong password", WebViewCertificate{s_p12, u"not-it"_s}, QJsonValue(QJsonValue::Null)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s_requests.clear();
        WebViewCredentials credentials;
        credentials.siteBaseUrl = QUrl(siteUrl(s_tls, u"/"_s, "https"));
        credentials.certificate = c.certificate;
        ProviderScope scope(credentials);
        auto view = show(siteUrl(s_tls, u"/page"_s, "https"));
        ASSERT_TRUE(controllerOf(*view));
        ASSERT_TRUE(waitUntil([&] { return !received("tls", u"/page"_s).isEmpty(); }));
        EXPECT_EQ(received("tls", u"/page"_s).front().value(u"clientCert"_s), c.presented);
    }
}

TEST_F(WebViewPageTest, AuthenticationRequestIsAnsweredWithEmptyCredentialsWhenACertificateIsLinked)
{
    WebViewCredentials credentials;
    credentials.siteBaseUrl = QUrl(siteUrl(s_tls, u"/"_s, "https"));
    credentials.certificate = WebViewCertificate{s_p12, s_p12Password};
    ProviderScope scope(credentials);
    auto view = show(siteUrl(s_tls, u"/auth"_s, "https"));
    ASSERT_TRUE(controllerOf(*view));
    ASSERT_TRUE(waitUntil([&] { return received("tls", u"/auth"_s).size() >= 2; }));
    const QList<QJsonObject> requests = received("tls", u"/auth"_s);
    EXPECT_FALSE(requests.front().value(u"headers"_s).toObject().contains(u"authorization"_s));
    // An empty user name and password: "Basic " and the Base64 of ":".
    EXPECT_EQ(requests.at(1).value(u"headers"_s).toObject().value(u"authorization"_s).toString(), u"Basic Og=="_s);
}
