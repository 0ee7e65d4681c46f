// The OpenAPI contract: requests made through ApiService are checked by a
// Prism mock of Jira Cloud's platform API, which reports every request that
// breaks the published description.

#include "tests/contract/prism_harness.h"

namespace prism_contract_test {

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

struct Myself {
    std::optional<QString> accountId;
    std::optional<bool> active;
};

TEST_F(PrismContractTest, myselfAndServerInfoThroughApiServiceKeepTheContract)
{
    const auto myself = runTask(ApiService::getRequest<Myself>(
        baseUrl() + "/rest/api/3/myself", [](const json::Node &n) { return Myself{n.optText("accountId"), n.optFlag("active")}; }),
                                std::chrono::seconds(30));
    ASSERT_TRUE(myself.isRight()) << myself.leftValue().message.toStdString();

    GetOptions o;
    o.className = "ServerInfoApiCalls";
    o.onErrorCallbackFunction = [](const QVariant &v) { return v; };
    const QVariant info = runTask(ApiService::get(baseUrl() + "/rest/api/3/serverInfo",
                                                  [](const QVariant &v) { return v; }, o),
                                  std::chrono::seconds(30));
    EXPECT_EQ(responseOf(info).statusCode, 200);

    const auto violations = requestViolations();
    EXPECT_TRUE(violations.isEmpty()) << violations.join("\n").toStdString();
}

TEST_F(PrismContractTest, theHarnessSeesARequestThatBreaksTheContract)
{
    // maxResults must be an integer; the harness must notice.
    const auto r = runTask(ApiService::getRequest<int>(baseUrl() + "/rest/api/3/search/jql?maxResults=many",
                                                       [](const json::Node &) { return 0; }),
                           std::chrono::seconds(30));
    EXPECT_TRUE(r.isLeft());
    const auto violations = requestViolations();
    ASSERT_FALSE(violations.isEmpty());
    EXPECT_TRUE(violations.first().contains("maxresults")) << violations.first().toStdString();
}

} // namespace

} // namespace prism_contract_test
