#include "tests/app/local_data/database_test_support.h"

#include <gtest/gtest.h>

namespace recent_tables_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::local_data;
using namespace orvane::test;

namespace {

RecentlyViewed recent(const QString &url, const QString &type, qint64 user, qint64 time,
                      std::optional<QString> name = u"Item"_s)
{
    RecentlyViewed r;
    r.currentClickTimesStamp = time;
    r.itemURL = url;
    r.itemType = type;
    r.itemKeys = url;
    r.itemName = std::move(name);
    r.userID = user;
    return r;
}

QStringList urls(const QList<RecentlyViewed> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out.push_back(r.itemURL.value_or(QString()));
    return out;
}

RecentProjects project(const QString &key, qint64 user, qint64 time)
{
    RecentProjects p;
    p.currentClickTimesStamp = time;
    p.projectURL = u"https://a.example/rest/api/2/project/"_s + key;
    p.projectName = u"Project "_s + key;
    p.projectKey = key;
    p.priorityKey = key;
    p.userID = user;
    p.projectID = 0;
    return p;
}

QStringList keys(const QList<RecentProjects> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out.push_back(r.projectKey.value_or(QString()));
    return out;
}

} // namespace

TEST(RecentlyViewedTable, UpsertKeepsOneRowPerUrlAndSplitsIssuesFromOthers)
{
    auto db = openTestDatabase();
    auto issues = db->getAllRecentIssues(1);
    auto others = db->getAllRecentItems(1);
    EXPECT_TRUE(runDb(issues->first()).isEmpty());
    EXPECT_TRUE(runDb(others->first()).isEmpty());

    runDb(db->insertRecentItems(recent(u"https://a.example/browse/A-1"_s, u"issue"_s, 1, 100)));
    runDb(db->insertRecentItems(recent(u"https://a.example/browse/A-2"_s, u"support"_s, 1, 200)));
    runDb(db->insertRecentItems(recent(u"https://d.example/dash/1"_s, u"dashboard"_s, 1, 150)));
    runDb(db->insertRecentItems(recent(u"7"_s, u"board"_s, 1, 250)));
    runDb(db->insertRecentItems(recent(u"no-type"_s, QString(), 1, 300)));
    RecentlyViewed untyped = recent(u"null-type"_s, QString(), 1, 300);
    untyped.itemType.reset();
    runDb(db->insertRecentItems(untyped));

    // Reopening A-1 (the create form's second record) refreshes its time and
    // adds the icon; the fields it leaves out keep their stored values.
    RecentlyViewed again;
    again.itemURL = u"https://a.example/browse/A-1"_s;
    again.currentClickTimesStamp = 400;
    again.itemIconURL = u"https://a.example/icon.png"_s;
    again.userID = 1;
    runDb(db->insertRecentItems(again));

    ASSERT_TRUE(waitFor([&] { return issues->latest().size() == 2 && issues->latest()[0].currentClickTimesStamp == 400; }));
    EXPECT_EQ(urls(issues->latest()), (QStringList{u"https://a.example/browse/A-1"_s, u"https://a.example/browse/A-2"_s}));
    const RecentlyViewed &a1 = issues->latest()[0];
    EXPECT_EQ(a1.itemIconURL, u"https://a.example/icon.png"_s);
    EXPECT_EQ(a1.itemName, u"Item"_s);
    EXPECT_EQ(a1.itemType, u"issue"_s);
    ASSERT_TRUE(waitFor([&] { return others->latest().size() == 3; }));
    // The empty type counts as "other"; a row without a type is in neither list.
    EXPECT_EQ(urls(others->latest()), (QStringList{u"no-type"_s, u"7"_s, u"https://d.example/dash/1"_s}));

    // Another account opening the same board gets a row of its own; the first keeps its row.
    runDb(db->insertRecentItems(recent(u"7"_s, u"board"_s, 2, 500)));
    auto second = db->getAllRecentItems(2);
    EXPECT_EQ(urls(runDb(second->first())), QStringList{u"7"_s});
    EXPECT_EQ(urls(runDb(db->getAllRecentItems(1)->first())),
              (QStringList{u"no-type"_s, u"7"_s, u"https://d.example/dash/1"_s}));
    EXPECT_TRUE(runDb(db->getAllRecentIssues(3)->first()).isEmpty());
}

