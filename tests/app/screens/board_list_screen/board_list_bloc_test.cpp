// The board list against the fake Jira site: both requests, the recent
// section without "View all boards" and with each row's sprint flag, the
// search, a failed request, and opening a board (recent row, home page and
// the board page in the home shell).

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/board_list_screen/bloc/board_list_bloc.h"
#include "app/screens/board_screen/bloc/board_home_pages.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "tests/app/local_data/database_test_support.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <QTest>

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace board_list_bloc_test {

using namespace orvane;
using namespace orvane::board_list;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kViews = u"/rest/greenhopper/1.0/rapidviews/viewsData"_s;
const QString kMenu = u"/rest/api/1.0/menus/greenhopper_menu"_s;

const QByteArray kViewsBody = R"({"views":[
  {"id":1,"name":"Shop board","sprintSupportEnabled":true},
  {"id":2,"name":"Ops kanban","sprintSupportEnabled":false},
  {"id":3,"name":"Shop board","sprintSupportEnabled":false},
  {"id":4,"name":"shopping Cart"}]})";
const QByteArray kMenuBody = R"({"sections":[{"items":[
  {"label":"Shop board","id":"rapidb_lnk_3"},
  {"label":"Ops kanban","id":"rapidb_lnk_2"},
  {"label":"Broken","id":"rapidb_lnk_abc"},
  {"label":"Gone board","id":"rapidb_lnk_9"},
  {"label":"View all boards","id":"rapidb_lnk_all"}]},
  {"items":[{"label":"Second section","id":"rapidb_lnk_5"}]}]})";

class BoardListBlocTest : public FakeSiteTest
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
        board::BoardHomePages::registerPages();
    }
    void TearDown() override
    {
        bloc.reset();
        BlocRegistry::instance()->resetForTests();
        spin(20);
        local_data::SharedPreferenceWrapper::setContext({});
        AppBlocValues::setCurrentUserId(std::nullopt);
        AppBlocValues::setAppDatabaseForTests(nullptr);
        local_data::PreferenceStore::reload();
        FakeSiteTest::TearDown();
    }
    void request()
    {
        bloc->requestBoardList();
        ASSERT_TRUE(waitUntil([&] { return bloc->stateMap()[u"kind"_s] == u"BoardListLoaded"_s; }));
    }
    static QStringList names(const QVariant &rows)
    {
        QStringList out;
        for (const QVariant &r : rows.toList())
            out << r.toMap()[u"name"_s].toString() + u"#"_s + r.toMap()[u"id"_s].toString() +
                       (r.toMap()[u"sprintSupportEnabled"_s].toBool() ? u"s"_s : u""_s);
        return out;
    }

    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    User user;
    std::unique_ptr<BoardListBloc> bloc = std::make_unique<BoardListBloc>();
};

} // namespace

TEST_F(BoardListBlocTest, loadsAllBoardsThenTheRecentOnesWithTheFirstSameNamedBoardsSprintFlag)
{
    jira.setRoutes({Route::json(u"GET"_s, kViews, 200, kViewsBody), Route::json(u"GET"_s, kMenu, 200, kMenuBody)});
    request();
    ASSERT_EQ(jira.requests().size(), 2);
    EXPECT_EQ(jira.requests()[0].path, kViews);
    EXPECT_EQ(jira.requests()[1].path, kMenu);
    EXPECT_EQ(jira.requests()[1].query, u"inAdminMode=tr"_s);
    const QVariantMap st = bloc->stateMap();
    EXPECT_EQ(names(st[u"allBoards"_s]),
              (QStringList{u"Shop board#1s"_s, u"Ops kanban#2"_s, u"Shop board#3"_s, u"shopping Cart#4"_s}));
    // Board 3 is named like board 1, whose sprint flag it takes; a row that is no number is left out;
    // one whose name matches no board opens without sprints; "View all boards" goes.
    EXPECT_EQ(names(st[u"recentBoards"_s]), (QStringList{u"Shop board#3s"_s, u"Ops kanban#2"_s, u"Gone board#9"_s}));
}

