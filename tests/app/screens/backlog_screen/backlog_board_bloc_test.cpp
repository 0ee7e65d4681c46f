// The backlog's bloc against the fake Jira site: the backlog then the board
// configuration, where each issue is placed and what the list headers show,
// the search, the rank and move bodies of a drop with the reload after each,
// the quick-filter choice kept per board, and the six sprint actions.

#include "app/bloc/app_bloc_values.h"
#include "app/screens/backlog_screen/bloc/backlog_board_bloc.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/app/screens/backlog_screen/backlog_bodies.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::backlog;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kBacklog = u"/rest/greenhopper/1.0/xboard/plan/backlog/data.json"_s;
const QString kEditModel = u"/rest/greenhopper/1.0/rapidviewconfig/editmodel.json"_s;
const QString kRank = u"/rest/greenhopper/1.0/rank"_s;
const QString kSprintRank = u"/rest/greenhopper/1.0/sprint/rank"_s;

// Records what the sprint actions ask of the application.
class RecordingNavigator : public SprintActionNavigator
{
public:
    QCoro::Task<QVariant> openSprintForm(QVariantMap properties) override
    {
        forms << properties;
        // A copy: QCoro moves from a named value handed to co_return, and the
        // next opening must answer the same.
        co_return QVariant(formResult);
    }
    QCoro::Task<bool> confirm(QString title, QString message, QString, QString) override
    {
        confirmations << title + u": "_s + message;
        co_return confirmAnswer;
    }
    QCoro::Task<QVariant> openDialog(QUrl page, QVariantMap properties) override
    {
        dialogs << std::make_pair(page, properties);
        co_return QVariant();
    }
    void pushPage(const QUrl &page, const QVariantMap &properties) override { pages << std::make_pair(page, properties); }
    bool copy(const QString &text) override
    {
        copied << text;
        return true;
    }
    void toast(const QString &text) override { toasts << text; }
    bool wideWindow() const override { return false; }

    QVariant formResult;
    bool confirmAnswer = false;
    QList<QVariantMap> forms;
    QStringList confirmations;
    QList<std::pair<QUrl, QVariantMap>> dialogs;
    QList<std::pair<QUrl, QVariantMap>> pages;
    QStringList copied;
    QStringList toasts;
};

class BacklogBoardBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        BacklogBoardBloc::IndicatorHooks hooks;
        hooks.open = [this] { return IndicatorHandle(++opened); };
        hooks.close = [this](IndicatorHandle h) { closed << h; };
        BacklogBoardBloc::setIndicatorHooksForTests(hooks);
        BacklogBoardBloc::setNavigatorForTests(&nav);
        bloc = std::make_unique<BacklogBoardBloc>();
        listsTester = std::make_unique<QAbstractItemModelTester>(bloc->lists());
        QObject::connect(bloc.get(), &BacklogBoardBloc::closeSprintMenu, [this] { ++menuClosed; });
    }
    void TearDown() override
    {
        listsTester.reset();
        bloc.reset();
        BacklogBoardBloc::setNavigatorForTests(nullptr);
        BacklogBoardBloc::setIndicatorHooksForTests(std::nullopt);
        FakeSiteTest::TearDown();
    }

    static QList<BacklogIssueSpec> issues()
    {
        return {{1, u"SHOP-1"_s, u"Pay by card"_s},
                {2, u"SHOP-2"_s, u"fix Abc totals"_s},
                {3, u"SHOP-3"_s, u"Hidden abc card"_s, true},
                {4, u"ABC-12"_s, u"Receipts"_s, std::nullopt},
                {5, u"SHOP-5"_s, u"Refunds"_s},
                {6, u"SHOP-6"_s, u"Coupons"_s}};
    }
    static QList<BacklogSprintSpec> sprints()
    {
        return {{42, u"SPRINT\nforty-two"_s, u"ACTIVE"_s, u"12/Mar/24 9:00 AM"_s, u"26/Mar/24 9:00 AM"_s, {2, 3, 5}},
                {43, u"next one"_s, u"FUTURE"_s, u""_s, u"30/Mar/24 9:00 AM"_s, {5}},
                {44, u"later"_s, u"FUTURE"_s, u"None"_s, std::nullopt, {}}};
    }
    QList<Route> routes(const QByteArray &backlog, const QList<std::pair<qint64, QString>> &filters = {}) const
    {
        return {Route::json(u"GET"_s, kBacklog, 200, backlog), Route::json(u"GET"_s, kEditModel, 200, editModelBody(filters)),
                Route::json(u"PUT"_s, kRank, 204, ""), Route::json(u"PUT"_s, kSprintRank, 204, "")};
    }
    void load(qint64 boardId = 7)
    {
        const quint64 before = bloc->loads();
        const int closedBefore = int(closed.size());
        bloc->getBacklogData(boardId, true);
        ASSERT_TRUE(waitUntil([&] {
            return (bloc->loads() > before && bloc->stateMap()[u"kind"_s] == u"BacklogBoardLoaded"_s) ||
                   bloc->stateMap()[u"kind"_s] == u"BacklogBoardLoadingError"_s;
        }));
        (void)closedBefore;
    }
    // Waits for one more load than `before` to have ended.
    bool reloaded(quint64 before)
    {
        return waitUntil([&] { return bloc->loads() > before && closed.size() == opened; });
    }
    QStringList keysOf(int list) const { return bloc->lists()->cardsAt(list)->keys(); }
    QList<fake::RecordedRequest> requestsTo(const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests())
            if (r.path == path)
                out << r;
        return out;
    }
    static QJsonObject bodyOf(const fake::RecordedRequest &r) { return QJsonDocument::fromJson(r.body).object(); }

    RecordingNavigator nav;
    std::unique_ptr<BacklogBoardBloc> bloc;
    std::unique_ptr<QAbstractItemModelTester> listsTester;
    int opened = 0;
    QList<IndicatorHandle> closed;
    int menuClosed = 0;
};

} // namespace

TEST_F(BacklogBoardBlocTest, asksForTheBacklogThenTheConfigurationAndPlacesEveryShownIssue)
{
    jira.setRoutes(routes(backlogBody(issues(), sprints())));
    load();

    ASSERT_EQ(jira.requests().size(), 2);
    EXPECT_EQ(jira.requests()[0].path, kBacklog);
    EXPECT_EQ(jira.requests()[0].query, u"rapidViewId=7"_s);
    EXPECT_EQ(jira.requests()[1].path, kEditModel);
    EXPECT_EQ(jira.requests()[1].query, u"rapidViewId=7"_s);

    ASSERT_EQ(bloc->lists()->count(), 4);
    // No sprint: the backlog; no "hidden" member: shown; hidden: nowhere; two sprints: both.
    EXPECT_EQ(keysOf(0), (QStringList{u"SHOP-1"_s, u"ABC-12"_s, u"SHOP-6"_s}));
    EXPECT_EQ(keysOf(1), (QStringList{u"SHOP-2"_s, u"SHOP-5"_s}));
    EXPECT_EQ(keysOf(2), (QStringList{u"SHOP-5"_s}));
    EXPECT_TRUE(keysOf(3).isEmpty());

    const auto &lists = bloc->lists()->lists();
    EXPECT_EQ(lists[0].name, u"Backlog"_s);
    EXPECT_EQ(lists[0].countText, u"3"_s);
    EXPECT_EQ(lists[1].name, u"Sprint forty-two"_s);
    EXPECT_TRUE(lists[1].active);
    EXPECT_EQ(lists[1].dateLine, u"12/Mar/24 - 26/Mar/24"_s);
    EXPECT_EQ(lists[1].sprintId, 42);
    // An empty start gives no date line even with an end; "None" gives one.
    EXPECT_FALSE(lists[2].active);
    EXPECT_TRUE(lists[2].dateLine.isEmpty());
    EXPECT_EQ(lists[3].dateLine, u"None - "_s);
    EXPECT_EQ(lists[3].countText, QString());
    EXPECT_EQ(bloc->stateMap()[u"isDragging"_s], false);
}

