/*
 * Decides which addresses asked for by an embedded dashboard load in the page and which open as an
 * issue or an issue list in the client. The decision depends only on its arguments;
 * handleNavigation supplies the current account, turns the answer into a QML page with properties
 * and pushes it. Printing takes two calls: the path from beginPrint must come back to finishPrint,
 * with m_printFile holding the file in between. The push sink and the print service are
 * process-wide overrides, used in place of the app's own when set.
 */
#include "app/screens/dashboard_web_view/bloc/dashboard_navigation.h"

#include "app/app_util/common_functions.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/issues/issues_endpoints.h"
#include "app/network/extensions/jql/jql.h"
#include "app/screens/home_screen/bloc/home_page.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/issue_list_screen/issue_actions/share_sheet.h"
#include "app/screens/issue_list_screen/view/issue_list_screen_controller.h"
#include "app/core/host_engine.h"
#include "plugins/web_view_print_service.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcDashboards, "orvane.dashboards")

using namespace Qt::Literals::StringLiterals;

namespace orvane::dashboards {

namespace {

using Kind = DashboardNavigationDecision::Kind;

DashboardNavigation::PushSink &pushSink()
{
    // Built on first use and returned by reference, so setPushSink assigns to the same object that
    // handleNavigation calls.
    static DashboardNavigation::PushSink sink;
    return sink;
}

// A plain pointer that is not owned here; whoever sets it must keep the service alive while it is
// set.
plugins::WebViewPrintService *g_printService = nullptr;

// A query parameter decoded as a browser form would send it ("+" is a blank).
QString queryValue(const QUrl &url, const QString &name)
{
    // The query has to be still encoded here: a blank sent as "+" can then be told from a real
    // plus, which is "%2B". So "a+b%2Bc" becomes "a%20b%2Bc" and decodes to "a b+c".
    QString query = url.query(QUrl::FullyEncoded);
    query.replace(u'+', u"%20"_s);
    // A missing name gives an empty string, so callers treat missing and empty alike.
    return QUrlQuery(query).queryItemValue(name, QUrl::FullyDecoded);
}

DashboardNavigationDecision openList(const QString &title, const QString &jql)
{
    DashboardNavigationDecision d;
    d.kind = Kind::OpenList;
    d.title = title;
    d.jql = jql;
    return d;
}

// The query links: a non-empty "jql" after "?jql=", else a non-empty "jqlQuery".
std::optional<DashboardNavigationDecision> queryLink(const QString &text, const QUrl &url, const QString &title)
{
    // This matches "jql" only as the first parameter, while "jqlQuery=" below matches anywhere in
    // the text. An empty value falls through: "?jql=&jqlQuery=a" gives the search "a".
    if (text.contains(u"?jql="_s)) {
        const QString jql = queryValue(url, u"jql"_s);
        if (!jql.isEmpty())
            return openList(u"Issues from "_s + title, jql);
    }
    if (text.contains(u"jqlQuery="_s)) {
        const QString jql = queryValue(url, u"jqlQuery"_s);
        if (!jql.isEmpty())
            return openList(u"Issues from "_s + title, jql);
    }
    return std::nullopt;
}

} // namespace

DashboardNavigationDecision decideDashboardNavigation(const QString &text, const QString &dashboardTitle,
                                                      const QString &accountBaseUrl)
{
    // With no account the base URL is empty, so the test below leaves each address to the page.
    const QUrl url(text);
    const QUrl own(accountBaseUrl);
    // Links to other sites load as they are; only the account's own pages are taken over.
    if (!url.isValid() || own.isEmpty() || !CommonFunctions::isSameOrigin(url, own))
        return {};

    const qsizetype browse = text.indexOf(u"/browse/"_s);
    if (browse >= 0) {
        // A search in the query outranks the key in the path: "/browse/ABC?jql=x" opens the search
        // "x", not the project ABC.
        if (text.contains(u"?jql="_s) || text.contains(u"jqlQuery="_s)) {
            if (auto d = queryLink(text, url, dashboardTitle))
                return *d;
            // The query named a search but held no text, so the page loads the link; the key in
            // its path is not tried.
            return {};
        }
        // The key ends where the path does: a query, fragment or further path is no part of it.
        QString key = text.mid(browse + 8);
        // The 8 characters skipped above are "/browse/" itself. From "/browse/ABC-1?page=2" that
        // leaves "ABC-1?page=2", which is cut to "ABC-1".
        const qsizetype end = key.indexOf(QRegularExpression(u"[?#/]"_s));
        if (end >= 0)
            key.truncate(end);
        // Decoding comes after the cut, so an encoded "%2F" or "%3F" stays part of the key and
        // does not end it.
        key = QUrl::fromPercentEncoding(key.toUtf8());
        if (key.isEmpty())
            return {};
        if (network::isIssueKeyOrId(key)) {
            DashboardNavigationDecision d;
            d.kind = Kind::OpenIssue;
            d.issueKey = key;
            return d;
        }
        // What is not an issue key or id is taken for a project key, which also serves as the
        // list's title. It comes from a URL, so it is quoted before it becomes part of the JQL.
        return openList(key, u"Project  = "_s + network::Jql::quote(key));
    }
    if (auto d = queryLink(text, url, dashboardTitle))
        return *d;
    return {};
}

QString dashboardPageUrl(const QString &viewUrl, const QString &baseUrl, bool isCloud)
{
    // The two parts are joined as they stand; no slash is added or removed between them.
    return isCloud ? baseUrl + viewUrl : viewUrl;
}

const QStringList &dashboardPageScripts()
{
    // Where a page lacks one of these elements, the lookup gives null or undefined and the call on
    // it throws. The separate try blocks keep that from stopping the rest of the same script's
    // page work.
    static const QStringList scripts{
        u"try{\n      window.alert=function(){};\n      }catch(e){}"_s,
        u"try{document.getElementById('aui-flag-container').remove();}catch(e){}"_s,
        u"try{document.getElementById('footer').remove();}catch(e){}"_s,
        u"try{document.getElementById('header').remove();}catch(e){}"_s,
        u"try{document.getElementById('navigation-app').remove();}catch(e){}"_s,
        u"try{document.getElementsByClassName('aui-page-header-inner')[0].remove();}catch(e){}"_s,
        u"try{document.getElementsByClassName('dashboard-tabs')[0].remove();}catch(e){}"_s,
        u"try{document.getElementById('ak-jira-navigation').remove();}catch(e){}"_s,
        u"try{document.getElementById('dashboard-content').style.marginLeft = 0;}catch(e){}"_s,
        u"try{document.getElementsByClassName('sc-cqCuEk')[0].remove();}catch(e){}"_s,
        u"try{document.getElementsByClassName('bJnnWo')[0].remove();}catch(e){}"_s,
        u"try{document.getElementsByClassName('css-1q0uvyz')[0].remove();}catch(e){console.log('error')}"_s,
    };
    return scripts;
}

DashboardNavigation *DashboardNavigation::instance()
{
    static auto *navigation = new DashboardNavigation;
    return navigation;
}

DashboardNavigation *DashboardNavigation::create(QQmlEngine *, QJSEngine *)
{
    // An object handed over by a singleton factory would otherwise belong to the QML engine, which
    // would delete it while instance() still returns the pointer.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

QString DashboardNavigation::pageUrl(const QString &viewUrl)
{
    const auto account = network::CurrentAccount::get();
    // Without an account there is no base URL to add. A bare path then has no scheme, and
    // navigateToDashboardWebView refuses it.
    if (!account)
        return viewUrl;
    return dashboardPageUrl(viewUrl, account->baseUrl, account->isCloud);
}

bool DashboardNavigation::navigateToDashboardWebView(const QString &viewUrl)
{
    const QUrl url(pageUrl(viewUrl));
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s)) {
        qCWarning(lcDashboards) << "a dashboard address that is not a web page was not opened";
        return false;
    }
    return webview::WebLinkLauncher::instance()->openInBrowser(url.toString(QUrl::FullyEncoded));
}

