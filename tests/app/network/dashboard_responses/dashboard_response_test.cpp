#include "app/network/dashboard_responses/dashboard_response.h"

#include "tests/app/network/board_responses/model_test_support.h"

#include <QSet>

namespace dashboard_response_test {

using namespace orvane::models;
using namespace orvane::test::models;
using namespace Qt::Literals::StringLiterals;
using orvane::json::JsonValue;

TEST(DashboardResponse, PageWithoutDashboardsWritesThreeKeys)
{
    const auto page = readModel<DashboardResponse>(R"({"startAt": 5, "maxResults": 20, "total": 0})");
    EXPECT_FALSE(page.startAt.has_value());
    EXPECT_FALSE(page.dashboards.has_value());
    EXPECT_TRUE(sameJson(page.toJson(), R"({"startAt":null,"maxResults":20,"total":0})"));
    EXPECT_TRUE(readModel<DashboardResponse>(R"({"dashboards": []})").dashboards->isEmpty());
}

TEST(DashboardResponse, EqualityAndHashFollowTheId)
{
    const auto a = readModel<DashboardsModel>(R"({"id": "10", "name": "Ops"})");
    const auto b = readModel<DashboardsModel>(R"({"id": "10", "name": "Operations", "view": "x"})");
    const auto c = readModel<DashboardsModel>(R"({"id": "11", "name": "Ops"})");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(readModel<DashboardsModel>("{}"), readModel<DashboardsModel>(R"({"name": "x"})"));
    const QSet<DashboardsModel> set{a, b, c};
    EXPECT_EQ(set.size(), 2);
}

TEST(DashboardResponse, WrongTypesFail)
{
    // A dashboard that cannot be read is left out and named; the others show.
    const auto odd = readModel<DashboardResponse>(R"({"dashboards": [{"id": 10000, "name": "Ops"}, {"id": "10001"}]})");
    ASSERT_EQ(odd.dashboards->size(), 1);
    EXPECT_EQ(odd.dashboards->at(0).id, u"10001"_s);
    ASSERT_EQ(odd.skipped.size(), 1);
    EXPECT_EQ(odd.skipped[0].name, u"Ops"_s);
    EXPECT_EQ(odd.skipped[0].error.path(), u"dashboards[0].id"_s);
    EXPECT_EQ(readError<DashboardResponse>(R"({"dashboards": {}})")->path(), u"dashboards"_s);
    EXPECT_EQ(readError<DashboardResponse>(R"({"total": "2"})")->path(), u"total"_s);
}

TEST(DashboardResponse, CloudExampleParses)
{
    const JsonValue source = fixtureJson(u"dashboard_responses/cloud_dashboards.json"_s);
    const auto page = DashboardResponse::fromJson(source.node());
    ASSERT_TRUE(page.dashboards.has_value());
    ASSERT_EQ(page.dashboards->size(), 2);
    EXPECT_EQ(page.dashboards->at(0).id, u"10000"_s);
    EXPECT_EQ(page.dashboards->at(0).view, u"https://your-domain.atlassian.net/secure/Dashboard.jspa?selectPageId=10000"_s);
    EXPECT_EQ(page.dashboards->at(1).name, u"Build Engineering"_s);
    const JsonValue first = page.dashboards->at(0).toJson();
    EXPECT_EQ(keysOf(first), (QStringList{u"id"_s, u"name"_s, u"self"_s, u"view"_s}));
}

} // namespace dashboard_response_test
