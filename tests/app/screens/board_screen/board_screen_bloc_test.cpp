// The board's bloc against the fake Jira site: the data request with the
// stored quick filters and sprint, the columns and cards it builds (Cloud and
// Data Center look-ups, hidden cards, sub-tasks), search, the sprint offer,
// the stored quick-filter choice, superseded loads, flags and failures.

#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/board_screen/bloc/board_screen_bloc.h"
#include "tests/app/local_data/database_test_support.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/app/screens/board_screen/board_bodies.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace board_screen_bloc_test {

using namespace orvane;
using namespace orvane::board;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kData = u"/rest/greenhopper/1.0/xboard/work/allData.json"_s;
const QString kConfig = u"/rest/greenhopper/1.0/xboard/config.json"_s;

class BoardScreenBlocTest : public FakeSiteTest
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
        BoardScreenBloc::IndicatorHooks hooks;
        hooks.open = [this] {
            ++opened;
            return IndicatorHandle(opened);
        };
        hooks.close = [this](IndicatorHandle h) { closed << h; };
        hooks.cancellable = [this](IndicatorHandle h, std::function<void()> cancel) { cancels.insert(h, cancel); };
        BoardScreenBloc::setIndicatorHooksForTests(hooks);
        bloc = std::make_unique<BoardScreenBloc>();
        columnsTester = std::make_unique<QAbstractItemModelTester>(bloc->columns());
    }
    void TearDown() override
    {
        columnsTester.reset();
        bloc.reset();
        BoardScreenBloc::setIndicatorHooksForTests(std::nullopt);
        local_data::SharedPreferenceWrapper::setContext({});
        AppBlocValues::setCurrentUserId(std::nullopt);
        AppBlocValues::setAppDatabaseForTests(nullptr);
        local_data::PreferenceStore::reload();
        FakeSiteTest::TearDown();
    }

    static QList<BoardColumnSpec> threeColumns()
    {
        return {{u"To\nDo"_s, {u"1"_s, u"4"_s}}, {u"Done"_s, {u"5"_s}}, {u"Won't do"_s, {u"6"_s}}};
    }
    static QList<BoardCardSpec> cards()
    {
        BoardCardSpec a{10001, u"SHOP-1"_s, u"4"_s, u"Pay by card"_s};
        BoardCardSpec b{10002, u"SHOP-2"_s, u"1"_s, u"fix Abc totals"_s};
        BoardCardSpec hidden{10003, u"SHOP-3"_s, u"1"_s, u"Hidden abc card"_s, true};
        BoardCardSpec d{10004, u"ABC-12"_s, u"5"_s, u"Receipts"_s};
        BoardCardSpec e{10005, u"SHOP-5"_s, u"4"_s, u"Refunds"_s};
        BoardCardSpec sub{10006, u"SHOP-6"_s, u"5"_s, u"Sub of two"_s};
        sub.parentKey = u"SHOP-2"_s;
        BoardCardSpec epicChild{10007, u"SHOP-7"_s, u"5"_s, u"Child of the epic"_s};
        epicChild.parentKey = u"SHOP-90"_s;
        epicChild.epicKey = u"SHOP-90"_s;
        BoardCardSpec orphan{10008, u"SHOP-8"_s, u"5"_s, u"Parent elsewhere"_s};
        orphan.parentKey = u"OTHER-1"_s;
        return {a, b, hidden, d, e, sub, epicChild, orphan};
    }
    Route dataRoute(const QByteArray &body, int delayMs = 0, std::optional<QString> board = std::nullopt) const
    {
        Route r = Route::json(u"GET"_s, kData, 200, body);
        r.delayMs = delayMs;
        if (board)
            r.queryMatch.insert(u"rapidViewId"_s, *board);
        return r;
    }
    static Route filtersRoute(const QList<std::pair<qint64, QString>> &filters)
    {
        return Route::json(u"GET"_s, kConfig, 200, quickFiltersBody(filters));
    }

    // Loads and waits for the loaded state of this load.
    void load(qint64 boardId = 1, bool showLoading = true)
    {
        const quint64 before = bloc->generation();
        bloc->getBoardData(boardId, showLoading);
        ASSERT_TRUE(waitUntil([&] {
            return bloc->generation() > before && !jira.requests().isEmpty() &&
                   (std::holds_alternative<BoardScreenLoaded>(bloc->state()) ||
                    std::holds_alternative<BoardScreenLoadingError>(bloc->state())) &&
                   closed.size() == opened;
        }));
    }
    QStringList keysOf(int column) const { return bloc->columns()->cardsAt(column)->keys(); }
    QString countOf(int column) const { return bloc->columns()->columns().at(column).countText; }
    QList<fake::RecordedRequest> dataRequests() const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests())
            if (r.path == kData)
                out << r;
        return out;
    }
    QList<local_data::Filters> storedRows(qint64 userId = 1) const
    {
        return runDb(database->getAllBoardFilters(userId)->first());
    }

    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    User user;
    std::unique_ptr<BoardScreenBloc> bloc;
    std::unique_ptr<QAbstractItemModelTester> columnsTester;
    int opened = 0;
    QList<IndicatorHandle> closed;
    // The Cancel of each cancellable indicator.
    QHash<IndicatorHandle, std::function<void()>> cancels;
};

} // namespace