TEST(RecentlyViewedTable, NameLimitRejectsTheRowAndSummariesAreCut)
{
    const QString hundred(100, u'x');
    const QString hundredOne = hundred + u'y';
    EXPECT_EQ(RecentlyViewed::issueName(hundred), hundred);
    EXPECT_EQ(RecentlyViewed::issueName(hundredOne), QString(90, u'x'));
    EXPECT_EQ(RecentlyViewed::issueName(u""_s), u""_s);

    auto db = openTestDatabase();
    runDb(db->insertRecentItems(recent(u"1"_s, u"board"_s, 1, 1, hundred)));
    try {
        runDb(db->insertRecentItems(recent(u"2"_s, u"board"_s, 1, 2, hundredOne)));
        ADD_FAILURE() << "a 101-character name was stored";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::InvalidRow);
    }
    // Also over an existing row: nothing of it changes.
    EXPECT_THROW(runDb(db->insertRecentItems(recent(u"1"_s, u"board"_s, 1, 3, hundredOne))), DatabaseError);
    const auto rows = runDb(db->getAllRecentItems(1)->first());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].itemName, hundred);
    EXPECT_EQ(rows[0].currentClickTimesStamp, 1);
}

TEST(RecentProjectsTable, TopFivePerAccountNewestFirst)
{
    auto db = openTestDatabase();
    auto recentOne = db->getAllRecentProjects(1);
    EXPECT_TRUE(runDb(recentOne->first()).isEmpty());
    for (int i = 0; i < 6; ++i)
        runDb(db->insertRecentProjects(project(u"P"_s + QString::number(i), 1, 100 + i)));
    ASSERT_TRUE(waitFor([&] { return recentOne->latest().size() == 5 && recentOne->latest()[0].projectKey == u"P5"_s; }));
    EXPECT_EQ(keys(recentOne->latest()), (QStringList{u"P5"_s, u"P4"_s, u"P3"_s, u"P2"_s, u"P1"_s}));

    // Opening a stored project: the insert fails, the update moves it to the top.
    EXPECT_THROW(runDb(db->insertRecentProjects(project(u"P0"_s, 1, 200))), DatabaseError);
    EXPECT_TRUE(runDb(db->updateRecentProjects(project(u"P0"_s, 1, 200))));
    ASSERT_TRUE(waitFor([&] { return !recentOne->latest().isEmpty() && recentOne->latest()[0].projectKey == u"P0"_s; }));
    EXPECT_EQ(recentOne->latest().size(), 5);
    EXPECT_EQ(recentOne->latest()[0].projectID, 0);

    // A second account opening P0 stores a record of its own and leaves the first account's as it was.
    EXPECT_FALSE(runDb(db->updateRecentProjects(project(u"P0"_s, 2, 300))));
    runDb(db->insertRecentProjects(project(u"P0"_s, 2, 300)));
    EXPECT_EQ(keys(runDb(db->getAllRecentProjects(2)->first())), QStringList{u"P0"_s});
    EXPECT_EQ(keys(runDb(db->getAllRecentProjects(1)->first())),
              (QStringList{u"P0"_s, u"P5"_s, u"P4"_s, u"P3"_s, u"P2"_s}));
    // Make P5 the newest again, as the checks below expect.
    EXPECT_TRUE(runDb(db->updateRecentProjects(project(u"P5"_s, 1, 350))));

    // Too long a name: rejected by both writes, the table unchanged.
    RecentProjects longName = project(u"P9"_s, 1, 400);
    longName.projectName = QString(101, u'n');
    EXPECT_THROW(runDb(db->insertRecentProjects(longName)), DatabaseError);
    longName.projectURL = project(u"P5"_s, 1, 0).projectURL;
    EXPECT_THROW(runDb(db->updateRecentProjects(longName)), DatabaseError);
    EXPECT_EQ(runDb(db->getAllRecentProjects(1)->first())[0].projectName, u"Project P5"_s);
    EXPECT_FALSE(runDb(db->updateRecentProjects(project(u"never"_s, 1, 1))));
}

