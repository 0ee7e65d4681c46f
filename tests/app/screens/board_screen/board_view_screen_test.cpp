// The board screen with the app-wide board bloc against the fake Jira site,
// driven with the mouse: dragging a card within its column ranks it between
// the right neighbours (none for its own place), dropping it on a status zone
// of another column moves the issue, a Data Center 400 opens the transition
// screen, and a refused delete is reported. Pictures: the board with its
// cards and chips, and a drag with its zones.

#include "app/app_util/issue_actions/transition_sheet_model.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/site_image_provider.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/board_screen/bloc/board_home_pages.h"
#include "app/screens/board_screen/bloc/board_screen_bloc.h"
#include "app/screens/board_screen/cards/board_card_actions.h"
#include "tests/app/local_data/database_test_support.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/app/screens/board_screen/board_bodies.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimer>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace board_view_screen_test {

using namespace orvane;
using namespace orvane::board;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kBoardViewData = u"/rest/greenhopper/1.0/xboard/work/allData.json"_s;
const QString kBoardViewRank = u"/rest/greenhopper/1.0/rank"_s;

class BoardViewScreenTest : public FakeSiteTest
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
        BoardScreenBloc::setTransitionScreen(testPage(u"TransitionScreenProbe.qml"_s));
    }
    void TearDown() override
    {
        harness.reset();
        BlocRegistry::instance()->resetForTests();
        spin(20);
        BoardScreenBloc::setTransitionScreen(QUrl(u"qrc:/Orvane/screens/transition_screen/view/TransitionScreen.qml"_s));
        local_data::SharedPreferenceWrapper::setContext({});
        AppBlocValues::setCurrentUserId(std::nullopt);
        AppBlocValues::setAppDatabaseForTests(nullptr);
        local_data::PreferenceStore::reload();
        FakeSiteTest::TearDown();
    }

    QList<Route> routes(int transitionStatus = 204) const
    {
        QList<BoardCardSpec> cards;
        for (int i = 1; i <= 5; ++i)
            cards << BoardCardSpec{10000 + i, u"SHOP-%1"_s.arg(i), u"1"_s, u"Card number %1"_s.arg(i)};
        BoardCardSpec flagged{10009, u"SHOP-9"_s, u"3"_s, u"Flagged work in progress"_s};
        flagged.flagged = true;
        flagged.extraHtml = {u"<b>checkout</b>&nbsp;&amp; pay"_s};
        flagged.epicKey = u"SHOP-90"_s;
        cards << flagged;
        const QByteArray body = boardBody({{u"To Do"_s, {u"1"_s}}, {u"In Progress"_s, {u"3"_s}}, {u"Done"_s, {u"5"_s}}},
                                          cards, false, 1);
        const QByteArray boardTransitions =
            R"({"transitions":[{"id":21,"name":"Start work","targetStatus":3,"hasTransitionView":false},)"
            R"({"id":31,"name":"Finish","targetStatus":5,"hasTransitionView":true}]})";
        const QByteArray issueTransitions =
            R"({"transitions":[{"id":"31","name":"Finish","to":{"id":"5","name":"Done"},"fields":{}}]})";
        return {Route::json(u"GET"_s, u"/rest/greenhopper/1.0/xboard/config.json"_s, 200,
                            quickFiltersBody({{3, u"Only My Issues"_s}, {7, u"Recently Updated"_s}})),
                Route::json(u"GET"_s, kBoardViewData, 200, body),
                Route::json(u"GET"_s, u"/rest/greenhopper/1.0/xboard/issue/transitions.json"_s, 200, boardTransitions),
                Route::json(u"PUT"_s, kBoardViewRank, 204, ""),
                Route::json(u"GET"_s, u"/rest/api/2/issue/10001/transitions"_s, 200, issueTransitions),
                Route::json(u"POST"_s, u"/rest/api/2/issue/10001/transitions"_s, transitionStatus,
                            transitionStatus == 400 ? QByteArray(R"({"errorMessages":["Resolution is required"]})") : QByteArray())};
    }

    void open(QSize size = QSize(1400, 900))
    {
        harness = std::make_unique<NavigatorHarness>(size);
        ASSERT_TRUE(harness->error.isEmpty()) << harness->error.toStdString();
        SiteImageProvider::install(harness->view->engine());
        const home::HomePage page = BoardHomePages::boardPage(1, u"Shop board"_s, true);
        ASSERT_NE(harness->navigator()->pushRoute(page.source, page.properties), nullptr);
        ASSERT_TRUE(harness->waitForItem(u"boardItem_SHOP-5"_s));
        harness->waitIdle();
        ASSERT_TRUE(waitUntil([&] { return loadingGone(); }));
        spin(200);
    }
    BoardScreenBloc *bloc() const { return BlocRegistry::instance()->boardScreenBloc(); }
    bool dragging() const { return bloc()->stateMap()[u"isDragging"_s].toBool(); }
    bool loadingGone() const { return harness->item(u"loadingIndicator"_s) == nullptr; }
    QPoint centre(const QString &name) const
    {
        QQuickItem *item = harness->item(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item ? harness->sceneRect(item).center().toPoint() : QPoint();
    }
    QList<fake::RecordedRequest> requestsTo(const QString &path, const QString &method) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests())
            if (r.path == path && r.method == method)
                out << r;
        return out;
    }

    // Presses on the card, moves until the board is in drag mode, then jumps
    // to `target` (a named item) and, unless asked to hold, releases there.
    void drag(const QString &from, const QString &target, bool release = true)
    {
        QQuickView *view = harness->view.get();
        const QPoint start = centre(from);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= 4; ++i) {
            QTest::mouseMove(view, start + QPoint(0, 6 * i));
            spin(10);
        }
        ASSERT_TRUE(waitUntil([&] { return dragging(); })) << "drag mode for " << from.toStdString();
        spin(50);
        // One jump, so no card on the way opens its gap and moves the target.
        const QPoint end = centre(target);
        QTest::mouseMove(view, end);
        spin(30);
        QTest::mouseMove(view, end + QPoint(1, 1));
        spin(150);
        if (release)
            QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end + QPoint(1, 1));
    }

    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    User user;
    std::unique_ptr<NavigatorHarness> harness;
};

} // namespace