TEST_F(BoardListBlocTest, aBoardThatCannotBeReadIsNamedAndTheOthersShow)
{
    QByteArray views = kViewsBody;
    views.replace(R"({"id":2,"name":"Ops kanban","sprintSupportEnabled":false})",
                  R"({"id":"2","name":"Ops kanban","sprintSupportEnabled":false})");
    jira.setRoutes({Route::json(u"GET"_s, kViews, 200, views), Route::json(u"GET"_s, kMenu, 200, kMenuBody)});
    QSignalSpy changed(bloc.get(), &BoardListBloc::unreadableChanged);
    request();
    EXPECT_EQ(names(bloc->stateMap()[u"allBoards"_s]),
              (QStringList{u"Shop board#1s"_s, u"Shop board#3"_s, u"shopping Cart#4"_s}));
    EXPECT_EQ(bloc->unreadable(), QStringList{u"Ops kanban"_s});
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(BoardListBlocTest, searchesBoardNamesIgnoringCaseAndAnEmptyTextShowsBothSections)
{
    jira.setRoutes({Route::json(u"GET"_s, kViews, 200, kViewsBody), Route::json(u"GET"_s, kMenu, 200, kMenuBody)});
    request();
    bloc->searchBoardList(u"SHOP"_s);
    ASSERT_TRUE(waitUntil([&] { return bloc->stateMap()[u"kind"_s] == u"BoardListFiltered"_s; }));
    EXPECT_EQ(names(bloc->stateMap()[u"boards"_s]),
              (QStringList{u"Shop board#1s"_s, u"Shop board#3"_s, u"shopping Cart#4"_s}));
    bloc->searchBoardList(u"nothing like it"_s);
    EXPECT_TRUE(bloc->stateMap()[u"boards"_s].toList().isEmpty());
    bloc->searchBoardList(QString());
    EXPECT_EQ(bloc->stateMap()[u"kind"_s], u"AllBoardListFiltered"_s);
    EXPECT_EQ(bloc->stateMap()[u"allBoards"_s].toList().size(), 4);
    EXPECT_EQ(bloc->stateMap()[u"recentBoards"_s].toList().size(), 3);
}

TEST_F(BoardListBlocTest, aFailedBoardListStaysAnErrorInWordsNotAnEmptyList)
{
    jira.setRoutes({Route::json(u"GET"_s, kViews, 500, "oops"), Route::json(u"GET"_s, kMenu, 200, R"({"other":1})")});
    bloc->requestBoardList();
    ASSERT_TRUE(waitUntil([&] { return bloc->stateMap()[u"kind"_s] == u"BoardListError"_s; }));
    QTest::qWait(200);
    EXPECT_EQ(bloc->stateMap()[u"kind"_s], u"BoardListError"_s) << "no empty list replaces the failure";
    const QString message = bloc->stateMap()[u"message"_s].toString();
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(message.contains(u"oops"_s)) << message.toStdString();
}

TEST_F(BoardListBlocTest, openingABoardStoresTheRecentRowAndTheHomePageAndShowsTheBoard)
{
    bloc->openBoard(3, u"Shop board"_s, true);
    const auto home = local_data::SharedPreferenceWrapper::getHomePageSelection();
    EXPECT_EQ(home.homePageSelection, u"SingleBoard"_s);
    EXPECT_EQ(home.boardId, 3);
    EXPECT_EQ(home.title, u"Shop board"_s);
    EXPECT_TRUE(home.sprintSupportEnabled);
    home::HomeScreenBloc *shell = BlocRegistry::instance()->homeScreenBloc();
    ASSERT_TRUE(waitUntil([&] { return shell->currentHomePage().kind == u"SingleBoard"_s; }));
    EXPECT_EQ(shell->currentHomePage().properties[u"boardId"_s].toLongLong(), 3);

    QList<local_data::RecentlyViewed> rows;
    ASSERT_TRUE(waitUntil([&] {
        rows = runDb(database->getAllRecentItems(1)->first());
        return !rows.isEmpty();
    }));
    EXPECT_EQ(rows.first().itemType, u"board"_s);
    EXPECT_EQ(rows.first().itemKeys, u"3"_s);
    EXPECT_EQ(rows.first().itemURL, u"3"_s);
    EXPECT_EQ(rows.first().itemName, u"Shop board"_s);
    EXPECT_EQ(rows.first().sprintSupportEnabled, true);
}

} // namespace board_list_bloc_test