TEST_F(BacklogBoardBlocTest, aRefusedBacklogEndsInTheErrorStateWithJirasText)
{
    jira.setRoutes({Route::json(u"GET"_s, kBacklog, 400, R"({"errorMessages":["Board 7 has no backlog"]})")});
    load();
    EXPECT_EQ(bloc->stateMap()[u"kind"_s], u"BacklogBoardLoadingError"_s);
    EXPECT_EQ(bloc->stateMap()[u"message"_s], u"Board 7 has no backlog"_s);
}

TEST_F(BacklogBoardBlocTest, searchMatchesKeyOrSummaryIgnoringCaseAndAnEmptySearchRestoresReplyOrder)
{
    jira.setRoutes(routes(backlogBody(issues(), sprints())));
    load();
    const quint64 sequence = bloc->stateMap()[u"sequence"_s].toULongLong();

    bloc->setSearchText(u"abc"_s);
    EXPECT_EQ(keysOf(0), (QStringList{u"ABC-12"_s}));
    EXPECT_EQ(keysOf(1), (QStringList{u"SHOP-2"_s}));
    EXPECT_TRUE(keysOf(2).isEmpty());
    // The header counts all cards of the list.
    EXPECT_EQ(bloc->lists()->lists()[1].countText, u"2"_s);
    EXPECT_GT(bloc->stateMap()[u"sequence"_s].toULongLong(), sequence);

    bloc->setSearchText(u"abc-1"_s);
    EXPECT_EQ(keysOf(0), (QStringList{u"ABC-12"_s}));

    bloc->setSearchText(QString());
    EXPECT_EQ(keysOf(0), (QStringList{u"SHOP-1"_s, u"ABC-12"_s, u"SHOP-6"_s}));
    EXPECT_EQ(keysOf(1), (QStringList{u"SHOP-2"_s, u"SHOP-5"_s}));
}

TEST_F(BacklogBoardBlocTest, aDropInsideAListRanksBetweenItsNewNeighboursAndReloads)
{
    struct Case {
        QString dragged;
        int target;
        QJsonObject expected;
    };
    const QList<Case> cases{
        {u"SHOP-6"_s, 0, QJsonObject{{"issueKeys", QJsonArray{"SHOP-6"}}, {"customFieldId", "10019"}, {"rankBeforeKey", "SHOP-1"}}},
        {u"SHOP-1"_s, 2, QJsonObject{{"issueKeys", QJsonArray{"SHOP-1"}}, {"customFieldId", "10019"}, {"rankAfterKey", "SHOP-6"}}},
        {u"SHOP-1"_s, 1, QJsonObject{{"issueKeys", QJsonArray{"SHOP-1"}}, {"customFieldId", "10019"}, {"rankAfterKey", "ABC-12"}, {"rankBeforeKey", "SHOP-6"}}},
    };
    jira.setRoutes(routes(backlogBody(issues(), sprints())));
    load();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dragged.toStdString());
        jira.clearRequests();
        bloc->startDragging(u"0"_s, QString(), c.dragged);
        EXPECT_EQ(bloc->stateMap()[u"isDragging"_s], true);
        EXPECT_GE(bloc->getRankingData(0), 0);
        const quint64 before = bloc->loads();
        ASSERT_TRUE(bloc->dropOnCard(0, c.target, c.dragged));
        ASSERT_TRUE(reloaded(before));
        const auto ranks = requestsTo(kRank);
        ASSERT_EQ(ranks.size(), 1);
        EXPECT_EQ(bodyOf(ranks.first()), c.expected);
        EXPECT_EQ(ranks.first().method, u"PUT"_s);
        EXPECT_EQ(requestsTo(kBacklog).size(), 1);
    }
    // Dropped on its own place: nothing to rank.
    bloc->startDragging(u"0"_s, QString(), u"SHOP-1"_s);
    EXPECT_FALSE(bloc->dropOnCard(0, 0, u"SHOP-1"_s));
}