bool DashboardNavigation::handleNavigation(const QString &url, const QString &dashboardTitle, bool wide)
{
    const auto account = network::CurrentAccount::get();
    const auto d = decideDashboardNavigation(url, dashboardTitle, account ? account->baseUrl : QString());
    QUrl page;
    QVariantMap properties;
    switch (d.kind) {
    case Kind::Load:
        return true;
    case Kind::OpenIssue:
        page = QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/IssueDetailsScreen.qml"_s);
        properties = {{u"issue"_s, QVariantMap{{u"key"_s, d.issueKey}}}};
        break;
    case Kind::OpenList: {
        const QVariantMap list{{u"title"_s, d.title}, {u"jql"_s, d.jql}, {u"skipHomePageSave"_s, false}};
        // The opener answers with a page source and its properties; the push happens below, shared
        // with the issue case.
        const QVariantMap opened = issue_list::IssueListOpener::open(list, wide);
        page = opened.value(u"source"_s).toUrl();
        properties = opened.value(u"properties"_s).toMap();
        break;
    }
    }
    // A set sink replaces the navigator entirely, so no page reaches the app while one is set.
    if (pushSink())
        pushSink()(page, properties);
    else if (auto *navigator = AppNavigator::instance())
        navigator->pushRoute(page, properties);
    return false;
}