TEST_F(BoardViewScreenTest, draggingWithinAColumnRanksBetweenTheRightNeighbours)
{
    jira.setRoutes(routes());
    open();
    harness->save(u"board_cards_and_chips"_s);
    EXPECT_NE(harness->item(u"filterChip_3"_s), nullptr);
    EXPECT_NE(harness->item(u"subTaskCard_SHOP-9"_s) == nullptr ? harness->item(u"boardCard_SHOP-9"_s) : nullptr, nullptr);
    EXPECT_EQ(harness->item(u"boardSprintSelector"_s), nullptr) << "one sprint offers no choice";

    struct Case {
        QString from;
        QString onto;
        QString after;  // "" when absent
        QString before;
    };
    const QList<Case> cases{
        {u"SHOP-3"_s, u"SHOP-5"_s, u"SHOP-5"_s, u""_s},
        {u"SHOP-3"_s, u"SHOP-1"_s, u""_s, u"SHOP-1"_s},
        {u"SHOP-1"_s, u"SHOP-3"_s, u"SHOP-3"_s, u"SHOP-4"_s},
    };
    for (const Case &c : cases) {
        jira.clearRequests();
        drag(u"boardItem_"_s + c.from, u"boardItem_"_s + c.onto);
        ASSERT_TRUE(waitUntil([&] { return !requestsTo(kBoardViewRank, u"PUT"_s).isEmpty(); })) << c.from.toStdString();
        const QVariantMap body = QJsonDocument::fromJson(requestsTo(kBoardViewRank, u"PUT"_s).first().body).object().toVariantMap();
        EXPECT_EQ(body[u"issueKeys"_s].toList(), QVariantList{c.from});
        EXPECT_EQ(body[u"customFieldId"_s], u"10019"_s);
        EXPECT_EQ(body.value(u"rankAfterKey"_s).toString(), c.after) << c.from.toStdString() << "→" << c.onto.toStdString();
        EXPECT_EQ(body.value(u"rankBeforeKey"_s).toString(), c.before) << c.from.toStdString() << "→" << c.onto.toStdString();
        EXPECT_EQ(body.contains(u"rankAfterKey"_s), !c.after.isEmpty());
        EXPECT_EQ(body.contains(u"rankBeforeKey"_s), !c.before.isEmpty());
        // The silent reload leaves drag mode and closes the indicator.
        ASSERT_TRUE(waitUntil([&] { return !requestsTo(kBoardViewData, u"GET"_s).isEmpty() && !dragging() && loadingGone(); }));
        spin(100);
    }

    // Its own place: refused, no rank, drag mode ends without a reload.
    jira.clearRequests();
    drag(u"boardItem_SHOP-2"_s, u"boardItem_SHOP-2"_s);
    ASSERT_TRUE(waitUntil([&] { return !dragging(); }));
    spin(200);
    EXPECT_TRUE(requestsTo(kBoardViewRank, u"PUT"_s).isEmpty());
    EXPECT_TRUE(requestsTo(kBoardViewData, u"GET"_s).isEmpty());
}