TEST_F(BacklogBoardBlocTest, aDropOnASprintTargetSendsTheSprintIdAsTextAndOnTheBacklogNone)
{
    jira.setRoutes(routes(backlogBody(issues(), sprints())));
    load();
    struct Case {
        bool toBacklog;
        QString sprintId;
        QJsonObject expected;
    };
    const QList<Case> cases{
        {false, u"43"_s, QJsonObject{{"idOrKeys", QJsonArray{"SHOP-1"}}, {"addToBacklog", false}, {"sprintId", "43"}}},
        {true, u"null"_s, QJsonObject{{"idOrKeys", QJsonArray{"SHOP-1"}}, {"addToBacklog", true}}},
    };
    for (const Case &c : cases) {
        jira.clearRequests();
        const quint64 before = bloc->loads();
        bloc->applyBacklogDrag(u"SHOP-1"_s, c.toBacklog, c.sprintId);
        ASSERT_TRUE(reloaded(before));
        const auto moves = requestsTo(kSprintRank);
        ASSERT_EQ(moves.size(), 1);
        EXPECT_EQ(bodyOf(moves.first()), c.expected);
        EXPECT_EQ(requestsTo(kBacklog).size(), 1);
    }
    EXPECT_TRUE(nav.toasts.isEmpty());

    // A refused move is told with the site's reason and the backlog still
    // shows the site's view.
    const struct {
        int status;
        QByteArray body;
        QString toast;
    } refusals[] = {
        {403, R"({"errorMessages":["You cannot move issues of this board"]})",
         u"The issue was not moved: You cannot move issues of this board"_s},
        {502, "<html>Bad gateway</html>",
         u"The issue was not moved: A gateway between you and the site got no usable answer from it (status 502, bad gateway). Try again later."_s},
        {500, "", u"The issue was not moved: The site had a problem and could not do this (status 500). Try again later."_s},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.status);
        nav.toasts.clear();
        jira.setRoutes({Route::json(u"GET"_s, kBacklog, 200, backlogBody(issues(), sprints())),
                        Route::json(u"GET"_s, kEditModel, 200, editModelBody({})),
                        Route::json(u"PUT"_s, kSprintRank, r.status, r.body)});
        const quint64 before = bloc->loads();
        bloc->applyBacklogDrag(u"SHOP-1"_s, false, u"43"_s);
        ASSERT_TRUE(reloaded(before));
        EXPECT_EQ(nav.toasts, QStringList{r.toast});
    }
}

