// The issue view pushed on the navigator with only a key, showing the fake
// Jira's issue through its own bloc: title, tabs and badge, the sections,
// the loading and error views, and the page's result on back.

#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "app/app_util/site_image_provider.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/recently_viewed_table.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"
#include "app/screens/issue_details_screen/view/issue_fields/value_section_presenter.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

const QUrl kPage(u"qrc:/Orvane/screens/issue_details_screen/view/IssueDetailsScreen.qml"_s);

class IssueDetailsScreenTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        issue_details::IssueDetailsScreenBloc::setRecentSinkForTests([](local_data::RecentlyViewed) {});
    }
    void TearDown() override
    {
        issue_details::IssueDetailsScreenBloc::setRecentSinkForTests({});
        FakeSiteTest::TearDown();
    }

    QByteArray fixture(const QString &name) const
    {
        QByteArray body = readFixture(u"issue_details/"_s + name);
        body.replace("{{baseUrl}}", jira.httpUrl().toUtf8());
        return body;
    }
    QList<Route> routes(int issueStatus = 200, int delayMs = 0) const
    {
        Route issue = Route::json("GET", "/rest/api/2/issue/SHOP-7", issueStatus,
                                  issueStatus == 200 ? fixture(u"dc_issue.json"_s)
                                                     : QByteArray(R"({"errorMessages":["Issue does not exist or you do not have permission to see it."]})"));
        issue.delayMs = delayMs;
        return {Route::json("POST", "/plugins/servlet/orn/viewissuefields", 200,
                            R"({"data":["customfield_10100","summary","labels","environment"]})"),
                issue,
                Route::json("GET", "/rest/api/2/issue/SHOP-7/watchers", 200, fixture(u"dc_watchers.json"_s)),
                Route::json("GET", "/rest/api/2/issue/SHOP-7/votes", 200, fixture(u"dc_voters.json"_s))};
    }

    static QString text(QQuickItem *item) { return item ? item->property("text").toString() : u"<none>"_s; }
};

} // namespace

TEST_F(IssueDetailsScreenTest, pushedWithAKeyShowsTheIssueAndClosesWithIt)
{
    jira.setRoutes(routes(200, 400));
    NavigatorHarness h(QSize(1280, 720));
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    SiteImageProvider::install(h.view->engine());
    NavigatorRoute *route = h.navigator()->pushRoute(kPage, {{u"issue"_s, QVariantMap{{u"key"_s, u"SHOP-7"_s}}}});
    ASSERT_NE(route, nullptr);

    // While loading: the placeholder, no actions, an empty badge.
    ASSERT_TRUE(h.waitForItem(u"detailsLoading"_s));
    EXPECT_EQ(h.item(u"refreshButton"_s), nullptr);
    EXPECT_EQ(text(h.item(u"issueTitle"_s)), u"SHOP-7"_s);
    QQuickItem *loadingBadge = findVisibleItem(h.item(u"tab1"_s), u"badge"_s);
    ASSERT_NE(loadingBadge, nullptr);
    EXPECT_EQ(text(loadingBadge->childItems().value(0)), u""_s);

    ASSERT_TRUE(h.waitForItem(u"sectionList"_s));
    ASSERT_TRUE(h.waitForItem(u"descriptionBlock0"_s));
    h.waitIdle();
    spin(300);
    h.save(u"issue_details_wide"_s);

    // Wide: the tabs sit in the title row, with the comment count as badge;
    // a page of its own keeps its back arrow at any width.
    EXPECT_NE(h.item(u"wideTabs"_s), nullptr);
    EXPECT_EQ(h.item(u"narrowTabs"_s), nullptr);
    EXPECT_NE(h.item(u"backButton"_s), nullptr);
    EXPECT_NE(h.item(u"refreshButton"_s), nullptr);
    QQuickItem *badge = findVisibleItem(h.item(u"tab1"_s), u"badge"_s);
    ASSERT_NE(badge, nullptr);
    ASSERT_FALSE(badge->childItems().isEmpty());
    EXPECT_EQ(text(badge->childItems().first()), u"2"_s);

    // Text sections show their values; the zero number and the unlisted field take no space.
    EXPECT_TRUE(text(h.item(u"descriptionBlock0"_s)).contains(u"order.pay(total);"_s));
    QQuickItem *ticket = h.item(u"section_customfield_10100"_s);
    ASSERT_NE(ticket, nullptr);
    EXPECT_GT(ticket->height(), 0);
    EXPECT_EQ(h.item(u"section_customfield_10200"_s), nullptr);
    EXPECT_EQ(h.item(u"section_customfield_10300"_s), nullptr);
    QQuickItem *labels = h.item(u"section_labels"_s);
    ASSERT_NE(labels, nullptr);
    EXPECT_GT(labels->height(), 0); // the labels section shows its chips

    // Closing hands the loaded issue to the opener.
    QVariant result;
    QObject::connect(route, &NavigatorRoute::finished, route, [&](const QVariant &v) { result = v; });
    QMetaObject::invokeMethod(route->item(), "close");
    ASSERT_TRUE(waitUntil([&] { return result.isValid(); }));
    const QVariantMap closed = result.toMap();
    EXPECT_EQ(closed.value(u"key"_s), u"SHOP-7"_s);
    EXPECT_EQ(closed.value(u"fields"_s).toMap().value(u"summary"_s), u"Checkout fails at the payment step"_s);
}

