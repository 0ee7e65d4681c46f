// The dashboard list's bloc against the fake site: favourites listed apart,
// every page of a long list read, the search, and starring in both forms.

#include "app/screens/dashboard_list_screen/bloc/dashboard_list_bloc.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace dashboard_list_bloc_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::dashboards;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray dashboardListPage(int startAt, int count, int total, const QString &prefix, int firstId)
{
    QStringList items;
    for (int i = 0; i < count; ++i) {
        const int id = firstId + i;
        items << u"{\"id\":\"%1\",\"name\":\"%2 %1\",\"view\":\"/jira/dashboards/%1\"}"_s.arg(id).arg(prefix);
    }
    return u"{\"startAt\":%1,\"maxResults\":20,\"total\":%2,\"dashboards\":[%3]}"_s.arg(startAt).arg(total).arg(items.join(u','))
        .toUtf8();
}

fake::Route route(const QString &path, const QByteArray &body, QMap<QString, QString> query = {})
{
    auto r = fake::Route::json(u"GET"_s, path, 200, body);
    r.queryMatch = query;
    return r;
}

class DashboardListBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        bloc = std::make_unique<DashboardListBloc>();
        tester = std::make_unique<QAbstractItemModelTester>(bloc->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        tester.reset();
        bloc.reset();
        FakeSiteTest::TearDown();
    }
    // The two first pages of all dashboards (25 in all) and one favourite, id 10003.
    QList<fake::Route> site()
    {
        const QString path = u"/rest/api/2/dashboard"_s;
        return {route(path, dashboardListPage(0, 1, 1, u"Fav"_s, 10003), {{u"filter"_s, u"favourite"_s}}),
                route(path, dashboardListPage(20, 5, 25, u"Board"_s, 10020), {{u"startAt"_s, u"20"_s}}),
                route(path, dashboardListPage(0, 20, 25, u"Board"_s, 10000))};
    }
    QStringList shown() const
    {
        QStringList out;
        for (const auto &r : bloc->rows()->rows())
            out << r.section + u':' + r.name;
        return out;
    }
    bool loaded()
    {
        return waitUntil([&] { return std::holds_alternative<DashboardListLoaded>(bloc->state()); }, std::chrono::seconds(10));
    }
    std::unique_ptr<DashboardListBloc> bloc;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(DashboardListBlocTest, everyPageIsReadAndFavouritesStandApart)
{
    jira.setRoutes(site());
    bloc->requestDashboardList();
    ASSERT_TRUE(loaded());
    const QStringList rows = shown();
    ASSERT_EQ(rows.size(), 25);
    EXPECT_EQ(rows.first(), u"favorites:Fav 10003"_s);
    EXPECT_FALSE(rows.contains(u"allDashboards:Board 10003"_s)) << "a favourite is not listed twice";
    EXPECT_EQ(rows.last(), u"allDashboards:Board 10024"_s);
    EXPECT_EQ(bloc->rows()->rows().first().viewUrl, u"/jira/dashboards/10003"_s);
}

TEST_F(DashboardListBlocTest, aDashboardThatCannotBeReadIsNamedAndThePagesGoOn)
{
    // The first page's "Board 10007" carries its id as a number: it is left
    // out and named, still counts for the next page's start, and the rest show.
    QList<fake::Route> routes = site();
    routes[2].body.replace(R"({"id":"10007")", R"({"id":10007)");
    jira.setRoutes(routes);
    bloc->requestDashboardList();
    ASSERT_TRUE(loaded());
    const QStringList rows = shown();
    EXPECT_EQ(rows.size(), 24);
    EXPECT_FALSE(rows.contains(u"allDashboards:Board 10007"_s));
    EXPECT_EQ(rows.last(), u"allDashboards:Board 10024"_s);
    EXPECT_EQ(bloc->unreadable(), QStringList{u"Board 10007"_s});
}

