// The fake site itself: routes that also match on members of a JSON body.

#include "tests/app/network/app_service/rest_test_support.h"

#include "app/network/extensions/call_mapping/call_mapping.h"

namespace fake_jira_test {

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

class FakeJiraBodyMatchTest : public RestTest
{
protected:
    fake::FakeJira jira;

    QByteArray answerTo(const QString &body)
    {
        const auto r = runTask(mapping::postResponse(jira.httpUrl() + "/gateway/api/graphql", std::nullopt, body));
        return r ? r->body : QByteArray("no response");
    }
};

TEST_F(FakeJiraBodyMatchTest, oneGatewayPathServesEachOperationItsOwnAnswer)
{
    activate(basicAccount(jira.httpUrl()));
    auto plays = fake::Route::json("POST", "/gateway/api/graphql", 200, "plays");
    plays.bodyMatch = QJsonObject{{"operationName", "jira_polaris_GetPlaysDataQuery"}};
    auto archive = fake::Route::json("POST", "/gateway/api/graphql", 200, "archive");
    archive.bodyMatch = QJsonObject{{"operationName", "jira_polaris_ArchivePolarisInsights"}, {"variables", QJsonObject{}}};
    const auto any = fake::Route::json("POST", "/gateway/api/graphql", 200, "any");
    jira.setRoutes({plays, archive, any});

    EXPECT_EQ(answerTo(R"({"operationName": "jira_polaris_GetPlaysDataQuery", "variables": {"project": "p"}})"), "plays");
    EXPECT_EQ(answerTo(R"({"variables": {}, "operationName": "jira_polaris_ArchivePolarisInsights"})"), "archive");
    EXPECT_EQ(answerTo(R"({"operationName": "jira_polaris_ArchivePolarisInsights", "variables": {"x": 1}})"), "any")
        << "every listed member must be equal";
    EXPECT_EQ(answerTo(R"({"operationName": "other"})"), "any");
    EXPECT_EQ(answerTo(R"(["jira_polaris_GetPlaysDataQuery"])"), "any");
    EXPECT_EQ(answerTo("operationName=jira_polaris_GetPlaysDataQuery"), "any") << "a body that is no JSON";

    jira.setRoutes({plays});
    EXPECT_TRUE(answerTo(R"({"operationName": "other"})").contains("No route for /gateway/api/graphql"));
}

TEST_F(FakeJiraBodyMatchTest, aRouteWithAQueryConditionAnswersOnlyThoseQueries)
{
    activate(basicAccount(jira.httpUrl()));
    auto ann = fake::Route::json("GET", "/rest/api/2/user", 200, "ann");
    ann.queryMatch = {{"username", "ann.lee"}};
    auto both = fake::Route::json("GET", "/rest/api/2/user", 200, "both");
    both.queryMatch = {{"username", "bob"}, {"expand", "groups"}};
    jira.setRoutes({ann, both, fake::Route::json("GET", "/rest/api/2/user", 404, "other")});

    const auto answer = [&](const QString &query) {
        const auto r = runTask(mapping::getResponse(jira.httpUrl() + "/rest/api/2/user?" + query, std::nullopt));
        return r ? r->body : QByteArray("no response");
    };
    EXPECT_EQ(answer("username=ann.lee"), "ann");
    EXPECT_EQ(answer("expand=groups&username=ann.lee"), "ann") << "other parameters may be there";
    EXPECT_EQ(answer("username=ann%2Elee"), "ann") << "values compare decoded";
    EXPECT_EQ(answer("expand=groups&username=bob"), "both");
    EXPECT_EQ(answer("username=bob"), "other") << "every listed parameter must be there";
    EXPECT_EQ(answer("username=ann.leex"), "other");
    EXPECT_EQ(answer(""), "other");
}

TEST_F(FakeJiraBodyMatchTest, aRouteSetReadsItsBodiesBesideTheFile)
{
    const auto routes = fake::Route::loadSet(fixturePath("jpd/routes.json"));
    ASSERT_FALSE(routes.isEmpty());
    for (const auto &r : routes) {
        if (!r.bodyFile.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(r.bodyFile)) << r.bodyFile.toStdString();
        }
    }
    EXPECT_THROW(fake::Route::loadSet(fixturePath("jpd/no_such_routes.json")), std::runtime_error);
}

} // namespace

} // namespace fake_jira_test
