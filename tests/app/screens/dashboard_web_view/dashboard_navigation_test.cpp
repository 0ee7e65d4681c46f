// What the embedded dashboard does with a navigation: issue links open the
// issue, JQL links and project links open a list, everything else (and every
// other origin) loads in the page. The page address handed to the browser,
// and the private file a printed page passes through.

#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/network/app_service/active_account.h"
#include "app/screens/dashboard_web_view/bloc/dashboard_navigation.h"
#include "plugins/web_view_print_service.h"

#include <QFile>

#include <gtest/gtest.h>

namespace dashboard_navigation_test {

using namespace orvane;
using namespace orvane::dashboards;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDashboardNavigationSite = u"https://jira.example.com"_s;
const QString kTitle = u"Team board"_s;

struct NavigationCase {
    const char *name;
    QString url;
    DashboardNavigationDecision expected;
};

DashboardNavigationDecision load() { return {}; }
DashboardNavigationDecision issue(const QString &key) { return {DashboardNavigationDecision::Kind::OpenIssue, key, {}, {}}; }
DashboardNavigationDecision list(const QString &title, const QString &jql)
{
    return {DashboardNavigationDecision::Kind::OpenList, {}, title, jql};
}

void PrintTo(const NavigationCase &c, std::ostream *os) { *os << c.name; }

// The host's print dialog: records what it is given; the dialog "closes" when
// the test calls `close`.
class RecordingPrintDialog final : public plugins::WebViewPrintService
{
public:
    bool shows = true;
    QList<Document> documents;
    std::function<void()> close;
    bool printPdf(const Document &document, std::function<void()> finished) override
    {
        documents.append(document);
        if (shows)
            close = std::move(finished);
        return shows;
    }
};

class DashboardNavigationTable : public ::testing::TestWithParam<NavigationCase>
{
};

} // namespace

TEST_P(DashboardNavigationTable, decides)
{
    const NavigationCase &c = GetParam();
    EXPECT_EQ(decideDashboardNavigation(c.url, kTitle, kDashboardNavigationSite), c.expected) << c.url.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DashboardNavigationTable,
    ::testing::Values(
        NavigationCase{"issueKey", kDashboardNavigationSite + u"/browse/ABC-1"_s, issue(u"ABC-1"_s)},
        // The key ends at a query, a fragment or a further path.
        NavigationCase{"issueKeyWithQuery", kDashboardNavigationSite + u"/browse/ABC-12?focusedCommentId=5"_s, issue(u"ABC-12"_s)},
        NavigationCase{"issueKeyWithFragment", kDashboardNavigationSite + u"/browse/ABC-12#comment"_s, issue(u"ABC-12"_s)},
        NavigationCase{"issueKeyWithPath", kDashboardNavigationSite + u"/browse/ABC-12/attachments"_s, issue(u"ABC-12"_s)},
        NavigationCase{"projectKey", kDashboardNavigationSite + u"/browse/ABC"_s, list(u"ABC"_s, u"Project  = \"ABC\""_s)},
        // Something that is no issue key is quoted into the project list's JQL.
        NavigationCase{"oddKeyQuoted", kDashboardNavigationSite + u"/browse/a\"b-x"_s, list(u"a\"b-x"_s, u"Project  = \"a\\\"b-x\""_s)},
        NavigationCase{"browseJql", kDashboardNavigationSite + u"/browse/ABC-1?jql=project%20%3D%20ABC"_s,
                       list(u"Issues from Team board"_s, u"project = ABC"_s)},
        NavigationCase{"browseEmptyJqlButJqlQuery", kDashboardNavigationSite + u"/browse/ABC-1?jql=&jqlQuery=status+%3D+Done"_s,
                       list(u"Issues from Team board"_s, u"status = Done"_s)},
        NavigationCase{"browseEmptyJqlAlone", kDashboardNavigationSite + u"/browse/ABC-1?jql="_s, load()},
        NavigationCase{"searchJql", kDashboardNavigationSite + u"/issues/?jql=assignee%3DcurrentUser()"_s,
                       list(u"Issues from Team board"_s, u"assignee=currentUser()"_s)},
        // "jql" that is not the first parameter: loaded, unless a jqlQuery is there.
        NavigationCase{"jqlNotFirst", kDashboardNavigationSite + u"/issues/?filter=1&jql=x"_s, load()},
        NavigationCase{"jqlNotFirstWithJqlQuery", kDashboardNavigationSite + u"/issues/?filter=1&jql=x&jqlQuery=y"_s,
                       list(u"Issues from Team board"_s, u"y"_s)},
        NavigationCase{"dashboardItself", kDashboardNavigationSite + u"/secure/Dashboard.jspa?selectPageId=10000"_s, load()},
        // Another origin is never taken over.
        NavigationCase{"otherOrigin", u"https://evil.example/browse/ABC-1"_s, load()},
        NavigationCase{"otherPort", u"https://jira.example.com:8443/browse/ABC-1"_s, load()},
        NavigationCase{"otherScheme", u"http://jira.example.com/browse/ABC-1"_s, load()}),
    [](const ::testing::TestParamInfo<NavigationCase> &info) { return std::string(info.param.name); });