TEST_F(IssueDetailsScreenTest, narrowWindowShowsBackArrowAndTabsUnderTheBar)
{
    jira.setRoutes(routes());
    NavigatorHarness h(QSize(480, 800));
    SiteImageProvider::install(h.view->engine());
    NavigatorRoute *route = h.navigator()->pushRoute(kPage, {{u"issue"_s, QVariantMap{{u"key"_s, u"SHOP-7"_s}}}});
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(h.waitForItem(u"descriptionBlock0"_s));
    h.waitIdle();
    spin(300);
    h.save(u"issue_details_narrow"_s);
    ASSERT_NE(h.item(u"backButton"_s), nullptr);
    ASSERT_NE(h.item(u"narrowTabs"_s), nullptr);
    EXPECT_EQ(h.item(u"wideTabs"_s), nullptr);
    EXPECT_DOUBLE_EQ(h.item(u"narrowTabs"_s)->height(), 40);

    bool finished = false;
    QObject::connect(route, &NavigatorRoute::finished, route, [&](const QVariant &) { finished = true; });
    h.click(h.item(u"backButton"_s));
    EXPECT_TRUE(waitUntil([&] { return finished; }));
}

TEST_F(IssueDetailsScreenTest, failedLoadShowsJirasMessageAndRetryLoadsAgain)
{
    jira.setRoutes(routes(404));
    NavigatorHarness h(QSize(1280, 720));
    NavigatorRoute *route = h.navigator()->pushRoute(kPage, {{u"issue"_s, QVariantMap{{u"key"_s, u"SHOP-7"_s}}}});
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(h.waitForItem(u"detailsError"_s));
    h.waitIdle();
    spin(100);
    h.save(u"issue_details_error"_s);
    EXPECT_EQ(text(h.item(u"detailsErrorMessage"_s)),
              u"Issue does not exist or you do not have permission to see it."_s);
    EXPECT_EQ(h.item(u"refreshButton"_s), nullptr);

    jira.setRoutes(routes());
    h.click(h.item(u"detailsRetryButton"_s));
    ASSERT_TRUE(h.waitForItem(u"descriptionBlock0"_s));
    EXPECT_EQ(h.item(u"detailsError"_s), nullptr);
}

TEST_F(IssueDetailsScreenTest, theEditPencilOpensTheFormOnTheLoadedIssueAndTheIssueLoadsAgainAfterIt)
{
    jira.setRoutes(routes());
    NavigatorHarness h(QSize(1280, 720));
    SiteImageProvider::install(h.view->engine());
    ASSERT_NE(h.navigator()->pushRoute(kPage, {{u"issue"_s, QVariantMap{{u"key"_s, u"SHOP-7"_s}}}}), nullptr);
    // No edit before the issue has loaded; the comments list only after it, too.
    ASSERT_TRUE(h.waitForItem(u"detailsLoading"_s));
    EXPECT_EQ(h.item(u"editButton"_s), nullptr);
    EXPECT_EQ(h.item(u"commentsList"_s), nullptr);
    ASSERT_TRUE(h.waitForItem(u"editButton"_s));
    h.waitIdle();

    const auto issueLoads = [this] {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.method == u"GET"_s && r.path == u"/rest/api/2/issue/SHOP-7"_s;
        return n;
    };
    const int before = issueLoads();
    h.click(h.item(u"editButton"_s));
    ASSERT_TRUE(h.waitForItem(u"editScreen"_s));
    QQuickItem *edit = h.item(u"editScreen"_s);
    EXPECT_EQ(edit->property("issueKey").toString(), u"SHOP-7"_s);
    const QVariantMap details = edit->property("details").toMap();
    EXPECT_EQ(details.value(u"key"_s).toString(), u"SHOP-7"_s);
    EXPECT_EQ(details.value(u"fields"_s).toMap().value(u"summary"_s).toString(), u"Checkout fails at the payment step"_s);
    EXPECT_FALSE(edit->property("issueTypeId").toString().isEmpty());
    EXPECT_FALSE(edit->property("projectId").toString().isEmpty());
    h.save(u"issue_details_edit_dialog"_s);

    // However the form is left, the issue is read again.
    h.navigator()->popRoute(edit, QVariant());
    ASSERT_TRUE(waitUntil([&] { return issueLoads() == before + 1; }, std::chrono::seconds(10)));
    ASSERT_TRUE(h.waitForItem(u"editButton"_s));
}

