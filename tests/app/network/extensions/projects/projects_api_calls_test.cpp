// Project and status calls: their requests and how the replies are read.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/network/extensions/projects/projects_api_calls.h"
#include "app/network/extensions/status/status_api_calls.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

struct ProjectsRequestCase {
    const char *name;
    bool cloud;
    std::function<QCoro::Task<>()> call;
    const char *path;
    QString query;
};

class ProjectsRequestTest : public FakeSiteTest, public ::testing::WithParamInterface<ProjectsRequestCase>
{
};

TEST_P(ProjectsRequestTest, sendsThePinnedRequest)
{
    const auto &c = GetParam();
    useSite(c.cloud);
    const auto r = only([&] { return c.call(); });
    EXPECT_EQ(r.method, QStringLiteral("GET"));
    EXPECT_EQ(r.path, c.path);
    EXPECT_EQ(r.query, c.query);
    EXPECT_TRUE(r.body.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ProjectsRequestTest,
    ::testing::Values(
        ProjectsRequestCase{"projects", false, [] { return sendOnly(ProjectsApiCalls::getProjects("ProjectScreen")); },
                    "/rest/api/2/project", "expand=description%2Clead%2Curl%2CprojectKeys"},
        ProjectsRequestCase{"project", false, [] { return sendOnly(ProjectsApiCalls::getProject("ORV")); },
                    "/rest/api/2/project/ORV", ""},
        ProjectsRequestCase{"projectTwoSided", true, [] { return sendOnly(ProjectsApiCalls::getProjectUsingNewApiService("10000")); },
                    "/rest/api/2/project/10000", ""},
        ProjectsRequestCase{"projectKeyIsOneSegment", false, [] { return sendOnly(ProjectsApiCalls::getProject("a/b?c")); },
                    "/rest/api/2/project/a%2Fb%3Fc", ""},
        ProjectsRequestCase{"types", false, [] { return sendOnly(ProjectsApiCalls::getProjectsTypes()); },
                    "/rest/api/2/project/type", ""},
        ProjectsRequestCase{"metaDataV9", false, [] { return sendOnly(ProjectsApiCalls::getProjectsTypesMetaDataV9()); },
                    "/rest/api/2/project", ""},
        ProjectsRequestCase{"issueTypesOnePage", false, [] { return sendOnly(ProjectsApiCalls::getProjectIssueTypes("10000")); },
                    "/rest/api/2/issue/createmeta/10000/issuetypes", "maxResults=1000"},
        ProjectsRequestCase{"quickCreateForm", false, [] { return sendOnly(ProjectsApiCalls::getProjectEditHtml()); },
                    "/secure/QuickCreateIssue!default.jspa", "decorator=none"},
        ProjectsRequestCase{"cloudByIds", true,
                    [] { return sendOnly(ProjectsApiCalls::getListOfProjectsInCloudUsingIds({"010", "2", "3"})); },
                    "/rest/api/3/project/search", "id=10&id=2&id=3"},
        ProjectsRequestCase{"cloudFirstFifty", true, [] { return sendOnly(ProjectsApiCalls::getListOfProjectsInCloud()); },
                    "/rest/api/3/project/search", "maxResults=50&orderBy=name&startAt=0"},
        ProjectsRequestCase{"statusCategoriesDataCenter", false, [] { return sendOnly(StatusApiCalls::getStatusCategories()); },
                    "/rest/api/2/statuscategory", ""},
        ProjectsRequestCase{"statusCategoriesCloud", true, [] { return sendOnly(StatusApiCalls::getStatusCategories()); },
                    "/rest/api/3/statuscategory", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FakeSiteTest, projectIdsAreWrittenBackAsIntegers)
{
    EXPECT_EQ(ProjectsApiCalls::idsQuery({"010", "10"}), std::optional<QString>("id=10&id=10"));
    EXPECT_EQ(ProjectsApiCalls::idsQuery({}), std::optional<QString>(""));
    EXPECT_EQ(ProjectsApiCalls::idsQuery({"1", "2&x=1"}), std::nullopt);
    EXPECT_THROW(runTask(ProjectsApiCalls::getListOfProjectsInCloudUsingIds({"1", "abc"})), CallbackError);
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(FakeSiteTest, projectRepliesAreReadOrFallBack)
{
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/project", 200, R"([{"id":"1","key":"ORV","name":"Orvane"}])"),
                    fake::Route::json("GET", "/rest/api/2/project/type", 200, R"([{"key":"software"}])"),
                    fake::Route::json("GET", "/secure/QuickCreateIssue!default.jspa", 200,
                                      R"({"fields":[{"id":"project","editHtml":"<select/>"},{"editHtml":"x"}]})"),
                    fake::Route::json("GET", "/rest/api/2/issue/createmeta/1/issuetypes", 200,
                                      R"({"values":[{"id":"3","name":"Task","subtask":false}]})")});
    const auto projects = runTask(ProjectsApiCalls::getProjects("ProjectScreen"));
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects.first().key, QStringLiteral("ORV"));
    EXPECT_EQ(runTask(ProjectsApiCalls::getProjectsTypes()).size(), 1);
    const auto v9 = runTask(ProjectsApiCalls::getProjectsTypesMetaDataV9());
    ASSERT_EQ(v9.size(), 1);
    EXPECT_EQ(v9.first().name, QStringLiteral("Orvane"));
    EXPECT_EQ(runTask(ProjectsApiCalls::getProjectEditHtml()), std::optional<QString>("<select/>"));
    const auto types = runTask(ProjectsApiCalls::getProjectIssueTypes("1"));
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types.first().name, QStringLiteral("Task"));

    // Failures: the issue types and the form fall back, the lists fail with the text.
    jira.setRoutes({});
    EXPECT_TRUE(runTask(ProjectsApiCalls::getProjectIssueTypes("1")).isEmpty());
    EXPECT_EQ(runTask(ProjectsApiCalls::getProjectEditHtml()), std::nullopt);
    try {
        runTask(ProjectsApiCalls::getProjects("ProjectScreen"));
        ADD_FAILURE() << "a 404 passed";
    } catch (const CallbackError &e) {
        EXPECT_TRUE(e.text().startsWith("Error Error ")) << e.text().toStdString();
    }
    const auto failed = runTask(StatusApiCalls::getStatusCategories());
    ASSERT_TRUE(failed && std::holds_alternative<ApiResponse>(*failed));
    EXPECT_EQ(std::get<ApiResponse>(*failed).statusCode, 404);

    network::CurrentAccount::set(std::nullopt);
    EXPECT_THROW(runTask(StatusApiCalls::getStatusCategories()), CallbackError);
}

} // namespace