TEST_F(DashboardListBlocTest, aLaterPageThatFailsFailsTheListInWordsAndRetryReadsItWhole)
{
    // The second page of all dashboards is refused: the list does not end
    // silently at the first twenty, it says why it could not be read.
    QList<fake::Route> routes = site();
    routes[1].status = 503;
    routes[1].body = R"({"errorMessages":["Down for maintenance"]})";
    jira.setRoutes(routes);
    bloc->requestDashboardList();
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<DashboardListError>(bloc->state()); },
                          std::chrono::seconds(10)));
    EXPECT_EQ(std::get<DashboardListError>(bloc->state()).message, u"Down for maintenance\nThe site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s);
    EXPECT_TRUE(shown().isEmpty()) << "no half list is shown as if it were whole";

    jira.setRoutes(site());
    bloc->requestDashboardList();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shown().size(), 25);
}

TEST_F(DashboardListBlocTest, searchFiltersBothGroupsAndAnEmptyTextRestoresThem)
{
    jira.setRoutes(site());
    bloc->requestDashboardList();
    ASSERT_TRUE(loaded());
    bloc->searchDashboardList(u"BOARD 1002"_s);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shown().size(), 5);
    bloc->searchDashboardList(u"1000"_s);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shown().first(), u"favorites:Fav 10003"_s);
    EXPECT_EQ(shown().size(), 10);
    bloc->searchDashboardList(QString());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shown().size(), 25);
}

TEST_F(DashboardListBlocTest, starringMovesTheDashboardInBothForms)
{
    struct Case {
        bool cloud;
        QString addMethod, addPath, removePath;
    };
    for (const Case &c : {Case{true, u"POST"_s, u"/rest/internal/2/favourites"_s, u"/rest/internal/2/favourites/dashboards/10003"_s},
                          Case{false, u"PUT"_s, u"/rest/api/1.0/dashboards/10007/favourite"_s,
                               u"/rest/api/1.0/dashboards/10003/favourite"_s}}) {
        SCOPED_TRACE(c.cloud ? "Cloud" : "Data Center");
        useSite(c.cloud);
        jira.setRoutes(site() + QList{fake::Route::json(c.addMethod, c.addPath, 200, "{}"),
                                      fake::Route::json(u"DELETE"_s, c.removePath, 204, "")});
        bloc->requestDashboardList();
        ASSERT_TRUE(loaded());
        bloc->searchDashboardList(u"1000"_s);
        ASSERT_TRUE(loaded());
        bloc->favorizeDashboard(u"10007"_s, true);
        ASSERT_TRUE(waitUntil([&] { return shown().value(0) == u"favorites:Board 10007"_s; }));
        if (c.cloud) {
            EXPECT_TRUE(sameJson(jira.requests().last().body,
                                 R"({"entity":{"id":"10007","type":"dashboards"},"beforeEntityPosition":null})"));
        }
        EXPECT_EQ(shown().size(), 10) << "the search stays";
        bloc->favorizeDashboard(u"10003"_s, false);
        ASSERT_TRUE(waitUntil([&] { return shown().contains(u"allDashboards:Fav 10003"_s); }));
        EXPECT_EQ(shown().indexOf(u"allDashboards:Fav 10003"_s), 1) << "at the front of the others";
    }
}

TEST_F(DashboardListBlocTest, aRefusedStarLeavesTheMarks)
{
    jira.setRoutes(site() + QList{fake::Route::json(u"PUT"_s, u"/rest/api/1.0/dashboards/10007/favourite"_s, 403, "{}")});
    bloc->requestDashboardList();
    ASSERT_TRUE(loaded());
    const QStringList before = shown();
    jira.clearRequests();
    bloc->favorizeDashboard(u"10007"_s, true);
    ASSERT_TRUE(waitUntil([&] { return jira.requests().size() == 1 && std::holds_alternative<DashboardListLoaded>(bloc->state()); }));
    EXPECT_EQ(shown(), before);
    // An id that is no number sends nothing and shows the full lists.
    bloc->favorizeDashboard(u"abc"_s, true);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(jira.requests().size(), 1);
}

} // namespace dashboard_list_bloc_test