TEST(BoardFiltersTable, OrderIsTextualAndAccountsAreSeparate)
{
    auto db = openTestDatabase();
    for (const char *id : {"12", "7", "9"})
        runDb(db->insertBoardFilter(Filters{std::nullopt, 1, QString::fromLatin1(id), u"chip"_s}));
    runDb(db->insertBoardFilter(Filters{std::nullopt, 2, u"5"_s, u"other account"_s}));
    auto mine = db->getAllBoardFilters(1);
    QStringList ids;
    for (const Filters &f : runDb(mine->first()))
        ids.push_back(*f.filterId);
    EXPECT_EQ(ids, (QStringList{u"9"_s, u"7"_s, u"12"_s}));

    // Applying a board's chips replaces that board's rows only, in one go: a chip
    // switched off stays off, a filter of another board stays.
    runDb(db->replaceBoardFilters(1, {u"12"_s, u"7"_s}, {Filters{std::nullopt, std::nullopt, u"7"_s, u"seven"_s}}));
    ASSERT_TRUE(waitFor([&] { return mine->latest().size() == 2; }));
    ids.clear();
    for (const Filters &f : mine->latest())
        ids.push_back(*f.filterId + u':' + *f.filterName);
    EXPECT_EQ(ids, (QStringList{u"9:chip"_s, u"7:seven"_s}));
    EXPECT_EQ(runDb(db->getAllBoardFilters(2)->first()).size(), 1);

    // A too-long label rejects the whole application; the stored set stays.
    EXPECT_THROW(runDb(db->replaceBoardFilters(1, {u"7"_s}, {Filters{std::nullopt, 1, u"7"_s, QString(101, u'l')}})),
                 DatabaseError);
    EXPECT_EQ(runDb(db->getAllBoardFilters(1)->first()).size(), 2);

    EXPECT_EQ(runDb(db->deleteBoardFilter(mine->latest()[0])), 1);
    ASSERT_TRUE(waitFor([&] { return mine->latest().size() == 1; }));
}

TEST(FavoriteFiltersTable, UpdateReplacesOnlyAnExistingRow)
{
    auto db = openTestDatabase();
    const FavoriteFilters row{123, u"My filter"_s, u"My filter"_s, 1};
    EXPECT_FALSE(runDb(db->updateFavoriteFilter(row)));
    runDb(db->customStatement(
        u"INSERT INTO favorite_filters_table (filter_u_r_l, filter_name, user_i_d) VALUES (?, ?, ?);"_s,
        {u"My filter"_s, u"old"_s, 9}));
    EXPECT_TRUE(runDb(db->updateFavoriteFilter(row)));
    EXPECT_THROW(runDb(db->updateFavoriteFilter({1, u"My filter"_s, QString(101, u'f'), 1})), DatabaseError);
}

TEST(HomePageTable, UpsertKeepsOneRowPerAccountAndLeavesOutEmptyFields)
{
    auto db = openTestDatabase();
    runDb(db->insertHomePageItem({3, u"boards"_s, std::nullopt, u"boards"_s}));
    runDb(db->insertHomePageItem({3, u"dashboards"_s, std::nullopt, u"dashboards"_s}));
    runDb(db->insertHomePageItem({3, u"filters"_s, std::nullopt, std::nullopt}));
    runDb(db->insertHomePageItem({4, u"assignedToMe"_s, std::nullopt, u"assignedToMe"_s}));
    const auto rows = runDb(db->run<QList<HomePageItem>>([](SqliteConnection &c) {
        return c.select(u"SELECT * FROM home_page_table ORDER BY user_id;"_s, {}, &HomePageItem::fromRow);
    }));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (HomePageItem{3, u"filters"_s, std::nullopt, u"dashboards"_s}));
    EXPECT_EQ(rows[1].homePageId, u"assignedToMe"_s);

    EXPECT_EQ(HomePageItem({3, u"boards"_s, std::nullopt, std::nullopt}).toCompanion().toString(),
              u"HomePageTableCompanion(userId: 3, homePageId: boards, homePageKey: absent, homePageTitle: absent)"_s);
    EXPECT_EQ(HomePageItem({3, u"boards"_s, std::nullopt, u"boards"_s}).toString(),
              u"HomePageItem(userId: 3, homePageId: boards, homePageKey: null, homePageTitle: boards)"_s);
}

} // namespace recent_tables_test
