// The backlog screen with the app-wide backlog bloc against the fake Jira
// site, driven with the mouse: a card dragged within its list is ranked, one
// dropped on another sprint's target or on the backlog's target is moved
// (each followed by a reload), and one released elsewhere sends nothing.
// Pictures: the backlog with two sprints, and a drag over a sprint target.

#include "app/app_util/site_image_provider.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/backlog_screen/bloc/backlog_board_bloc.h"
#include "app/screens/backlog_screen/bloc/backlog_home_pages.h"
#include "tests/app/local_data/database_test_support.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/app/screens/backlog_screen/backlog_bodies.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::backlog;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kBacklogViewBacklog = u"/rest/greenhopper/1.0/xboard/plan/backlog/data.json"_s;
const QString kBacklogViewRank = u"/rest/greenhopper/1.0/rank"_s;
const QString kBacklogViewSprintRank = u"/rest/greenhopper/1.0/sprint/rank"_s;

class BacklogViewScreenTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        local_data::PreferenceStore::reload();
        AppBlocValues::setAppDatabaseForTests(database.get());
        AppBlocValues::setCurrentUserId(1);
        user.baseUrl = jira.httpUrl();
        user.username = u"ann"_s;
        local_data::SharedPreferenceWrapper::Context context;
        context.currentUser = [this]() -> std::optional<User> { return user; };
        local_data::SharedPreferenceWrapper::setContext(context);
    }
    void TearDown() override
    {
        harness.reset();
        BlocRegistry::instance()->resetForTests();
        spin(20);
        local_data::SharedPreferenceWrapper::setContext({});
        AppBlocValues::setCurrentUserId(std::nullopt);
        AppBlocValues::setAppDatabaseForTests(nullptr);
        local_data::PreferenceStore::reload();
        FakeSiteTest::TearDown();
    }

    QList<Route> routes() const
    {
        const QList<BacklogIssueSpec> issues{{1, u"SHOP-1"_s, u"Pay by card"_s}, {2, u"SHOP-2"_s, u"Refunds"_s},
                                             {3, u"SHOP-3"_s, u"Coupons"_s},     {4, u"SHOP-4"_s, u"Receipts"_s},
                                             {5, u"SHOP-5"_s, u"Gift cards"_s}};
        const QList<BacklogSprintSpec> sprints{
            {42, u"Sprint 42"_s, u"ACTIVE"_s, u"12/Mar/24 9:00 AM"_s, u"26/Mar/24 9:00 AM"_s, {4}},
            {43, u"Sprint 43"_s, u"FUTURE"_s, std::nullopt, std::nullopt, {5}}};
        return {Route::json(u"GET"_s, kBacklogViewBacklog, 200, backlogBody(issues, sprints)),
                Route::json(u"GET"_s, u"/rest/greenhopper/1.0/rapidviewconfig/editmodel.json"_s, 200,
                            editModelBody({{3, u"Only My Issues"_s}})),
                Route::json(u"PUT"_s, kBacklogViewRank, 204, ""), Route::json(u"PUT"_s, kBacklogViewSprintRank, 204, "")};
    }

    void open(QSize size = QSize(1400, 900))
    {
        harness = std::make_unique<NavigatorHarness>(size);
        ASSERT_TRUE(harness->error.isEmpty()) << harness->error.toStdString();
        SiteImageProvider::install(harness->view->engine());
        const home::HomePage page = BacklogHomePages::backlogPage(7, u"Shop board"_s);
        ASSERT_NE(harness->navigator()->pushRoute(page.source, page.properties), nullptr);
        ASSERT_TRUE(harness->waitForItem(u"boardItem_SHOP-3"_s));
        harness->waitIdle();
        ASSERT_TRUE(waitUntil([&] { return loadingGone(); }));
        spin(200);
    }
    BacklogBoardBloc *bloc() const { return BlocRegistry::instance()->backlogBoardBloc(); }
    bool dragging() const { return bloc()->stateMap()[u"isDragging"_s].toBool(); }
    bool loadingGone() const { return harness->item(u"loadingIndicator"_s) == nullptr; }
    QPoint centre(const QString &name) const
    {
        QQuickItem *item = harness->item(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item ? harness->sceneRect(item).center().toPoint() : QPoint();
    }
    QList<fake::RecordedRequest> requestsTo(const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests())
            if (r.path == path)
                out << r;
        return out;
    }
    void press(const QString &from)
    {
        QQuickView *view = harness->view.get();
        const QPoint start = centre(from);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= 4; ++i) {
            QTest::mouseMove(view, start + QPoint(0, 6 * i));
            spin(10);
        }
        ASSERT_TRUE(waitUntil([&] { return dragging(); })) << "drag mode for " << from.toStdString();
        spin(80);
    }
    void moveAndRelease(QPoint end, bool release = true)
    {
        QQuickView *view = harness->view.get();
        QTest::mouseMove(view, end);
        spin(30);
        QTest::mouseMove(view, end + QPoint(1, 1));
        spin(150);
        if (release)
            QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end + QPoint(1, 1));
    }
    void waitForReload()
    {
        ASSERT_TRUE(waitUntil([&] { return !requestsTo(kBacklogViewBacklog).isEmpty() && !dragging() && loadingGone(); }));
        spin(150);
    }

    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    User user;
    std::unique_ptr<NavigatorHarness> harness;
};

} // namespace