// A thread without comments shows the comments' own empty picture, and the
// picture is one the application ships.
TEST_F(IssueDetailsScreenTest, anEmptyCommentThreadShowsTheCommentsEmptyPicture)
{
    QList<Route> all = routes();
    all << Route::json("GET", "/rest/api/2/issue/SHOP-7/comment", 200,
                       R"({"startAt":0,"maxResults":50,"total":0,"comments":[]})");
    jira.setRoutes(all);
    NavigatorHarness h(QSize(1280, 720));
    NavigatorRoute *route = h.navigator()->pushRoute(kPage, {{u"issue"_s, QVariantMap{{u"key"_s, u"SHOP-7"_s}}}});
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(h.waitForItem(u"editButton"_s));
    route->item()->setProperty("currentTab", 1);
    ASSERT_TRUE(h.waitForItem(u"commentsEmptyImage"_s));
    QQuickItem *picture = h.item(u"commentsEmptyImage"_s);
    EXPECT_TRUE(picture->property("source").toUrl().toString().endsWith(u"/assets/Icons/comment_empty_state.png"_s))
        << picture->property("source").toUrl().toString().toStdString();
    // Image.Ready: the file is there and decodes.
    EXPECT_TRUE(waitUntil([&] { return picture->property("status").toInt() == 1; }))
        << "status " << picture->property("status").toInt();
}

