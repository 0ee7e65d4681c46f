// The demo site's scrum board opened from the board list as the home page: its columns with the
// demo issues, the quick-filter chips and the cards' icons, a card dragged
// over another column's status zones, the drop that moves the issue, and the
// board loaded again by a pull from a column's top and by the refresh button.

#include "app/analytics/analytics_manager.h"
#include "app/analytics/analytics_types.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

// The names of the analytics events the app logs.
class BoardEventNames final : public AnalyticsTypes
{
public:
    void logEvent(const QString &eventName, QVariantMap &) override { names << eventName; }
    QStringList names;
};

class BoardTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        AnalyticsManager::instance()->addSink(events);
    }
    void TearDown() override { AnalyticsManager::instance()->clearSinks(); }
    int allDataRequests()
    {
        int n = 0;
        for (const auto &r : own().jira().requests())
            n += r.path == u"/rest/greenhopper/1.0/xboard/work/allData.json"_s;
        return n;
    }
    DemoSite &own() { return GetParam() == DemoShape::Cloud ? cloud : dataCenter; }
    QString key(const QString &project, int n) const
    {
        const bool isCloud = GetParam() == DemoShape::Cloud;
        return (project == u"main"_s ? (isCloud ? u"EX"_s : u"DEMO"_s) : (isCloud ? u"ABC"_s : u"OPS"_s)) + u"-"_s +
               QString::number(n);
    }
    // Whether the card lies in the board's column `index`.
    static bool inColumn(E2eDriver &d, const QString &card, int index)
    {
        QQuickItem *item = d.find(card);
        QQuickItem *column = d.find(u"boardColumn"_s + QString::number(index));
        if (!item || !column)
            return false;
        const QRectF area = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
        return area.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).center());
    }
    QPoint centre(E2eDriver &d, const QString &name)
    {
        QQuickItem *item = d.waitFor(name);
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).center().toPoint();
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
    std::shared_ptr<BoardEventNames> events = std::make_shared<BoardEventNames>();
};

} // namespace

