// Filters and dashboards against the fake site: the favourite paths that
// differ between Cloud and Data Center, the bodies, and the raw responses.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/network/extensions/dashboards/dashboards_api_calls.h"
#include "app/network/extensions/dashboards/dashboards_endpoints.h"
#include "app/network/extensions/filters/filters_api_calls.h"
#include "app/network/extensions/filters/filters_endpoints.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

class FiltersApiCallsTest : public ExtensionsTest
{
};

TEST_F(FiltersApiCallsTest, filterRequestsArePinned)
{
    checkRequests({
        {"filters", false, [] { run(FiltersApiCalls::getFilters()); }, "GET", "/rest/gadget/1.0/pickers/filters", {}},
        {"favourite filters", true, [] { run(FiltersApiCalls::getFavFilters()); }, "GET", "/rest/api/2/filter/favourite",
         {}, {}, "[]"},
        {"one filter", true, [] { run(FiltersApiCalls::getFilterData("10042", QStringLiteral("Tempo"))); }, "GET",
         "/rest/api/2/filter/10042", {}},
        {"create as favourite", true, [] { run(FiltersApiCalls::createFilter("Mine", "assignee = currentUser()")); },
         "POST", "/rest/api/2/filter", {}, R"j({"name": "Mine", "jql": "assignee = currentUser()", "favourite": true})j"},
        {"edit sends the known members it has", false,
         [] {
             run(FiltersApiCalls::editFilter("10042", {{QStringLiteral("name"), QStringLiteral("Renamed")},
                                                       {QStringLiteral("jql"), QStringLiteral("project = OPS")},
                                                       {QStringLiteral("owner"), QStringLiteral("ignored")}}));
         },
         "PUT", "/rest/api/2/filter/10042", {}, R"({"name": "Renamed", "jql": "project = OPS"})"},
        {"delete", true, [] { run(FiltersApiCalls::deleteFilter("10042")); }, "DELETE", "/rest/api/2/filter/10042", {},
         {}, "", 204},
        {"favourite, Cloud", true, [] { run(FiltersApiCalls::addRemoveFilterToFavFilter(true, "10042")); }, "POST",
         "/rest/internal/2/favourites", {},
         R"({"entity": {"id": "10042", "type": "filters"}, "beforeEntityPosition": null})"},
        {"favourite, Data Center", false, [] { run(FiltersApiCalls::addRemoveFilterToFavFilter(true, "10042")); },
         "PUT", "/rest/api/1.0/filters/10042/favourite", {}, {}},
        {"unfavourite, Cloud", true, [] { run(FiltersApiCalls::addRemoveFilterToFavFilter(false, "10042")); },
         "DELETE", "/rest/internal/2/favourites/filters/10042", {}, {}, "", 204},
        {"unfavourite, Data Center", false, [] { run(FiltersApiCalls::addRemoveFilterToFavFilter(false, "10042")); },
         "DELETE", "/rest/api/1.0/filters/10042/favourite", {}, {}, "", 204},
    });
}

TEST_F(FiltersApiCallsTest, dashboardRequestsArePinned)
{
    checkRequests({
        {"dashboards", true, [] { run(DashboardsApiCalls::getDashboards()); }, "GET", "/rest/api/2/dashboard", {}},
        {"favourite dashboards", false, [] { run(DashboardsApiCalls::getFavDashboards()); }, "GET",
         "/rest/api/2/dashboard", {{"filter", "favourite"}}},
        {"favourite, Cloud: the id as text", true, [] { run(DashboardsApiCalls::makeDashboardFavorite(10100)); },
         "POST", "/rest/internal/2/favourites", {},
         R"({"entity": {"id": "10100", "type": "dashboards"}, "beforeEntityPosition": null})"},
        {"favourite, Data Center", false, [] { run(DashboardsApiCalls::makeDashboardFavorite(10100)); }, "PUT",
         "/rest/api/1.0/dashboards/10100/favourite", {}, {}},
        {"unfavourite, Cloud", true, [] { run(DashboardsApiCalls::removeDashboardFromFavorite(10100)); }, "DELETE",
         "/rest/internal/2/favourites/dashboards/10100", {}, {}, "", 204},
        {"unfavourite, Data Center", false, [] { run(DashboardsApiCalls::removeDashboardFromFavorite(10100)); },
         "DELETE", "/rest/api/1.0/dashboards/10100/favourite", {}, {}, "", 204},
    });
}

TEST_F(FiltersApiCallsTest, callersGetTheResponseWhateverItsStatus)
{
    useSite(false);
    answer("GET", "/rest/api/2/filter/1", 404, R"({"errorMessages": ["The selected filter is not available"]})");
    answer("GET", "/rest/api/2/filter/2", 200, R"({"id": "2", "jql": "project = OPS"})");
    const auto missing = runTask(FiltersApiCalls::getFilterData("1", std::nullopt));
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->statusCode, 404);
    EXPECT_TRUE(missing->toText().contains("not available"));
    const auto found = runTask(FiltersApiCalls::getFilterData("2", std::nullopt));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(parsed(found->body), parsed(R"({"id": "2", "jql": "project = OPS"})"));
}

TEST_F(FiltersApiCallsTest, createReportsARefusal)
{
    useSite(true);
    answer("POST", "/rest/api/2/filter", 400, R"({"errorMessages": ["A filter with this name already exists."]})");
    const auto created = runTask(FiltersApiCalls::createFilter("Mine", "project = OPS"));
    ASSERT_TRUE(created.isLeft());
    EXPECT_EQ(created.leftValue().message, QStringLiteral("A filter with this name already exists."));
}

TEST(FavouritePathsTest, anAbsentEnvironmentIsDataCenter)
{
    EXPECT_EQ(getStringPresentation(FiltersEndpoints::removeFilterFromFavorites, "https://x", std::nullopt, "7"),
              QStringLiteral("https://x/rest/api/1.0/filters/7/favourite"));
    EXPECT_EQ(stringRepresentation(DashboardsEndpoints::removeDashboardFromFavorites, "https://x", std::nullopt, 7),
              QStringLiteral("https://x/rest/api/1.0/dashboards/7/favourite"));
}

} // namespace