TEST_F(IssueDetailsScreenTest, theChatTourRunsOncePerScreenAndIsStoredAsShownWithOrWithoutTheButton)
{
    struct Case {
        const char *name;
        bool cloud;
    };
    const Case cases[] = {{"Data Center: no chat button, no tour", false}, {"Cloud: the tour points at the chat button", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useSite(c.cloud);
        local_data::PreferenceStore::instance().setBool(u"showQuorrelOnboardingTips"_s, true);
        jira.setRoutes(routes());
        NavigatorHarness h(QSize(1280, 720));
        SiteImageProvider::install(h.view->engine());
        ASSERT_NE(h.navigator()->pushRoute(kPage, {{u"issue"_s, QVariantMap{{u"key"_s, u"SHOP-7"_s}}}}), nullptr);
        ASSERT_TRUE(h.waitForItem(u"refreshButton"_s));
        ASSERT_TRUE(waitUntil([] { return !local_data::SharedPreferenceWrapper::getShowQuorrelOnboardingTips(); }));
        h.waitIdle();
        spin(200);
        EXPECT_EQ(h.item(u"chatOnboarding"_s) != nullptr, c.cloud);
        if (!c.cloud)
            continue;
        h.save(u"issue_details_chat_tour"_s);
        EXPECT_EQ(text(h.item(u"chatOnboardingTip"_s)), u"Chat with AI"_s);
        h.click(h.item(u"chatOnboardingDismiss"_s));
        ASSERT_TRUE(h.waitForNoItem(u"chatOnboarding"_s));
        // A refresh of the same screen does not start it again.
        local_data::PreferenceStore::instance().setBool(u"showQuorrelOnboardingTips"_s, true);
        h.click(h.item(u"refreshButton"_s));
        ASSERT_TRUE(h.waitForItem(u"refreshButton"_s));
        h.waitIdle();
        spin(200);
        EXPECT_EQ(h.item(u"chatOnboarding"_s), nullptr);
    }
    useSite(false);
}

TEST_F(IssueDetailsScreenTest, anAssetsChipOpensTheObjectInThePageItsSiteServes)
{
    struct Case {
        const char *name;
        bool cloud;
        const char *page;
    };
    const Case cases[] = {
        {"Data Center: the Insight page, by key", false, "insightDetailsScreen"},
        {"Cloud: the Assets object page, found by key", true, "objectDetailsScreen"},
    };
    const QByteArray object = R"j({"workspaceId":"ws-1","globalId":"ws-1:101","id":"101","label":"MacBook Pro 14",
        "objectKey":"ITA-101","name":"MacBook Pro 14","objectType":{"id":"23","name":"Laptop"}})j";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useSite(c.cloud);
        jira.setRoutes({Route::json("GET", "/rest/servicedeskapi/assets/workspace", 200,
                                    R"({"size":1,"values":[{"workspaceId":"ws-1"}]})"),
                        Route::json("POST", "/gateway/api/jsm/assets/workspace/ws-1/v1/object/aql", 200,
                                    R"({"startAt":0,"maxResults":25,"total":1,"values":[)" + object + "]}")});
        jira.clearRequests();
        NavigatorHarness h(QSize(1280, 720));
        issue_details::ValueSectionPresenter presenter;
        presenter.setProperty("view", u"AssetFieldWidget"_s);
        presenter.setProperty("field", QVariantMap{{u"id"_s, u"customfield_10600"_s}, {u"name"_s, u"Laptops"_s},
                                                   {u"value"_s, QVariantList{u"MacBook Pro 14 (ITA-101)"_s}}});
        presenter.chipTapped(0);
        ASSERT_TRUE(h.waitForItem(QString::fromLatin1(c.page)));
        QQuickItem *page = h.item(QString::fromLatin1(c.page));
        if (!c.cloud) {
            EXPECT_EQ(page->property("objectKey").toString(), u"ITA-101"_s);
            continue;
        }
        EXPECT_EQ(page->property("workspaceId").toString(), u"ws-1"_s);
        const QJsonObject opened = QJsonDocument::fromJson(page->property("objectJson").toString().toUtf8()).object();
        EXPECT_EQ(opened.value(u"id"_s).toString(), u"101"_s);
        EXPECT_EQ(opened.value(u"objectKey"_s).toString(), u"ITA-101"_s);
        QByteArray query;
        for (const auto &r : jira.requests())
            if (r.path.endsWith(u"/v1/object/aql"_s))
                query = r.body;
        EXPECT_EQ(QJsonDocument::fromJson(query).object().value(u"qlQuery"_s).toString(), u"Key = \"ITA-101\""_s);
    }
    useSite(false);
}

namespace {
QStringList *g_messages = nullptr;
QtMessageHandler g_issueDetailsPrevious = nullptr;
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (g_messages)
        g_messages->append(text);
    if (g_issueDetailsPrevious)
        g_issueDetailsPrevious(type, context, text);
}
} // namespace