TEST_F(BacklogBoardBlocTest, aCancelledDragGoesBackToTheListsWithoutAReload)
{
    jira.setRoutes(routes(backlogBody(issues(), sprints())));
    load();
    jira.clearRequests();
    bloc->startDragging(u"1"_s, QString(), u"SHOP-1"_s);
    bloc->cancelDrag();
    EXPECT_EQ(bloc->stateMap()[u"isDragging"_s], false);
    EXPECT_EQ(bloc->stateMap()[u"kind"_s], u"BacklogBoardLoaded"_s);
    spin(50);
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(BacklogBoardBlocTest, theQuickFilterChoiceIsKeptPerBoard)
{
    jira.setRoutes(routes(backlogBody(issues(), sprints()), {{3, u"Mine"_s}, {9, u"Bugs"_s}}));
    load(7);
    ASSERT_EQ(bloc->filterChips().size(), 2);
    EXPECT_TRUE(bloc->hasFilters());

    jira.clearRequests();
    quint64 before = bloc->loads();
    bloc->toggleFilter(1);
    ASSERT_TRUE(reloaded(before));
    EXPECT_EQ(requestsTo(kBacklog).last().query, u"rapidViewId=7&activeQuickFilters=9"_s);
    before = bloc->loads();
    bloc->toggleFilter(0);
    ASSERT_TRUE(reloaded(before));
    EXPECT_EQ(requestsTo(kBacklog).last().query, u"rapidViewId=7&activeQuickFilters=3&activeQuickFilters=9"_s);

    // Another board: its chips unselected, and its request without the other board's choice.
    jira.clearRequests();
    load(8);
    EXPECT_EQ(requestsTo(kBacklog).last().query, u"rapidViewId=8"_s);
    for (const QVariant &chip : bloc->filterChips())
        EXPECT_FALSE(chip.toMap()[u"isSelected"_s].toBool());

    jira.clearRequests();
    load(7);
    EXPECT_EQ(requestsTo(kBacklog).last().query, u"rapidViewId=7&activeQuickFilters=3&activeQuickFilters=9"_s);
    EXPECT_TRUE(bloc->filterChips()[0].toMap()[u"isSelected"_s].toBool());
}

TEST_F(BacklogBoardBlocTest, copyingTheJqlAndTheQrLinkNameTheSprint)
{
    jira.setRoutes(routes(backlogBody(issues(), sprints())));
    load();
    runTask(bloc->sprintAction(u"copyJql"_s, 0));
    EXPECT_EQ(nav.copied, QStringList{u"sprint = 42"_s});
    EXPECT_EQ(menuClosed, 1);
    EXPECT_EQ(nav.toasts, QStringList{u"Sprint JQL is copied to clipboard."_s});

    runTask(bloc->sprintAction(u"qrCode"_s, 0));
    ASSERT_EQ(nav.pages.size(), 1);
    EXPECT_TRUE(nav.pages[0].second[u"link"_s].toString().endsWith(u"/issues/?jql=sprint%20%3D%2042"_s))
        << nav.pages[0].second[u"link"_s].toString().toStdString();
    EXPECT_EQ(nav.pages[0].second[u"link"_s].toString(), jira.httpUrl() + u"/issues/?jql=sprint%20%3D%2042"_s);
    EXPECT_EQ(menuClosed, 1); // the menu stays beneath the page

    runTask(bloc->sprintAction(u"viewIssues"_s, 1));
    ASSERT_EQ(nav.pages.size(), 2);
    EXPECT_EQ(nav.pages[1].second[u"jql"_s], u"sprint = 43"_s);
    EXPECT_EQ(nav.pages[1].second[u"title"_s], u"next one"_s);
    EXPECT_EQ(menuClosed, 2);
}

TEST_F(BacklogBoardBlocTest, aSprintStartsOnlyWhenTheFormHandsBackTheStartFlag)
{
    const QString start = u"/rest/greenhopper/1.0/sprint/42/start"_s;
    QList<Route> r = routes(backlogBody(issues(), sprints()));
    r << Route::json(u"PUT"_s, start, 200, "{}");
    jira.setRoutes(r);
    load();

    // Closed without a result, or an edit result: nothing is started.
    for (const QVariant &result : {QVariant(), QVariant(QVariantMap{{u"startSprint"_s, false}})}) {
        nav.formResult = result;
        jira.clearRequests();
        runTask(bloc->sprintAction(u"start"_s, 0));
        EXPECT_TRUE(requestsTo(start).isEmpty());
    }
    EXPECT_EQ(nav.forms.last()[u"mode"_s], u"start"_s);
    EXPECT_EQ(nav.forms.last()[u"sprintId"_s], u"42"_s);
    EXPECT_EQ(nav.forms.last()[u"startDate"_s], u"12/Mar/24 9:00 AM"_s);

    nav.formResult = QVariantMap{{u"startSprint"_s, true}, {u"name"_s, u"S42"_s}, {u"startDate"_s, u"12/Mar/24 9:00 AM"_s},
                                 {u"endDate"_s, u"26/Mar/24 9:00 AM"_s}, {u"goal"_s, u"Ship"_s}};
    jira.clearRequests();
    const quint64 before = bloc->loads();
    runTask(bloc->sprintAction(u"start"_s, 0));
    ASSERT_TRUE(reloaded(before));
    ASSERT_EQ(requestsTo(start).size(), 1);
    EXPECT_EQ(QString::fromUtf8(requestsTo(start).first().body),
              uR"({"endDate":"26/Mar/24 9:00 AM","name":"S42","startDate":"12/Mar/24 9:00 AM","rapidViewId":"7","sprintId":"42","goal":"Ship"})"_s);
    EXPECT_EQ(nav.toasts.last(), u"Sprint has started !"_s);

    // Refused: the site's text, no reload.
    r.removeLast();
    r << Route::json(u"PUT"_s, start, 400, R"({"errorMessages":["A sprint is already active"]})");
    jira.setRoutes(r);
    jira.clearRequests();
    runTask(bloc->sprintAction(u"start"_s, 0));
    EXPECT_EQ(nav.toasts.last(), u"The sprint was not started: A sprint is already active"_s);
    EXPECT_TRUE(requestsTo(kBacklog).isEmpty());
    EXPECT_EQ(closed.size(), opened);
}

TEST_F(BacklogBoardBlocTest, deleteAsksFirstAndARefusalIsToldWithoutAReload)
{
    const QString sprint = u"/rest/greenhopper/1.0/sprint/43"_s;
    QList<Route> r = routes(backlogBody(issues(), sprints()));
    r << Route::json(u"DELETE"_s, sprint, 204, "");
    jira.setRoutes(r);
    load();

    nav.confirmAnswer = false;
    jira.clearRequests();
    runTask(bloc->sprintAction(u"delete"_s, 1));
    EXPECT_EQ(nav.confirmations, QStringList{u"Delete Sprint: Are you sure you want to delete this sprint?"_s});
    EXPECT_TRUE(jira.requests().isEmpty());
    EXPECT_EQ(menuClosed, 0);

    nav.confirmAnswer = true;
    const quint64 before = bloc->loads();
    runTask(bloc->sprintAction(u"delete"_s, 1));
    ASSERT_TRUE(reloaded(before));
    ASSERT_EQ(requestsTo(sprint).size(), 1);
    EXPECT_EQ(requestsTo(sprint).first().method, u"DELETE"_s);
    EXPECT_TRUE(waitUntil([&] { return menuClosed == 1; }));

    r.removeLast();
    r << Route::json(u"DELETE"_s, sprint, 403, R"({"errorMessages":["You may not delete this sprint"]})");
    jira.setRoutes(r);
    jira.clearRequests();
    runTask(bloc->sprintAction(u"delete"_s, 1));
    EXPECT_EQ(nav.toasts.last(), u"The sprint was not deleted: You may not delete this sprint"_s);
    EXPECT_TRUE(requestsTo(kBacklog).isEmpty());
    EXPECT_EQ(menuClosed, 2);
    EXPECT_EQ(closed.size(), opened);
}

TEST_F(BacklogBoardBlocTest, editingReloadsWhetherOrNotTheFormSaved)
{
    jira.setRoutes(routes(backlogBody(issues(), sprints())));
    load();
    nav.formResult = QVariant();
    jira.clearRequests();
    const quint64 before = bloc->loads();
    runTask(bloc->sprintAction(u"edit"_s, 2));
    ASSERT_TRUE(reloaded(before));
    EXPECT_EQ(nav.forms.last()[u"mode"_s], u"edit"_s);
    EXPECT_EQ(nav.forms.last()[u"startDate"_s], u"None"_s);
    EXPECT_EQ(requestsTo(kBacklog).size(), 1);
}

TEST_F(BacklogBoardBlocTest, theBacklogAddressForTheQrCode)
{
    jira.setRoutes(routes(backlogBody(issues(), sprints())));
    load();
    EXPECT_EQ(bloc->backlogWebLink(),
              jira.httpUrl() + u"/secure/RapidBoard.jspa?rapidView=7&view=planning.nodetail&issueLimit=100"_s);
    useSite(true);
    EXPECT_EQ(bloc->backlogWebLink(), jira.httpUrl() + u"/jira/software/c/projects/SHOP/boards/7/backlog"_s);

    // Cloud without any issue: no address (and so no QR entry).
    jira.setRoutes(routes(backlogBody({}, sprints())));
    load();
    EXPECT_TRUE(bloc->backlogWebLink().isEmpty());
}

TEST(BacklogPlacement, capitalisesAndCutsDates)
{
    EXPECT_EQ(BacklogBoardBloc::capitalizeString(u"sPRINT 5"_s), u"Sprint 5"_s);
    EXPECT_EQ(BacklogBoardBloc::capitalizeString(QString()), QString());
    EXPECT_EQ(BacklogBoardBloc::formatDate(u"12/Mar/24 9:00 AM"_s), u"12/Mar/24"_s);
    EXPECT_EQ(BacklogBoardBloc::formatDate(u"None"_s), u"None"_s);
}