TEST_F(BoardScreenBlocTest, dataRequestCarriesStoredFiltersInBoardOrderAndTheStoredSprint)
{
    // Rows of the user: 9 and 3 of this board, 3 twice, 44 of another board.
    for (const QString &id : {u"9"_s, u"3"_s, u"3"_s, u"44"_s})
        runDb(database->insertBoardFilter(local_data::Filters{std::nullopt, 1, id, u"x"_s}));
    local_data::SharedPreferenceWrapper::setRecentSelectedSprint(u"1"_s, local_data::SelectedSprint{12, u"Sprint 12"_s});
    jira.setRoutes({filtersRoute({{3, u"Mine"_s}, {7, u"Bugs"_s}, {9, u"Recent"_s}}),
                    dataRoute(boardBody(threeColumns(), cards(), true, 2))});
    load();

    ASSERT_EQ(dataRequests().size(), 1);
    EXPECT_EQ(dataRequests().first().query, u"rapidViewId=1&activeQuickFilters=3&activeQuickFilters=9&activeSprints=12"_s);
    const QVariantList chips = bloc->filterChips();
    ASSERT_EQ(chips.size(), 3);
    EXPECT_TRUE(chips[0].toMap()[u"isSelected"_s].toBool());
    EXPECT_FALSE(chips[1].toMap()[u"isSelected"_s].toBool());
    EXPECT_TRUE(chips[2].toMap()[u"isSelected"_s].toBool());
    EXPECT_TRUE(bloc->filtersLoaded());
    const auto &s = std::get<BoardScreenLoaded>(bloc->state());
    ASSERT_TRUE(s.activeSprint);
    EXPECT_EQ(s.activeSprint->id, 12);

    // "All Sprints" stores an empty choice; the next load has no sprint.
    jira.clearRequests();
    bloc->chooseSprint(-1);
    ASSERT_TRUE(waitUntil([&] { return dataRequests().size() == 1 && std::holds_alternative<BoardScreenLoaded>(bloc->state()); }));
    EXPECT_EQ(dataRequests().first().query, u"rapidViewId=1&activeQuickFilters=3&activeQuickFilters=9"_s);
    EXPECT_FALSE(local_data::SharedPreferenceWrapper::getRecentSelectedSprint(u"1"_s).has_value());
    EXPECT_EQ(bloc->stateMap()[u"activeSprint"_s].toMap()[u"name"_s], u"All Sprints"_s);

    // A board without quick filters (or whose configuration fails) asks for none.
    jira.setRoutes({Route::json(u"GET"_s, kConfig, 500, R"({"errorMessages":["down"]})"),
                    dataRoute(boardBody(threeColumns(), cards(), true))});
    jira.clearRequests();
    load();
    EXPECT_EQ(dataRequests().first().query, u"rapidViewId=1"_s);
    EXPECT_TRUE(bloc->filterChips().isEmpty());
    EXPECT_FALSE(bloc->filtersLoaded());
    EXPECT_EQ(bloc->boardProjectKey(), u"SHOP"_s);

    // Another board whose load fails keeps no key of the board before it.
    jira.setRoutes({filtersRoute({}), Route::json(u"GET"_s, kData, 500, R"({"errorMessages":["down"]})")});
    jira.clearRequests();
    load(2);
    ASSERT_TRUE(std::holds_alternative<BoardScreenLoadingError>(bloc->state()));
    EXPECT_EQ(bloc->boardProjectKey(), QString());
    EXPECT_FALSE(bloc->boardWebLink().contains(u"SHOP"_s)) << bloc->boardWebLink().toStdString();
}