TEST_F(BoardViewScreenTest, droppingOnAStatusZoneMovesTheIssueAndReloads)
{
    jira.setRoutes(routes());
    open();
    drag(u"boardItem_SHOP-1"_s, u"columnCards"_s, false);
    // The other columns show their zones; the card's own column its cards.
    ASSERT_TRUE(harness->waitForItem(u"statusZone_3"_s));
    EXPECT_NE(harness->item(u"statusZone_5"_s), nullptr);
    EXPECT_NE(harness->item(u"boardItem_SHOP-2"_s), nullptr);
    QQuickView *view = harness->view.get();
    const QPoint zone = centre(u"statusZone_3"_s);
    const QPoint from = view->mapFromGlobal(QCursor::pos());
    Q_UNUSED(from);
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(view, centre(u"boardItem_SHOP-3"_s) + (zone - centre(u"boardItem_SHOP-3"_s)) * i / 10);
        spin(15);
    }
    QTest::mouseMove(view, zone);
    spin(80);
    harness->save(u"board_mid_drag_zones"_s);
    EXPECT_EQ(harness->item(u"statusZone_3"_s)->property("containsDrag").toBool(), true);
    jira.clearRequests();
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, zone);

    const QString path = u"/rest/api/2/issue/10001/transitions"_s;
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(path, u"POST"_s).isEmpty(); }));
    EXPECT_TRUE(sameJson(requestsTo(path, u"POST"_s).first().body, R"({"transition":{"id":"21"}})"))
        << requestsTo(path, u"POST"_s).first().body.constData();
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(kBoardViewData, u"GET"_s).isEmpty() && !dragging() && loadingGone(); }));
}

// A drop the site refuses says the status did not change, with the site's
// reason (a gateway's status in words), and the board shows the site's view.
TEST_F(BoardViewScreenTest, aRefusedDropSaysTheStatusDidNotChangeAndWhy)
{
    const struct {
        int status;
        QByteArray body;
        QString toast;
    } cases[] = {
        {500, R"({"errorMessages":["Workflow is locked"]})", u"The status was not changed: Workflow is locked"_s},
        {503, "", u"The status was not changed: The site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        QList<Route> r = routes();
        r.removeLast();
        r << Route::json(u"POST"_s, u"/rest/api/2/issue/10001/transitions"_s, c.status, c.body);
        jira.setRoutes(r);
        harness.reset();
        open();
        drag(u"boardItem_SHOP-1"_s, u"columnCards"_s, false);
        ASSERT_TRUE(harness->waitForItem(u"statusZone_3"_s));
        QQuickView *view = harness->view.get();
        const QPoint zone = centre(u"statusZone_3"_s);
        const QPoint start = centre(u"boardItem_SHOP-3"_s);
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(view, start + (zone - start) * i / 10);
            spin(15);
        }
        QTest::mouseMove(view, zone);
        spin(80);
        jira.clearRequests();
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, zone);
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *t = harness->item(u"toastMessage"_s);
            return t && t->property("text").toString() == c.toast;
        })) << "the refusal's reason as a toast";
        EXPECT_EQ(requestsTo(u"/rest/api/2/issue/10001/transitions"_s, u"POST"_s).size(), 1) << "one drop, one write";
        ASSERT_TRUE(waitUntil([&] { return !requestsTo(kBoardViewData, u"GET"_s).isEmpty() && !dragging() && loadingGone(); }));
    }
}

