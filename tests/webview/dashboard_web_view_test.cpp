// The dashboard web view in a real browser against a local fake dashboard:
// the site's chrome is stripped (PNG), an issue link pushes the issue page and
// a JQL link a list, a feature permission is refused, a link to another
// origin carries no credential, the back arrow of the home page sets the
// dashboard list, and the menu's print hands the rendered page to the print
// dialog.

#include "app/core_widgets/web_view_utils/web_view_credentials.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/app_service/active_account.h"
#include "app/screens/dashboard_web_view/bloc/dashboard_navigation.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/home_screen/bloc/list_home_pages.h"
#include "plugins/web_view_print_service.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(20))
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

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString renderFolder()
{
    const QString base = qEnvironmentVariableIsSet("ORVANE_RENDER_DIR") ? qEnvironmentVariable("ORVANE_RENDER_DIR")
                                                                        : QDir::currentPath() + u"/renders"_s;
    const QString folder = base + u"/DashboardWebView"_s;
    QDir().mkpath(folder);
    return folder;
}

class DashboardWebViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_server = new QProcess;
        s_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        s_server->start(u"python3"_s, {QStringLiteral(ORVANE_WEBVIEW_TEST_DIR "/dashboard_pages.py")});
        ASSERT_TRUE(s_server->waitForStarted());
        ASSERT_TRUE(waitFor([] { return s_server->canReadLine(); }, std::chrono::seconds(30)));
        const QJsonObject ports = QJsonDocument::fromJson(s_server->readLine()).object().value(u"ports"_s).toObject();
        s_site = ports.value(u"site"_s).toInt();
        s_other = ports.value(u"other"_s).toInt();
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
    }

    void SetUp() override
    {
        s_requests.clear();
        network::ActiveAccount account;
        account.baseUrl = site(QString());
        account.isCloud = false;
        network::CurrentAccount::set(account);
        webview::WebViewCredentials credentials;
        credentials.siteBaseUrl = QUrl(site(u"/"_s));
        credentials.headerName = "authorization";
        credentials.headerValue = "Basic ZGVtbzpzZWNyZXQ=";
        webview::setWebViewCredentialsProvider([credentials] { return credentials; });
        dashboards::DashboardNavigation::setPushSink(
            [this](const QUrl &page, const QVariantMap &properties) { pushed.push_back({page, properties}); });
        home::registerListHomePages();
    }
    void TearDown() override
    {
        view.reset();
        dashboards::DashboardNavigation::setPushSink({});
        webview::setWebViewCredentialsProvider({});
        network::CurrentAccount::set(std::nullopt);
    }

    static QString site(const QString &path) { return u"http://127.0.0.1:"_s + QString::number(s_site) + path; }
    static QList<QJsonObject> received(const char *server, const QString &path)
    {
        QList<QJsonObject> out;
        for (const QJsonObject &r : std::as_const(s_requests))
            if (r.value(u"server"_s).toString() == QLatin1String(server) &&
                r.value(u"path"_s).toString().section(u'?', 0, 0) == path)
                out.append(r);
        return out;
    }

    QObject *browser() const
    {
        auto *page = view->rootObject()->property("dashboard").value<QObject *>();
        auto *widget = page->findChild<QObject *>(u"dashboardWebViewWidget"_s);
        return widget ? widget->property("view").value<QObject *>() : nullptr;
    }
    void run(const QString &script) { QMetaObject::invokeMethod(browser(), "runJavaScript", Q_ARG(QString, script)); }
    QString title() const { return browser()->property("title").toString(); }

    void show()
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(u"qrc:/"_s);
        view->setInitialProperties({{u"viewUrl"_s, site(u"/secure/Dashboard.jspa?selectPageId=10000"_s)}});
        view->setSource(QUrl::fromLocalFile(QStringLiteral(ORVANE_WEBVIEW_TEST_DIR "/DashboardHost.qml")));
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(browser());
        ASSERT_TRUE(waitFor([&] { return !received("site", u"/secure/Dashboard.jspa"_s).isEmpty(); }));
        // The request can reach the site before the view has said it loads: wait for the whole page.
        ASSERT_TRUE(waitFor([&] {
            return !browser()->property("loading").toBool() && browser()->property("loadProgress").toInt() == 100;
        }));
    }

    std::unique_ptr<QQuickView> view;
    QList<std::pair<QUrl, QVariantMap>> pushed;
    static inline QProcess *s_server = nullptr;
    static inline QList<QJsonObject> s_requests;
    static inline int s_site = 0, s_other = 0;
};

} // namespace