void DashboardNavigation::showDashboardList()
{
    const auto page = home::HomePageBuilder::build(u"dashboards"_s);
    if (!page)
        return;
    if (auto *registry = BlocRegistry::instance())
        registry->homeScreenBloc()->add(home::SetHomeScreen{*page});
}

bool DashboardNavigation::share(const QString &text) { return ShareSheet::current().share(text); }

void DashboardNavigation::setPushSink(PushSink sink) { pushSink() = std::move(sink); }

DashboardNavigation::DashboardNavigation(QObject *parent) : QObject(parent) {}

// Defined here, where QTemporaryFile is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
DashboardNavigation::~DashboardNavigation() = default;

QString DashboardNavigation::beginPrint()
{
    // QTemporaryFile creates the file for this user alone (0600).
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + u"/orvane_print_XXXXXX.pdf"_s);
    if (!file->open()) {
        qCWarning(lcDashboards) << "no file to print the dashboard into:" << file->errorString();
        // This also removes the file of an earlier rendering, so a late finishPrint for it is
        // turned away.
        m_printFile.reset();
        return {};
    }
    // Closing leaves the file on disk under its name, so the web view can write to it by path. It
    // is deleted when the QTemporaryFile object is destroyed.
    file->close();
    m_printFile = std::move(file);
    return m_printFile->fileName();
}

bool DashboardNavigation::finishPrint(const QString &path, bool rendered, const QString &title, const QString &url)
{
    if (!m_printFile || path != m_printFile->fileName())
        return false; // a rendering that a newer one replaced
    // Ownership leaves m_printFile, so a second call with the same path returns false. The early
    // returns below drop the last reference and thereby remove the file.
    std::shared_ptr<QTemporaryFile> file(m_printFile.release());
    if (!rendered) {
        qCWarning(lcDashboards) << "the dashboard page could not be rendered for printing";
        return false;
    }
    plugins::WebViewPrintService *service = g_printService ? g_printService : hostPlugin<plugins::WebViewPrintService>();
    if (!service) {
        qCWarning(lcDashboards) << "this host cannot print";
        return false;
    }
    plugins::WebViewPrintService::Document document{file->fileName(), title, url};
    // The callback holds its own reference, which keeps the file on disk after this function
    // returns, until the callback runs or is discarded.
    const bool shown = service->printPdf(document, [file]() mutable { file.reset(); });
    if (!shown)
        qCWarning(lcDashboards) << "the print dialog could not be shown";
    return shown;
}

void DashboardNavigation::setPrintServiceForTests(plugins::WebViewPrintService *service) { g_printService = service; }

} // namespace orvane::dashboards

#include "moc_dashboard_navigation.cpp"