TEST(DashboardNavigation, pageUrlAndScripts)
{
    EXPECT_EQ(dashboardPageUrl(u"/jira/dashboards/10001"_s, kDashboardNavigationSite, true), kDashboardNavigationSite + u"/jira/dashboards/10001"_s);
    EXPECT_EQ(dashboardPageUrl(u"https://dc.example/secure/Dashboard.jspa?selectPageId=1"_s, kDashboardNavigationSite, false),
              u"https://dc.example/secure/Dashboard.jspa?selectPageId=1"_s);
    const QStringList &scripts = dashboardPageScripts();
    ASSERT_EQ(scripts.size(), 12);
    EXPECT_EQ(scripts.first(), u"try{\n      window.alert=function(){};\n      }catch(e){}"_s);
    EXPECT_TRUE(scripts.last().endsWith(u"catch(e){console.log('error')}"_s));
}

TEST(DashboardNavigation, theBrowserGetsWebPagesOnly)
{
    network::ActiveAccount account;
    account.baseUrl = kDashboardNavigationSite;
    account.isCloud = true;
    network::CurrentAccount::set(account);
    // Cloud: the site's base URL before the view path.
    EXPECT_EQ(DashboardNavigation::pageUrl(u"/jira/dashboards/7"_s), kDashboardNavigationSite + u"/jira/dashboards/7"_s);
    account.isCloud = false;
    network::CurrentAccount::set(account);
    EXPECT_FALSE(DashboardNavigation::navigateToDashboardWebView(u"javascript:alert(1)"_s));
    EXPECT_FALSE(DashboardNavigation::navigateToDashboardWebView(u"file:///etc/passwd"_s));
    EXPECT_FALSE(DashboardNavigation::navigateToDashboardWebView(QString()));
    network::CurrentAccount::set(std::nullopt);
}

TEST(DashboardNavigation, handledLinksPushTheirPageAndCancelTheNavigation)
{
    network::ActiveAccount account;
    account.baseUrl = kDashboardNavigationSite;
    network::CurrentAccount::set(account);
    QList<std::pair<QUrl, QVariantMap>> pushed;
    DashboardNavigation::setPushSink([&](const QUrl &page, const QVariantMap &p) { pushed.push_back({page, p}); });

    EXPECT_FALSE(DashboardNavigation::handleNavigation(kDashboardNavigationSite + u"/browse/ABC-1"_s, kTitle, false));
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_TRUE(pushed.at(0).first.toString().endsWith(u"IssueDetailsScreen.qml"_s));
    EXPECT_EQ(pushed.at(0).second.value(u"issue"_s).toMap().value(u"key"_s), u"ABC-1"_s);

    EXPECT_FALSE(DashboardNavigation::handleNavigation(kDashboardNavigationSite + u"/issues/?jql=x"_s, kTitle, false));
    ASSERT_EQ(pushed.size(), 2);
    EXPECT_TRUE(pushed.at(1).first.toString().endsWith(u"IssueListScreen.qml"_s));
    EXPECT_EQ(pushed.at(1).second.value(u"jql"_s), u"x"_s);
    EXPECT_EQ(pushed.at(1).second.value(u"title"_s), u"Issues from Team board"_s);

    EXPECT_TRUE(DashboardNavigation::handleNavigation(kDashboardNavigationSite + u"/secure/Dashboard.jspa"_s, kTitle, false));
    EXPECT_EQ(pushed.size(), 2);
    // A window exactly 600 on its shortest side is not wide.
    EXPECT_FALSE(DashboardNavigation::isWide(600, 900));
    EXPECT_TRUE(DashboardNavigation::isWide(601, 900));

    DashboardNavigation::setPushSink({});
    network::CurrentAccount::set(std::nullopt);
}

TEST(DashboardNavigation, aPrintedPageGoesThroughAPrivateFileThatIsRemovedAfterTheDialog)
{
    RecordingPrintDialog dialog;
    DashboardNavigation::setPrintServiceForTests(&dialog);
    DashboardNavigation *navigation = DashboardNavigation::instance();
    const QString url = kDashboardNavigationSite + u"/secure/Dashboard.jspa?selectPageId=1"_s;

    // The file the page is rendered into is readable by this user alone.
    const QString path = navigation->beginPrint();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
              QFile::Permissions());

    // Rendered: the dialog gets it; the file stays while the dialog is open.
    EXPECT_TRUE(navigation->finishPrint(path, true, kTitle, url));
    ASSERT_EQ(dialog.documents.size(), 1);
    EXPECT_EQ(dialog.documents.at(0).pdfPath, path);
    EXPECT_EQ(dialog.documents.at(0).title, kTitle);
    EXPECT_EQ(dialog.documents.at(0).url, url);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(navigation->finishPrint(path, true, kTitle, url)) << "handed over once";
    ASSERT_TRUE(dialog.close);
    dialog.close();
    EXPECT_FALSE(QFile::exists(path));

    // A failed rendering, a rendering a newer one replaced, and a dialog that
    // cannot be shown: no dialog stays behind and no file is left.
    const QString failed = navigation->beginPrint();
    EXPECT_FALSE(navigation->finishPrint(failed, false, kTitle, url));
    EXPECT_FALSE(QFile::exists(failed));
    const QString replaced = navigation->beginPrint();
    const QString newer = navigation->beginPrint();
    EXPECT_FALSE(QFile::exists(replaced));
    EXPECT_FALSE(navigation->finishPrint(replaced, true, kTitle, url));
    dialog.shows = false;
    EXPECT_FALSE(navigation->finishPrint(newer, true, kTitle, url));
    EXPECT_FALSE(QFile::exists(newer));
    EXPECT_EQ(dialog.documents.size(), 2);
    DashboardNavigation::setPrintServiceForTests(nullptr);
}

} // namespace dashboard_navigation_test