TEST_F(DashboardWebViewTest, thePageLosesItsChromeAndItsLinksOpenTheClientsScreens)
{
    show();
    // The dashboard page went with the account's credential.
    EXPECT_EQ(received("site", u"/secure/Dashboard.jspa"_s).front().value(u"headers"_s).toObject().value(u"authorization"_s),
              u"Basic ZGVtbzpzZWNyZXQ="_s);
    // The page's scripts run as it loads and once more when it has loaded; the loading flag can
    // drop before that last run has reached the page, so the probe is asked until it settles.
    const QString probe = u"document.title = ['header','footer','aui-flag-container'].map(i => !!document.getElementById(i)).join(',')"
                          " + '|' + document.getElementsByClassName('dashboard-tabs').length"
                          " + '|' + document.getElementById('dashboard-content').style.marginLeft"_s;
    int polls = 0;
    EXPECT_TRUE(waitFor([&] {
        if (title() == u"false,false,false|0|0px"_s)
            return true;
        if (polls++ % 10 == 0)
            run(probe);
        return false;
    })) << title().toStdString();
    pause(300);
    ASSERT_TRUE(view->grabWindow().save(renderFolder() + u"/01_dashboard_without_chrome.png"_s));

    run(u"document.getElementById('issue').click()"_s);
    ASSERT_TRUE(waitFor([&] { return pushed.size() == 1; }));
    EXPECT_TRUE(pushed.at(0).first.toString().endsWith(u"IssueDetailsScreen.qml"_s));
    EXPECT_EQ(pushed.at(0).second.value(u"issue"_s).toMap().value(u"key"_s), u"ABC-1"_s);

    run(u"document.getElementById('list').click()"_s);
    ASSERT_TRUE(waitFor([&] { return pushed.size() == 2; }));
    EXPECT_EQ(pushed.at(1).second.value(u"jql"_s), u"project=ABC"_s);
    EXPECT_EQ(pushed.at(1).second.value(u"title"_s), u"Issues from Team overview"_s);
    pause(300);
    EXPECT_TRUE(received("site", u"/browse/ABC-1"_s).isEmpty()) << "the browser never followed the issue link";
    EXPECT_TRUE(received("site", u"/issues/"_s).isEmpty());
}

TEST_F(DashboardWebViewTest, aPermissionIsRefusedAndAnotherOriginGetsNoCredential)
{
    show();
    run(u"navigator.geolocation.getCurrentPosition(() => document.title = 'granted',"
        " e => document.title = 'refused:' + e.code)"_s);
    ASSERT_TRUE(waitFor([&] { return title().startsWith(u"refused"_s) || title() == u"granted"_s; }));
    EXPECT_TRUE(title().startsWith(u"refused"_s)) << title().toStdString();

    run(u"document.getElementById('away').click()"_s);
    ASSERT_TRUE(waitFor([&] { return !received("other", u"/elsewhere"_s).isEmpty(); }));
    EXPECT_TRUE(pushed.isEmpty());
    EXPECT_FALSE(received("other", u"/elsewhere"_s).front().value(u"headers"_s).toObject().contains(u"authorization"_s));
}

TEST_F(DashboardWebViewTest, theBackArrowOfTheHomePageSetsTheDashboardList)
{
    show();
    auto *back = view->rootObject()->findChild<QQuickItem *>(u"dashboardWebBack"_s);
    ASSERT_TRUE(back);
    QMetaObject::invokeMethod(back, "clicked");
    auto *homeBloc = BlocRegistry::instance()->homeScreenBloc();
    ASSERT_TRUE(waitFor([&] { return homeBloc->currentHomePage().kind == u"dashboards"_s; }));
    EXPECT_TRUE(homeBloc->currentHomePage().source.toString().endsWith(u"DashboardListScreen.qml"_s));
}

TEST_F(DashboardWebViewTest, printHandsTheRenderedPageToThePrintDialog)
{
    struct RecordingDialog final : plugins::WebViewPrintService {
        QList<Document> documents;
        QByteArray head;
        std::function<void()> close;
        bool printPdf(const Document &document, std::function<void()> finished) override
        {
            documents.append(document);
            QFile file(document.pdfPath);
            if (file.open(QIODevice::ReadOnly))
                head = file.read(5);
            close = std::move(finished);
            return true;
        }
    } dialog;
    dashboards::DashboardNavigation::setPrintServiceForTests(&dialog);
    show();
    auto *page = view->rootObject()->property("dashboard").value<QObject *>();
    auto *more = page->findChild<QQuickItem *>(u"dashboardWebMore"_s);
    ASSERT_TRUE(more);
    QMetaObject::invokeMethod(more, "clicked");
    auto *menu = page->findChild<QObject *>(u"dashboardWebMenu"_s);
    ASSERT_TRUE(menu);
    auto *content = menu->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(content);
    // The menu's rows are the Repeater's items: found through the item tree.
    std::function<QQuickItem *(QQuickItem *)> find = [&](QQuickItem *item) -> QQuickItem * {
        if (item->objectName() == u"dashboardWebMenu_print"_s)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = find(child))
                return found;
        return nullptr;
    };
    auto *print = find(content);
    ASSERT_TRUE(print);
    QMetaObject::invokeMethod(print, "clicked");

    ASSERT_TRUE(waitFor([&] { return dialog.documents.size() == 1; }, std::chrono::seconds(30)));
    EXPECT_EQ(dialog.head, QByteArray("%PDF-"));
    EXPECT_EQ(dialog.documents.at(0).title, u"Team overview"_s);
    EXPECT_TRUE(dialog.documents.at(0).url.contains(u"/secure/Dashboard.jspa"_s));
    EXPECT_FALSE(menu->property("opened").toBool()) << "the menu closes first";
    const QString path = dialog.documents.at(0).pdfPath;
    ASSERT_TRUE(dialog.close);
    dialog.close();
    EXPECT_FALSE(QFile::exists(path));
    dashboards::DashboardNavigation::setPrintServiceForTests(nullptr);
}