TEST_F(BacklogViewScreenTest, dragsRankWithinAListAndMoveOntoSprintAndBacklogTargets)
{
    jira.setRoutes(routes());
    open();
    harness->save(u"backlog_two_sprints"_s);
    EXPECT_NE(harness->item(u"sprintActiveChip"_s), nullptr);
    EXPECT_NE(harness->item(u"filterChip_3"_s), nullptr);

    // Within the backlog list: SHOP-3 onto SHOP-1 lands above it.
    jira.clearRequests();
    press(u"boardItem_SHOP-3"_s);
    moveAndRelease(centre(u"boardItem_SHOP-1"_s));
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(kBacklogViewRank).isEmpty(); }));
    const QVariantMap rank = QJsonDocument::fromJson(requestsTo(kBacklogViewRank).first().body).object().toVariantMap();
    EXPECT_EQ(rank[u"issueKeys"_s].toList(), QVariantList{u"SHOP-3"_s});
    EXPECT_EQ(rank[u"customFieldId"_s], u"10019"_s);
    EXPECT_EQ(rank.value(u"rankBeforeKey"_s), u"SHOP-1"_s);
    EXPECT_FALSE(rank.contains(u"rankAfterKey"_s));
    waitForReload();

    // Onto the second sprint's target: the sprint id as text.
    jira.clearRequests();
    press(u"boardItem_SHOP-2"_s);
    ASSERT_TRUE(harness->waitForItem(u"sprintDragTarget_43"_s));
    EXPECT_NE(harness->item(u"sprintDragTarget_42"_s), nullptr);
    EXPECT_EQ(harness->item(u"sprintDragTarget_backlog"_s), nullptr) << "the card's own list shows its cards";
    moveAndRelease(centre(u"sprintDragTarget_43"_s), false);
    harness->save(u"backlog_drag_over_sprint"_s);
    EXPECT_TRUE(harness->item(u"sprintDragTarget_43"_s)->property("hovered").toBool());
    QTest::mouseRelease(harness->view.get(), Qt::LeftButton, Qt::NoModifier, centre(u"sprintDragTarget_43"_s));
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(kBacklogViewSprintRank).isEmpty(); }));
    EXPECT_TRUE(sameJson(requestsTo(kBacklogViewSprintRank).first().body, R"({"idOrKeys":["SHOP-2"],"addToBacklog":false,"sprintId":"43"})"))
        << requestsTo(kBacklogViewSprintRank).first().body.constData();
    waitForReload();

    // From a sprint onto the backlog's target.
    jira.clearRequests();
    press(u"boardItem_SHOP-4"_s);
    ASSERT_TRUE(harness->waitForItem(u"sprintDragTarget_backlog"_s));
    moveAndRelease(centre(u"sprintDragTarget_backlog"_s));
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(kBacklogViewSprintRank).isEmpty(); }));
    EXPECT_TRUE(sameJson(requestsTo(kBacklogViewSprintRank).first().body, R"({"idOrKeys":["SHOP-4"],"addToBacklog":true})"))
        << requestsTo(kBacklogViewSprintRank).first().body.constData();
    waitForReload();

    // Released over the app bar: nothing is sent and the drag ends.
    jira.clearRequests();
    press(u"boardItem_SHOP-1"_s);
    moveAndRelease(centre(u"backlogTitle"_s));
    ASSERT_TRUE(waitUntil([&] { return !dragging(); }));
    spin(250);
    EXPECT_TRUE(jira.requests().isEmpty());
}