TEST_P(BoardTest, theBoardOpensAsHomePageAndADropOnAZoneMovesTheIssue)
{
    own().jira().setRoutes(own().routes());
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    // A desktop window: columns side by side.
    app.view()->resize(1280, 760);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    const QString title = GetParam() == DemoShape::Cloud ? u"EX board"_s : u"DEMO board"_s;
    openBoardByTaps(d, 1);
    d.waitFor(u"boardViewScreen"_s);
    d.waitFor(u"boardItem_"_s + key(u"main"_s, 3), 20000);
    d.waitFor(u"filterChip_11"_s);
    d.waitUntil([&] {
        auto *icon = d.find(u"cardAvatar"_s);
        return icon && icon->property("status").toInt() == 1;
    }, 5000);
    d.saveScreenshot(u"board_cards_and_chips"_s);
    EXPECT_EQ(d.text(u"boardTitleText"_s), QString(title).replace(u' ', QChar(0x00A0)));
    EXPECT_NE(d.find(u"subTaskCard_"_s + key(u"main"_s, 4)), nullptr);

    // Drag the To Do card over the In Progress column's zone: the hand
    // presses the card, moves past the drag threshold, and once the zones
    // show goes on to the zone and lets go over it.
    QQuickView *view = app.view();
    const QString card = u"boardItem_"_s + key(u"main"_s, 2);
    EXPECT_TRUE(inColumn(d, card, 0)) << "the card starts in To Do";
    const QPoint start = d.centreOf(card).toPoint();
    QTest::mouseMove(view, start);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(view, start + QPoint(6 * i, 0), 16);
        QCoreApplication::processEvents();
    }
    d.waitFor(u"statusZone_3"_s);
    const QPoint zone = centre(d, u"statusZone_3"_s);
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(view, start + (zone - start) * i / 10, 16);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"statusZone_3"_s) && d.find(u"statusZone_3"_s)->property("containsDrag").toBool(); },
                            5000))
        << "the zone under the pointer takes the card";
    d.saveScreenshot(u"board_mid_drag_zones"_s);
    EXPECT_NE(d.find(u"statusZone_10001"_s), nullptr);
    // The card's own draggable carries the drag: its picture follows the pointer.
    QQuickItem *feedback = d.find(u"dragFeedback"_s);
    ASSERT_NE(feedback, nullptr);
    EXPECT_LT((feedback->mapRectToScene(QRectF(0, 0, feedback->width(), feedback->height())).center().toPoint() - zone)
                  .manhattanLength(),
              int(feedback->width()));
    own().jira().clearRequests();
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, zone, 16);

    const QString path = u"/rest/api/2/issue/10101/transitions"_s;
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : own().jira().requests())
            if (r.method == u"POST"_s && r.path == path)
                return true;
        return false;
    }));
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : own().jira().requests())
            if (r.path == u"/rest/greenhopper/1.0/xboard/work/allData.json"_s)
                return true;
        return false;
    }));
    EXPECT_TRUE(d.waitGone(u"statusZone_3"_s));
    for (const auto &r : own().jira().requests()) {
        if (r.method == u"POST"_s && r.path == path) {
            EXPECT_EQ(r.body, QByteArray(R"({"transition":{"id":"21"}})"));
            EXPECT_EQ(r.header(u"authorization"_s), own().authorization());
        }
    }
    EXPECT_EQ(events->names.count(u"vlm_board_view_page"_s), 1);
    // The board read again shows the card in In Progress, the status the site now holds.
    EXPECT_TRUE(d.waitUntil([&] { return inColumn(d, card, 1); }, 20000)) << "the card is shown in In Progress";
    EXPECT_EQ(own().read(u"/rest/api/2/issue/"_s + key(u"main"_s, 2)).object()[u"fields"_s][u"status"_s][u"id"_s].toString(),
              u"3"_s);

    // Pulled down from the top of a column: the board loads again.
    d.waitFor(u"boardItem_"_s + key(u"main"_s, 3), 20000);
    ASSERT_TRUE(d.waitGone(u"loadingIndicator"_s));
    own().jira().clearRequests();
    d.dragBy(u"columnHeader"_s, QPointF(0, 120));
    ASSERT_TRUE(d.waitUntil([&] { return allDataRequests() == 1; })) << "the pull did not reload the board";
    d.waitForScreen(u"boardItem_"_s + key(u"main"_s, 3), 20000);

    // A short pull reloads nothing; the refresh button does the same as a
    // long pull. The refresh's read is the only one the site gets, so none
    // went for the short pull before it.
    ASSERT_TRUE(d.waitGone(u"loadingIndicator"_s));
    own().jira().clearRequests();
    d.dragBy(u"columnHeader"_s, QPointF(0, 30));
    d.click(u"boardRefresh"_s);
    ASSERT_TRUE(d.waitUntil([&] { return allDataRequests() >= 1; }));
    d.waitFor(u"boardItem_"_s + key(u"main"_s, 3), 20000);
    ASSERT_TRUE(d.waitGone(u"loadingIndicator"_s));
    EXPECT_EQ(allDataRequests(), 1);

    // Opening the search names its event.
    d.click(u"boardSearch"_s);
    EXPECT_TRUE(d.waitUntil([&] { return events->names.contains(u"vlm_top_navigation_search_button"_s); }, 5000));
}

TEST_P(BoardTest, aBoardThatFailedToLoadOffersNoHeaderActionUntilItLoads)
{
    own().jira().setRoutes(own().routes());
    own().refuse(u"GET"_s, u"/rest/greenhopper/1.0/xboard/work/allData.json"_s, 500, u"The board is not available"_s);
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    app.view()->resize(1280, 720);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openBoardByTaps(d, 1);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"boardError"_s) && d.find(u"boardError"_s)->isVisible(); }, 20000));
    // The menu (QR code, filter) and the search act on the board shown: neither while there is none.
    EXPECT_FALSE(d.find(u"boardMenu"_s)->isEnabled());
    EXPECT_FALSE(d.find(u"boardSearch"_s)->isEnabled());
    EXPECT_TRUE(d.find(u"boardRefresh"_s)->isEnabled());
    d.saveScreenshot(u"board_failed"_s);

    own().clearFailures();
    d.click(u"boardRefresh"_s);
    d.waitFor(u"boardItem_"_s + key(u"main"_s, 3), 20000);
    EXPECT_TRUE(d.waitUntil([&] { return d.find(u"boardMenu"_s)->isEnabled(); }, 5000));
    EXPECT_TRUE(d.find(u"boardSearch"_s)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoardTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);
