// The platform requests of the Product Discovery client (a new idea, the
// issue of an inline card), checked against Jira Cloud's published API.

#include "tests/contract/prism_harness.h"

#include "app/network/extensions/jpd/jpd_api_calls.h"

namespace jpd_contract_test {

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

TEST_F(PrismContractTest, productDiscoveryIssueRequestsKeepTheContract)
{
    const auto created = runTask(JpdApiCalls::createNewJPDIdea(10010, 10001, "Offline mode"), std::chrono::seconds(30));
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->statusCode, 201) << created->body.toStdString();
    auto violations = requestViolations();
    EXPECT_TRUE(violations.isEmpty()) << violations.join("\n").toStdString();

    (void)runTask(JpdApiCalls::getJPDTicket("IDEA-7"), std::chrono::seconds(30));
    violations = requestViolations();
    EXPECT_TRUE(violations.isEmpty()) << violations.join("\n").toStdString();
}

} // namespace

} // namespace jpd_contract_test