TEST_F(BoardScreenBlocTest, columnsGroupCardsByStatusOrderWithCountsAndSubTaskCards)
{
    jira.setRoutes({filtersRoute({}), dataRoute(boardBody(threeColumns(), cards(), true))});
    load();

    ASSERT_EQ(bloc->columns()->count(), 3);
    EXPECT_EQ(bloc->columns()->columns().at(0).name, u"To Do"_s);
    // Status 1 before status 4; the hidden card has none.
    EXPECT_EQ(keysOf(0), (QStringList{u"SHOP-2"_s, u"SHOP-1"_s, u"SHOP-5"_s}));
    EXPECT_EQ(countOf(0), u"3"_s);
    EXPECT_EQ(keysOf(1), (QStringList{u"ABC-12"_s, u"SHOP-6"_s, u"SHOP-7"_s, u"SHOP-8"_s}));
    EXPECT_TRUE(keysOf(2).isEmpty());
    EXPECT_EQ(countOf(2), u""_s);

    const auto &done = bloc->columns()->cardsAt(1)->cards();
    EXPECT_FALSE(done[0].isSubTask);
    EXPECT_TRUE(done[1].isSubTask);
    EXPECT_EQ(done[1].parentHeader, u"SHOP-2 :fix Abc totals"_s);
    EXPECT_FALSE(done[2].isSubTask) << "a parent that is the epic makes a normal card";
    EXPECT_TRUE(done[3].isSubTask);
    EXPECT_EQ(done[3].parentHeader, u"OTHER-1 :"_s);
    EXPECT_FALSE(bloc->stateMap()[u"isDragging"_s].toBool());

    // A reply without issues leaves the board as it is.
    jira.setRoutes({filtersRoute({}), dataRoute(R"({"rapidViewId":1,"columnsData":{"columns":[]}})")});
    const quint64 before = bloc->generation();
    bloc->getBoardData(1, false);
    ASSERT_TRUE(waitUntil([&] { return bloc->generation() > before && closed.size() == opened; }));
    spin(50);
    EXPECT_EQ(bloc->columns()->count(), 3);
}

