// The demo sites remember the stars of filters and dashboards: on each shape a
// dashboard starred and another unstarred on the Dashboards page, and a filter
// starred and another unstarred on the Filter page, show as set when each page
// is opened again from the quick-actions sheet (the lists read once more), and
// the site's favourite lists over REST say the same.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace demo_site_favourites_test {

class DemoSiteFavouritesTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    bool cloud() const { return GetParam() == DemoShape::Cloud; }

    int requestsTo(const QString &method, const QString &path, const QString &query = {})
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == method && r.path == path && (query.isEmpty() || r.query == query);
        return n;
    }
    // The star write of the shape for `kind` ("filters" or "dashboards") was sent once.
    bool starSent(const QString &kind, const QString &id, bool on)
    {
        if (!cloud())
            return requestsTo(on ? u"PUT"_s : u"DELETE"_s, u"/rest/api/1.0/%1/%2/favourite"_s.arg(kind, id)) == 1;
        if (!on)
            return requestsTo(u"DELETE"_s, u"/rest/internal/2/favourites/%1/%2"_s.arg(kind, id)) == 1;
        for (const auto &r : site.jira().requests()) {
            const QJsonObject entity = QJsonDocument::fromJson(r.body).object().value(u"entity"_s).toObject();
            if (r.method == u"POST"_s && r.path == u"/rest/internal/2/favourites"_s &&
                entity.value(u"id"_s).toString() == id && entity.value(u"type"_s).toString() == kind)
                return true;
        }
        return false;
    }
    // Opens a page of the quick-actions sheet from the title tap of the page shown.
    void openFromSheet(E2eDriver &d, const QString &titleTap, const QString &page)
    {
        d.click(titleTap);
        d.waitFor(u"quickActionsSheet"_s, 10000);
        d.waitFor(u"quickActionsPage_"_s + page, 10000);
        d.click(u"quickActionsPage_"_s + page);
        d.waitGone(u"quickActionsSheet"_s, 10000);
    }
    bool starred(E2eDriver &d, const QString &row, const char *flag)
    {
        QQuickItem *item = d.find(row);
        return item && item->property(flag).toBool();
    }
    // Taps a row's star and waits until the site has the write and the row is no longer busy.
    void tapStar(E2eDriver &d, const QString &star, const QString &kind, const QString &id, bool on)
    {
        d.waitFor(star, 20000);
        d.click(star);
        ASSERT_TRUE(d.waitUntil([&] { return starSent(kind, id, on); }, 10000)) << star.toStdString();
        // The row shows the star as set once the site has answered.
        const bool dashboard = star.startsWith(u"dashboardStar_"_s);
        const QString row = (dashboard ? u"dashboardRow_"_s : u"filterRow_"_s) + id;
        ASSERT_TRUE(d.waitUntil([&] { return starred(d, row, dashboard ? "isFavourite" : "isFav") == on; }, 10000))
            << row.toStdString();
    }
    QJsonDocument read(const QString &path) const { return site.read(path); }
    static QStringList ids(const QJsonArray &items)
    {
        QStringList out;
        for (const auto &i : items)
            out << i.toObject().value(u"id"_s).toString();
        return out;
    }

    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
    AppProfile profile;
    AppHarness app;
};

TEST_P(DemoSiteFavouritesTest, starsSetOnTheDashboardsAndFilterPagesShowAsSetWhenThePagesAreOpenedAgain)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueListTitleTap"_s, 20000);

    // Dashboards: "Release health" starred, "Team overview" (the seed's favourite) unstarred.
    openFromSheet(d, u"issueListTitleTap"_s, u"dashboards"_s);
    d.waitFor(u"dashboardRow_10001"_s, 20000);
    ASSERT_TRUE(starred(d, u"dashboardRow_10000"_s, "isFavourite"));
    ASSERT_FALSE(starred(d, u"dashboardRow_10001"_s, "isFavourite"));
    tapStar(d, u"dashboardStar_10001"_s, u"dashboards"_s, u"10001"_s, true);
    tapStar(d, u"dashboardStar_10000"_s, u"dashboards"_s, u"10000"_s, false);

    // Filters: "Ops backlog" starred, "Demo open bugs" unstarred.
    openFromSheet(d, u"dashboardTitleTap"_s, u"filters"_s);
    d.waitFor(u"filterRow_10101"_s, 20000);
    ASSERT_TRUE(starred(d, u"filterRow_10100"_s, "isFav"));
    ASSERT_FALSE(starred(d, u"filterRow_10101"_s, "isFav"));
    tapStar(d, u"filterStar_10101"_s, u"filters"_s, u"10101"_s, true);
    tapStar(d, u"filterStar_10100"_s, u"filters"_s, u"10100"_s, false);

    // Each page opened again reads its lists once more and shows the stars as set.
    const int dashboardReads = requestsTo(u"GET"_s, u"/rest/api/2/dashboard"_s, u"filter=favourite"_s);
    openFromSheet(d, u"filterTitleTap"_s, u"dashboards"_s);
    ASSERT_TRUE(d.waitUntil([&] {
        return requestsTo(u"GET"_s, u"/rest/api/2/dashboard"_s, u"filter=favourite"_s) > dashboardReads &&
               starred(d, u"dashboardRow_10001"_s, "isFavourite");
    }, 20000)) << "the reopened Dashboards page lost the star of Release health";
    d.waitFor(u"dashboardRow_10002"_s);
    EXPECT_TRUE(starred(d, u"dashboardRow_10001"_s, "isFavourite"));
    EXPECT_FALSE(starred(d, u"dashboardRow_10000"_s, "isFavourite"));
    EXPECT_TRUE(d.find(u"dashboardRow_10002"_s) && !starred(d, u"dashboardRow_10002"_s, "isFavourite"));
    d.saveScreenshot(u"favourite_dashboards_reopened"_s);

    const int filterReads = requestsTo(u"GET"_s, u"/rest/api/2/filter/favourite"_s);
    openFromSheet(d, u"dashboardTitleTap"_s, u"filters"_s);
    ASSERT_TRUE(d.waitUntil([&] {
        return requestsTo(u"GET"_s, u"/rest/api/2/filter/favourite"_s) > filterReads &&
               starred(d, u"filterRow_10101"_s, "isFav");
    }, 20000)) << "the reopened Filter page lost the star of Ops backlog";
    d.waitFor(u"filterRow_10103"_s);
    EXPECT_TRUE(starred(d, u"filterRow_10101"_s, "isFav"));
    EXPECT_FALSE(starred(d, u"filterRow_10100"_s, "isFav"));
    EXPECT_TRUE(starred(d, u"filterRow_10103"_s, "isFav"));
    d.saveScreenshot(u"favourite_filters_reopened"_s);

    // The site's lists say the same.
    const QJsonObject favDashboards = read(u"/rest/api/2/dashboard?filter=favourite"_s).object();
    EXPECT_EQ(ids(favDashboards.value(u"dashboards"_s).toArray()), QStringList({u"10001"_s}));
    EXPECT_EQ(favDashboards.value(u"total"_s).toInt(), 1);
    const QJsonArray favFilters = read(u"/rest/api/2/filter/favourite"_s).array();
    EXPECT_EQ(ids(favFilters), QStringList({u"10103"_s, u"10101"_s}));
    for (const auto &f : favFilters)
        EXPECT_TRUE(f.toObject().value(u"favourite"_s).toBool());
    EXPECT_TRUE(read(u"/rest/api/2/filter/10101"_s).object().value(u"favourite"_s).toBool());
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoSiteFavouritesTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);

} // namespace demo_site_favourites_test