TEST_F(IssueDetailsScreenTest, openingAnIssueLaysOutItsHeadersWithoutLoopsAndDrawsSvgIcons)
{
    QList<Route> all = routes();
    all[0] = Route::json("POST", "/plugins/servlet/orn/viewissuefields", 200,
                         R"({"data":["summary","priority","labels","timetracking"]})");
    Route svg = Route::json("GET", "/images/icons/priorities/high.svg", 200,
                            R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#ff0000"/></svg>)");
    svg.headers = {{u"Content-Type"_s, u"image/svg+xml"_s}};
    all << svg;
    jira.setRoutes(all);

    QStringList messages;
    g_messages = &messages;
    g_issueDetailsPrevious = qInstallMessageHandler(recordMessage);
    {
        NavigatorHarness h(QSize(1280, 720));
        SiteImageProvider::install(h.view->engine());
        ASSERT_NE(h.navigator()->pushRoute(kPage, {{u"issue"_s, QVariantMap{{u"key"_s, u"SHOP-7"_s}}}}), nullptr);
        ASSERT_TRUE(h.waitForItem(u"iconRow_priority"_s));
        QQuickItem *row = h.item(u"iconRow_priority"_s);
        QQuickItem *icon = row->childItems().value(0);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(waitUntil([&] { return icon->property("status").toInt() == 1; }, std::chrono::seconds(10)))
            << "the priority's SVG icon is drawn";
        h.waitIdle();
        spin(300);
        h.save(u"issue_details_svg_priority"_s);
    }
    qInstallMessageHandler(g_issueDetailsPrevious);
    g_messages = nullptr;

    const char *forbidden[] = {"Binding loop detected", "not a bitmap picture"};
    for (const char *f : forbidden)
        for (const QString &m : std::as_const(messages))
            EXPECT_FALSE(m.contains(QLatin1String(f))) << m.toStdString();
    int svgAsked = 0;
    for (const auto &r : jira.requests())
        svgAsked += r.path == u"/images/icons/priorities/high.svg"_s;
    EXPECT_EQ(svgAsked, 1) << "asked once, as SVG";
}

// An assign from the issue view that the site answers late, on a narrow page
// and in the pane beside a list: past 3 s a notice says it is still waiting;
// its Cancel stops the wait, the toast tells what the site, read back, holds,
// the late answer has the issue read again, and one press sent one write.
TEST_F(IssueDetailsScreenTest, anAssignThatWaitsOffersCancelInEachLayoutAndTellsWhatTheSiteHolds)
{
    struct Layout {
        const char *name;
        QSize size;
        QUrl page;
        bool pane;
    };
    const Layout layouts[] = {
        {"narrow", QSize(480, 1100), kPage, false},
        {"pane", QSize(1280, 900), testPage(u"DetailsPaneHost.qml"_s), true},
    };
    for (const auto &l : layouts) {
        SCOPED_TRACE(l.name);
        auto served = routes();
        Route slow = Route::json("PUT", "/rest/api/2/issue/SHOP-7/assignee", 204, "");
        slow.delayMs = 4500;
        // The site does not hold the new assignee yet.
        Route readBack = Route::json("GET", "/rest/api/2/issue/SHOP-7", 200, R"({"fields":{"assignee":{"name":"mia"}}})");
        readBack.queryMatch = {{u"fields"_s, u"assignee"_s}};
        served.prepend(readBack);
        served.prepend(slow);
        jira.setRoutes(served);
        NavigatorHarness h(l.size);
        ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
        SiteImageProvider::install(h.view->engine());
        ASSERT_NE(h.navigator()->pushRoute(l.page, {{u"issue"_s, QVariantMap{{u"key"_s, u"SHOP-7"_s}}}}), nullptr);
        ASSERT_TRUE(h.waitForItem(u"section_assignee"_s));
        h.waitIdle();
        // The layout is the one meant: only a page of its own has a way back.
        EXPECT_EQ(h.item(u"backButton"_s) != nullptr, !l.pane);
        QQuickItem *assignToMe = findVisibleItem(h.item(u"section_assignee"_s), u"sectionButton"_s);
        ASSERT_NE(assignToMe, nullptr);
        jira.clearRequests();
        const auto count = [&](const QString &method, bool whole = false) {
            int n = 0;
            for (const auto &r : jira.requests())
                n += r.method == method &&
                     r.path == (method == u"PUT"_s ? u"/rest/api/2/issue/SHOP-7/assignee"_s : u"/rest/api/2/issue/SHOP-7"_s) &&
                     (!whole || !r.query.startsWith(u"fields="_s));
            return n;
        };
        h.click(assignToMe);
        ASSERT_TRUE(waitUntil([&] { return h.item(u"issueWriteWaiting"_s) != nullptr; }, std::chrono::seconds(10)))
            << "no wait notice";
        EXPECT_EQ(text(h.item(u"issueWriteWaitingText"_s)), u"Still waiting for the site…"_s);
        spin(100);
        h.save(u"issue_write_waiting_"_s + QString::fromLatin1(l.name));
        h.click(h.item(u"issueWriteWaitCancel"_s));
        EXPECT_TRUE(h.waitForNoItem(u"issueWriteWaiting"_s));
        ASSERT_TRUE(waitUntil([&] { return h.item(u"toastMessage"_s) != nullptr; })) << "nothing told after Cancel";
        EXPECT_EQ(text(h.item(u"toastMessage"_s)),
                  u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again "
                  u"in a moment before you try again."_s);
        spin(600); // the toast's slide
        h.save(u"issue_write_wait_stopped_"_s + QString::fromLatin1(l.name));
        EXPECT_TRUE(waitUntil([&] { return count(u"GET"_s, true) >= 1; }, std::chrono::seconds(10)))
            << "the issue was not read again after the late answer";
        EXPECT_EQ(count(u"PUT"_s), 1) << "one press, one write";
        // Toasts outlive their window: the next layout must not read these words.
        DelightToastBar::removeAll();
        EXPECT_TRUE(waitUntil([&] { return h.item(u"toastMessage"_s) == nullptr; }));
    }
}