TEST_F(BoardScreenBlocTest, cardLookupsFollowTheSiteKind)
{
    struct Case {
        bool cloud;
        bool entityData;
        QString typeUrl;
        QString priorityUrl;
        QString epicText;
        QString epicLabel;
    };
    const QList<Case> cases{
        {true, false, u"https://site.test/type/10001.svg"_s, u"https://site.test/priority/3.svg"_s, u"Checkout"_s, u"CHECKOUT"_s},
        {false, true, u"https://site.test/dc/type.svg"_s, u"https://site.test/dc/prio.svg"_s, u"Checkout"_s, u"Checkout"_s},
        {false, false, u""_s, u""_s, u""_s, u""_s},
    };
    for (const Case &c : cases) {
        useSite(c.cloud);
        BoardCardSpec epicCard{20001, u"SHOP-11"_s, u"1"_s, u"In the epic"_s};
        epicCard.epicKey = u"SHOP-90"_s;
        BoardCardSpec otherPriority{20002, u"SHOP-12"_s, u"1"_s, u"Unknown priority"_s};
        otherPriority.priorityId = u"99"_s;
        jira.setRoutes({filtersRoute({}),
                        dataRoute(boardBody({{u"Open"_s, {u"1"_s}}}, {epicCard, otherPriority}, c.cloud, 1, c.entityData))});
        jira.clearRequests();
        load();
        const auto &cardsOf = bloc->columns()->cardsAt(0)->cards();
        ASSERT_EQ(cardsOf.size(), 2);
        const BoardCardData &card = cardsOf[0];
        EXPECT_EQ(card.typeUrl, c.typeUrl) << c.cloud << c.entityData;
        EXPECT_EQ(card.priorityUrl, c.priorityUrl) << c.cloud << c.entityData;
        EXPECT_EQ(card.epicLink.value(u"text"_s).toString(), c.epicText) << c.cloud << c.entityData;
        EXPECT_EQ(card.epicLabel, c.epicLabel) << c.cloud << c.entityData;
        if (c.cloud) {
            EXPECT_EQ(card.epicLink.value(u"epicKey"_s), u"SHOP-90"_s);
            EXPECT_TRUE(card.epicLink.value(u"textColor"_s).isValid());
        } else if (c.entityData) {
            EXPECT_EQ(card.epicLink.value(u"epicKey"_s), u"SHOP-90"_s);
            EXPECT_EQ(card.epicLink.value(u"epicId"_s), u"90"_s);
            EXPECT_EQ(cardsOf[1].priorityUrl, u""_s) << "a priority missing from the entity data";
        }
        EXPECT_EQ(card.borderColor, QColor(0xff, 0x8b, 0x00));
    }
}

TEST_F(BoardScreenBlocTest, searchMatchesKeyOrSummaryKeepsCountsAndClearingRestores)
{
    jira.setRoutes({filtersRoute({}), dataRoute(boardBody(threeColumns(), cards(), true))});
    load();

    bloc->setSearchText(u"abc"_s);
    EXPECT_EQ(keysOf(0), (QStringList{u"SHOP-2"_s})) << "the hidden abc card is not found";
    EXPECT_EQ(keysOf(1), (QStringList{u"ABC-12"_s}));
    EXPECT_EQ(countOf(0), u"3"_s);
    EXPECT_EQ(countOf(1), u"4"_s);

    bloc->clearSearchText();
    EXPECT_EQ(bloc->searchText(), u""_s);
    // Back in reply order across the column's statuses.
    EXPECT_EQ(keysOf(0), (QStringList{u"SHOP-1"_s, u"SHOP-2"_s, u"SHOP-5"_s}));
}

TEST_F(BoardScreenBlocTest, sprintsAreOfferedOnlyFromTwo)
{
    for (const int count : {0, 1, 2, 3}) {
        jira.setRoutes({filtersRoute({}), dataRoute(boardBody(threeColumns(), cards(), true, count))});
        jira.clearRequests();
        load();
        const int offered = int(std::get<BoardScreenLoaded>(bloc->state()).activeSprints.size());
        EXPECT_EQ(offered, count >= 2 ? count : 0) << count;
    }
}

TEST_F(BoardScreenBlocTest, quickFilterChoiceIsStoredPerBoardAndReadBack)
{
    // Another board's choice, which this board's chips must leave alone.
    runDb(database->insertBoardFilter(local_data::Filters{std::nullopt, 1, u"44"_s, u"Elsewhere"_s}));
    jira.setRoutes({filtersRoute({{3, u"Mine"_s}, {7, u"Bugs"_s}}), dataRoute(boardBody(threeColumns(), cards(), true))});
    load();

    auto storedIds = [&] {
        QStringList ids;
        for (const auto &r : storedRows())
            ids << r.filterId.value_or(QString());
        ids.sort();
        return ids;
    };
    auto applyAndWait = [&](auto action) {
        jira.clearRequests();
        const int before = opened;
        action();
        ASSERT_TRUE(waitUntil([&] { return dataRequests().size() == 1 && closed.size() == opened && opened > before; }));
    };

    applyAndWait([&] { bloc->toggleFilter(0); });
    EXPECT_EQ(dataRequests().first().query, u"rapidViewId=1&activeQuickFilters=3"_s);
    EXPECT_EQ(storedIds(), (QStringList{u"3"_s, u"44"_s}));

    applyAndWait([&] { bloc->toggleFilter(1); });
    EXPECT_EQ(dataRequests().first().query, u"rapidViewId=1&activeQuickFilters=3&activeQuickFilters=7"_s);
    EXPECT_EQ(storedIds(), (QStringList{u"3"_s, u"44"_s, u"7"_s})) << "no row twice";

    // Deselecting keeps the other board's row and this board's other choice.
    applyAndWait([&] { bloc->toggleFilter(0); });
    EXPECT_EQ(dataRequests().first().query, u"rapidViewId=1&activeQuickFilters=7"_s);
    EXPECT_EQ(storedIds(), (QStringList{u"44"_s, u"7"_s}));

    // The dialog's selection replaces the choice as a whole.
    applyAndWait([&] { bloc->applyFilterSelection({3, 7}); });
    EXPECT_EQ(storedIds(), (QStringList{u"3"_s, u"44"_s, u"7"_s}));
    const QVariantList chips = bloc->filterChips();
    EXPECT_TRUE(chips[0].toMap()[u"isSelected"_s].toBool());
    EXPECT_TRUE(chips[1].toMap()[u"isSelected"_s].toBool());
}