// A drop whose move waits 3 s: the board's indicator offers Cancel; Cancel
// stops the wait, not the move (sent once), the issue is read back and the
// board says what the site holds and shows itself read anew.
TEST_F(BoardViewScreenTest, aDropThatWaitsOffersCancelAndSaysWhatTheSiteHolds)
{
    QList<Route> r = routes();
    r.removeLast();
    Route slow = Route::json(u"POST"_s, u"/rest/api/2/issue/10001/transitions"_s, 204, {});
    slow.delayMs = 5000;
    r << slow << Route::json(u"GET"_s, u"/rest/api/2/issue/10001"_s, 200, R"({"key":"SHOP-1","fields":{"status":{"id":"1"}}})");
    jira.setRoutes(r);
    open();
    drag(u"boardItem_SHOP-1"_s, u"columnCards"_s, false);
    ASSERT_TRUE(harness->waitForItem(u"statusZone_3"_s));
    QQuickView *view = harness->view.get();
    const QPoint zone = centre(u"statusZone_3"_s);
    const QPoint start = centre(u"boardItem_SHOP-3"_s);
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(view, start + (zone - start) * i / 10);
        spin(15);
    }
    QTest::mouseMove(view, zone);
    spin(80);
    jira.clearRequests();
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, zone);
    ASSERT_TRUE(waitUntil([&] { return harness->item(u"loadingWaitCancel"_s) != nullptr; }, std::chrono::seconds(6)))
        << "a wait of 3 s offers Cancel";
    harness->save(u"board_drop_waiting"_s);
    harness->click(harness->item(u"loadingWaitCancel"_s));
    const QString words =
        u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *t = harness->item(u"toastMessage"_s);
        return t && t->property("text").toString() == words;
    })) << "what the site holds, as a toast";
    EXPECT_EQ(requestsTo(u"/rest/api/2/issue/10001"_s, u"GET"_s).size(), 1) << "the issue is read back once";
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(kBoardViewData, u"GET"_s).isEmpty() && !dragging() && loadingGone(); }));
    EXPECT_EQ(requestsTo(u"/rest/api/2/issue/10001/transitions"_s, u"POST"_s).size(), 1) << "one drop, one write";
}

