// The issue view pushed on the navigator with only a key, showing the fake
// Jira's issue through its own bloc: title, tabs and badge, the sections,
// the loading and error views, and the page's result on back.

#include "app/app_util/site_image_provider.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/recently_viewed_table.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"
#include "tests/app/main/navigator_harness.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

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

    // Wide: the tabs sit in the title row, with the comment count as badge; no back arrow.
    EXPECT_NE(h.item(u"wideTabs"_s), nullptr);
    EXPECT_EQ(h.item(u"narrowTabs"_s), nullptr);
    EXPECT_EQ(h.item(u"backButton"_s), nullptr);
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