TEST_F(BoardScreenBlocTest, aSupersededLoadIsDroppedAndStillClosesItsIndicator)
{
    BoardCardSpec first{1, u"ONE-1"_s, u"1"_s, u"Board one"_s};
    BoardCardSpec second{2, u"TWO-1"_s, u"1"_s, u"Board two"_s};
    jira.setRoutes({filtersRoute({}),
                    dataRoute(boardBody({{u"A"_s, {u"1"_s}}}, {first}, true), 800, u"1"_s),
                    dataRoute(boardBody({{u"B"_s, {u"1"_s}}, {u"C"_s, {u"2"_s}}}, {second}, true), 0, u"2"_s)});
    GetBoardData slow;
    slow.boardId = 1;
    slow.showLoading = false;
    slow.indicator = 101;
    GetBoardData fast;
    fast.boardId = 2;
    fast.showLoading = false;
    fast.indicator = 102;
    bloc->add(slow);
    spin(100);
    bloc->add(fast);
    ASSERT_TRUE(waitUntil([&] { return closed.contains(101) && closed.contains(102); }));
    spin(100);
    EXPECT_EQ(bloc->boardId(), 2);
    EXPECT_EQ(bloc->columns()->count(), 2);
    EXPECT_EQ(keysOf(0), (QStringList{u"TWO-1"_s}));
    EXPECT_EQ(closed.size(), 2);
}

TEST_F(BoardScreenBlocTest, flagsPostTheListFormAndReloadSilently)
{
    jira.setRoutes({filtersRoute({}), dataRoute(boardBody(threeColumns(), cards(), true)),
                    Route::json(u"POST"_s, u"/rest/greenhopper/1.0/xboard/issue/flag/flag.json"_s, 200, "{}")});
    load();
    for (const bool flag : {true, false}) {
        jira.clearRequests();
        bloc->hostAddOrRemoveFlag(u"SHOP-1"_s, flag);
        ASSERT_TRUE(waitUntil([&] { return dataRequests().size() == 1 && closed.size() == opened; }));
        const auto posted = jira.requests().first();
        EXPECT_EQ(posted.method, u"POST"_s);
        EXPECT_TRUE(sameJson(posted.body, flag ? R"({"issueKeys":["SHOP-1"],"flag":true})"
                                                : R"({"issueKeys":["SHOP-1"],"flag":false})"))
            << posted.body.constData();
    }

    // Refused: the indicator closes, nothing is reloaded.
    jira.setRoutes({filtersRoute({}), dataRoute(boardBody(threeColumns(), cards(), true)),
                    Route::json(u"POST"_s, u"/rest/greenhopper/1.0/xboard/issue/flag/flag.json"_s, 400,
                                R"({"errorMessages":["No permission"]})")});
    jira.clearRequests();
    const int before = opened;
    bloc->hostAddOrRemoveFlag(u"SHOP-1"_s, true);
    ASSERT_TRUE(waitUntil([&] { return opened > before && closed.size() == opened; }));
    spin(100);
    EXPECT_TRUE(dataRequests().isEmpty());
}