// The card menu's assign: a refusal is handed back as what did not happen and
// the site's reason, for the board to show.
TEST_F(BoardViewScreenTest, aRefusedAssignFromTheCardMenuNamesWhatDidNotHappenAndWhy)
{
    const struct {
        int status;
        QByteArray body;
        QString words;
    } cases[] = {
        {500, R"({"errorMessages":["Assignee service down"],"errors":{}})", u"The assignee was not changed: Assignee service down"_s},
        {403, R"({"errorMessages":[],"errors":{}})",
         u"The assignee was not changed: You do not have permission to do this on the site (status 403)."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        jira.setRoutes({Route::json(u"PUT"_s, u"/rest/api/2/issue/SHOP-2/assignee"_s, c.status, c.body)});
        orvane::responses::jira_user::JiraUser user;
        user.name = u"ann"_s;
        CardActionNavigator nav;
        const auto failure = runTask(nav.assign(user, u"SHOP-2"_s, nullptr));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(*failure, c.words);
    }
    jira.setRoutes({Route::json(u"PUT"_s, u"/rest/api/2/issue/SHOP-2/assignee"_s, 204, "")});
    orvane::responses::jira_user::JiraUser user;
    user.name = u"ann"_s;
    CardActionNavigator nav;
    EXPECT_FALSE(runTask(nav.assign(user, u"SHOP-2"_s, nullptr)).has_value());
}

// The card menu's assign that waits: Cancel stops the wait, not the assign
// (sent once), and what is told is what the issue, read back, holds.
TEST_F(BoardViewScreenTest, aStoppedAssignFromTheCardMenuIsToldByWhatTheSiteHolds)
{
    const struct {
        const char *name;
        const char *held; // the assignee the site holds
        QString words;
    } cases[] = {
        {"held", "ann", u"The site did not answer, but the issue has the new assignee."_s},
        {"not yet", "bob",
         u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Route slow = Route::json(u"PUT"_s, u"/rest/api/2/issue/SHOP-2/assignee"_s, 204, "");
        slow.delayMs = 1500;
        jira.setRoutes({slow, Route::json(u"GET"_s, u"/rest/api/2/issue/SHOP-2"_s, 200,
                                          QByteArray(R"({"key":"SHOP-2","fields":{"assignee":{"name":")") + c.held +
                                              "\"}}}")});
        jira.clearRequests();
        orvane::responses::jira_user::JiraUser user;
        user.name = u"ann"_s;
        CardActionNavigator nav;
        const auto wait = std::make_shared<lost_answer::WriteWait>();
        // The user presses Cancel once the assign is on its way.
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, &press, [&] {
            if (!requestsTo(slow.path, u"PUT"_s).isEmpty())
                wait->stop();
        });
        press.start(10);
        const auto told = runTask(nav.assign(user, u"SHOP-2"_s, wait));
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(*told, c.words);
        EXPECT_EQ(requestsTo(u"/rest/api/2/issue/SHOP-2"_s, u"GET"_s).size(), 1) << "read back once";
        EXPECT_EQ(requestsTo(slow.path, u"PUT"_s).size(), 1) << "one press, one write";
        // The late answer reaches the issue's views.
        QSignalSpy heard(IssueChangeHub::instance(), &IssueChangeHub::issueChanged);
        ASSERT_TRUE(waitUntil([&] { return !heard.isEmpty(); }));
    }
}

TEST_F(BoardViewScreenTest, aDataCenterRefusalOpensTheTransitionScreenWithTheKey)
{
    jira.setRoutes(routes(400));
    open();
    drag(u"boardItem_SHOP-1"_s, u"columnCards"_s, false);
    ASSERT_TRUE(harness->waitForItem(u"statusZone_5"_s));
    QQuickView *view = harness->view.get();
    const QPoint zone = centre(u"statusZone_5"_s);
    const QPoint start = centre(u"boardItem_SHOP-3"_s);
    for (int i = 1; i <= 12; ++i) {
        QTest::mouseMove(view, start + (zone - start) * i / 12);
        spin(15);
    }
    QTest::mouseMove(view, zone);
    spin(50);
    jira.clearRequests();
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, zone);

    ASSERT_TRUE(harness->waitForItem(u"transitionScreenProbe"_s));
    QQuickItem *probe = harness->item(u"transitionScreenProbe"_s);
    EXPECT_EQ(probe->property("issueKey").toString(), u"SHOP-1"_s);
    EXPECT_EQ(probe->property("issueId").toString(), u"10001"_s);
    EXPECT_EQ(probe->property("transitionName").toString(), u"Finish"_s);
    EXPECT_EQ(probe->property("targetStatusName").toString(), u"Done"_s);
    EXPECT_TRUE(loadingGone()) << "the indicator closes before the screen opens";
    EXPECT_TRUE(requestsTo(kBoardViewData, u"GET"_s).isEmpty());

    harness->click(probe);
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(kBoardViewData, u"GET"_s).isEmpty() && !dragging() && loadingGone(); }));
}

TEST_F(BoardViewScreenTest, aRefusedDeleteShowsJirasMessageAndA204Reloads)
{
    for (const int status : {403, 204}) {
        QList<Route> r = routes();
        r << Route::json(u"DELETE"_s, u"/rest/api/2/issue/SHOP-2"_s, status,
                         status == 403 ? QByteArray(R"({"errorMessages":["You may not delete SHOP-2"]})") : QByteArray());
        jira.setRoutes(r);
        if (!harness)
            open();
        jira.clearRequests();
        bloc()->hostDeleteIssue(u"SHOP-2"_s);
        ASSERT_TRUE(harness->waitForItem(u"deleteIssueYes"_s));
        harness->click(harness->item(u"deleteIssueYes"_s));
        if (status == 403) {
            ASSERT_TRUE(waitUntil([&] {
                QQuickItem *t = harness->item(u"toastMessage"_s);
                return t && t->property("text").toString() == u"The issue could not be deleted. You may not delete SHOP-2"_s;
            })) << "the refusal's reason as a toast";
            spin(200);
            EXPECT_TRUE(requestsTo(kBoardViewData, u"GET"_s).isEmpty());
        } else {
            ASSERT_TRUE(waitUntil([&] { return !requestsTo(kBoardViewData, u"GET"_s).isEmpty() && loadingGone(); }));
        }
    }
}

} // namespace board_view_screen_test