TEST_F(BoardScreenBlocTest, aFailedSilentLoadClosesItsIndicatorAndShowsJirasText)
{
    jira.setRoutes({filtersRoute({}),
                    Route::json(u"GET"_s, kData, 400, R"({"errorMessages":["Board 1 is gone","really"]})")});
    GetBoardData e;
    e.boardId = 1;
    e.showLoading = false;
    e.indicator = 7;
    bloc->add(e);
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<BoardScreenLoadingError>(bloc->state()); }));
    EXPECT_EQ(std::get<BoardScreenLoadingError>(bloc->state()).message, u"Board 1 is gone, really"_s);
    EXPECT_EQ(closed, (QList<IndicatorHandle>{7}));

    // A second pane is refused outside the loaded state.
    bloc->setSecondPane(u"SHOP-1"_s, u"10001"_s);
    spin(20);
    EXPECT_TRUE(std::holds_alternative<BoardScreenLoadingError>(bloc->state()));
}

// A card dropped on another status whose transition's answer is lost (the
// connection closes after the request): the board reads the issue back and
// says what the site holds (the new status, the old one, or that it could not
// be read), sends the write once and shows the board read anew.
TEST_F(BoardScreenBlocTest, aDropWhoseAnswerIsLostIsToldByWhatTheSiteHolds)
{
    // Toasts need a navigator to show on.
    QQuickItem stack;
    QQuickItem overlay;
    AppNavigator::instance()->attach(&stack, &overlay);
    const auto toasts = [] {
        QStringList out;
        for (DelightToastBar *bar : DelightToastBar::shownToastBars())
            out << bar->contentProperties().value(u"message"_s).toString();
        return out;
    };
    const Route transitions = Route::json(
        u"GET"_s, u"/rest/greenhopper/1.0/xboard/issue/transitions.json"_s, 200,
        R"({"transitions":[{"id":21,"name":"Done","targetStatus":"5","hasTransitionView":false}]})");
    Route lost = Route::json(u"POST"_s, u"/rest/api/2/issue/10001/transitions"_s, 204, {});
    lost.drop = true;
    struct Case {
        const char *name;
        int status;      // of the read-back
        const char *held; // the status id the site holds
        QString words;
    };
    const QList<Case> cases{
        {"moved", 200, "5", u"The site did not answer, but the issue has the new status."_s},
        {"kept", 200, "4", u"The site did not answer, and the issue keeps its status. Change it again."_s},
        {"unreadable", 503, "4",
         u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DelightToastBar::removeAll();
        const QByteArray issue = c.status == 200 ? QByteArray(R"({"key":"SHOP-1","fields":{"status":{"id":")") + c.held + "\"}}}"
                                                 : QByteArray(R"({"errorMessages":["Down for maintenance"],"errors":{}})");
        jira.setRoutes({filtersRoute({}), dataRoute(boardBody(threeColumns(), cards(), true)), transitions, lost,
                        Route::json(u"GET"_s, u"/rest/api/2/issue/10001"_s, c.status, issue)});
        load();
        bloc->startDragging(u"10001"_s, u"4"_s, u"SHOP-1"_s);
        ASSERT_TRUE(waitUntil([&] {
            const auto *s = std::get_if<BoardScreenLoaded>(&bloc->state());
            return s && s->isDragging;
        }));
        jira.clearRequests();
        const int before = opened;
        bloc->dropOnStatus(u"5"_s, u"10001"_s);
        ASSERT_TRUE(waitUntil([&] { return toasts().contains(c.words); })) << toasts().join(u" | "_s).toStdString();
        // The board is read anew and its indicator closed.
        ASSERT_TRUE(waitUntil([&] { return dataRequests().size() == 1 && opened > before && closed.size() == opened; }));
        int posts = 0;
        int reads = 0;
        for (const auto &r : jira.requests()) {
            posts += r.method == u"POST"_s && r.path == lost.path;
            reads += r.method == u"GET"_s && r.path == u"/rest/api/2/issue/10001"_s;
        }
        EXPECT_EQ(posts, 1) << "one drop, one write";
        EXPECT_EQ(reads, 1) << "the issue is read back once";
    }
    DelightToastBar::removeAll();
    AppNavigator::instance()->detach(&stack);
}

// A drop whose move answers late: its indicator offers Cancel; Cancel stops
// the wait, not the move (sent once), the issue is read back and the words
// say what the site holds; the board is read anew, and again when the late
// answer comes.
TEST_F(BoardScreenBlocTest, aDropThatWaitsOffersCancelAndTellsWhatTheSiteHolds)
{
    // Toasts need a navigator to show on.
    QQuickItem stack;
    QQuickItem overlay;
    AppNavigator::instance()->attach(&stack, &overlay);
    const auto toasts = [] {
        QStringList out;
        for (DelightToastBar *bar : DelightToastBar::shownToastBars())
            out << bar->contentProperties().value(u"message"_s).toString();
        return out;
    };
    const Route transitions = Route::json(
        u"GET"_s, u"/rest/greenhopper/1.0/xboard/issue/transitions.json"_s, 200,
        R"({"transitions":[{"id":21,"name":"Done","targetStatus":"5","hasTransitionView":false}]})");
    Route slow = Route::json(u"POST"_s, u"/rest/api/2/issue/10001/transitions"_s, 204, {});
    slow.delayMs = 1500;
    struct Case {
        const char *name;
        int status;       // of the read-back
        const char *held; // the status id the site holds
        QString words;
    };
    const QList<Case> cases{
        {"moved", 200, "5", u"The site did not answer, but the issue has the new status."_s},
        {"not yet", 200, "4",
         u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s},
        {"unreadable", 503, "4",
         u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DelightToastBar::removeAll();
        const QByteArray issue = c.status == 200 ? QByteArray(R"({"key":"SHOP-1","fields":{"status":{"id":")") + c.held + "\"}}}"
                                                 : QByteArray(R"({"errorMessages":["Down for maintenance"],"errors":{}})");
        jira.setRoutes({filtersRoute({}), dataRoute(boardBody(threeColumns(), cards(), true)), transitions, slow,
                        Route::json(u"GET"_s, u"/rest/api/2/issue/10001"_s, c.status, issue)});
        load();
        bloc->startDragging(u"10001"_s, u"4"_s, u"SHOP-1"_s);
        ASSERT_TRUE(waitUntil([&] {
            const auto *s = std::get_if<BoardScreenLoaded>(&bloc->state());
            return s && s->isDragging;
        }));
        jira.clearRequests();
        cancels.clear();
        const int before = opened;
        const auto posts = [&] {
            int n = 0;
            for (const auto &r : jira.requests())
                n += r.method == u"POST"_s && r.path == slow.path;
            return n;
        };
        bloc->dropOnStatus(u"5"_s, u"10001"_s);
        // The move is on its way and its indicator can be cancelled.
        ASSERT_TRUE(waitUntil([&] { return posts() == 1; }));
        const IndicatorHandle drop = IndicatorHandle(before + 1);
        ASSERT_TRUE(cancels.contains(drop));
        EXPECT_FALSE(closed.contains(drop)) << "the indicator stays while the move waits";
        cancels.value(drop)();
        ASSERT_TRUE(waitUntil([&] { return toasts().contains(c.words); })) << toasts().join(u" | "_s).toStdString();
        ASSERT_TRUE(waitUntil([&] { return !dataRequests().isEmpty() && closed.contains(drop); }));
        const qsizetype reloads = dataRequests().size();
        int reads = 0;
        for (const auto &r : jira.requests())
            reads += r.method == u"GET"_s && r.path == u"/rest/api/2/issue/10001"_s;
        EXPECT_EQ(reads, 1) << "the issue is read back once";
        // The late answer has the board read again; the move stays one write.
        ASSERT_TRUE(waitUntil([&] { return dataRequests().size() > reloads; }));
        EXPECT_EQ(posts(), 1) << "one drop, one write";
    }
    DelightToastBar::removeAll();
    AppNavigator::instance()->detach(&stack);
}

} // namespace board_screen_bloc_test
