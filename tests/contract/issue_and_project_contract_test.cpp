// The Cloud requests of the issue-search, issue-picker, project-search and
// status-category calls, checked against Jira Cloud's published platform API.

#include "tests/contract/prism_harness.h"

#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/projects/projects_api_calls.h"
#include "app/network/extensions/status/status_api_calls.h"

namespace issue_and_project_contract_test {

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

// A call may well throw when it reads the mock server's example answer. That says nothing about
// the request, so the exception ends here and the test goes on to ask the harness for violations.
template <class T>
QCoro::Task<> issueAndProjectContractIgnoring(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

// Signs in with a Cloud account, so that the calls take their Cloud form. The flag is set before
// activate(), which hands the account over.
class CloudCallsContractTest : public PrismContractTest
{
protected:
    void SetUp() override
    {
        PrismContractTest::SetUp();
        // Without this check, a run that the base class skipped would go on to activate an account
        // with no server behind it.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto account = mockAccount();
        account.isCloud = true;
        activate(account);
    }
};

struct ContractCase {
    const char *name;
    // A function and not a finished task: the cases are listed before any test runs, when there is
    // neither a server nor an active account. The request is created only when the test body calls
    // it.
    std::function<QCoro::Task<>()> call;
};

class CloudRequestContractTest : public CloudCallsContractTest, public ::testing::WithParamInterface<ContractCase>
{
};

// Runs one case and passes if the harness reports nothing about its request. The violations are
// joined into the failure message, so it tells what was wrong.
TEST_P(CloudRequestContractTest, keepsThePublishedContract)
{
    runTask(GetParam().call(), std::chrono::seconds(30));
    const auto violations = requestViolations();
    EXPECT_TRUE(violations.isEmpty()) << violations.join("\n").toStdString();
}

// Each case becomes a test of its own, with its own SetUp, so a violation is tied to one call. The
// case's name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores only. The next-page case differs from the first by its field list and page token,
// and the picker text has "&" and spaces that need encoding.
INSTANTIATE_TEST_SUITE_P(
    Calls, CloudRequestContractTest,
    ::testing::Values(
        ContractCase{"searchFirstPage", [] { return issueAndProjectContractIgnoring(IssuesApiCalls::getTasksList("IssueList", "project = ORV")); }},
        ContractCase{"searchNextPage",
                     [] {
                         return issueAndProjectContractIgnoring(IssuesApiCalls::getTasksList("IssueList", "project = ORV", QStringList{"summary"},
                                                                      std::nullopt, QStringLiteral("token-2")));
                     }},
        ContractCase{"initialIssuesAssigned", [] { return issueAndProjectContractIgnoring(IssuesApiCalls::getCloudInitialIssues(true)); }},
        ContractCase{"initialIssuesInternal",
                     [] { return issueAndProjectContractIgnoring(IssuesApiCalls::getCloudInitialIssues(false, false, true)); }},
        ContractCase{"issuePicker",
                     [] { return issueAndProjectContractIgnoring(IssuesApiCalls::logTimePlanTimeIssuePickerSearch("ORV-1 & more")); }},
        ContractCase{"projectsByIds",
                     [] { return issueAndProjectContractIgnoring(ProjectsApiCalls::getListOfProjectsInCloudUsingIds({"10000", "010"})); }},
        ContractCase{"projectsFirstFifty", [] { return issueAndProjectContractIgnoring(ProjectsApiCalls::getListOfProjectsInCloud()); }},
        ContractCase{"statusCategories", [] { return issueAndProjectContractIgnoring(StatusApiCalls::getStatusCategories()); }}),
    [](const auto &info) { return std::string(info.param.name); });

// The harness notices a search body whose page size is a text.
TEST_F(CloudCallsContractTest, aSearchWithAWronglyTypedPageSizeIsCaught)
{
    // maxResults is the text "20" where the API wants a number. The request is written by hand so
    // that nothing corrects the type on the way.
    const json::JsonValue body =
        json::JsonValue::parse(R"({"jql":"project = ORV","maxResults":"20","fieldsByKeys":false})").rightValue();
    // The reader ignores the answer and returns 0, since only the request matters here.
    runTask(ApiService::postRequest<int>(baseUrl() + "/rest/api/3/search/jql", [](const json::JsonValue &) { return 0; },
                                         body),
            std::chrono::seconds(30));
    const auto violations = requestViolations();
    // Guards the tests above: if the harness let this body through, an empty list of violations
    // there would prove nothing.
    ASSERT_FALSE(violations.isEmpty());
    // The report has to name the wrong field, so that some unrelated violation does not pass for
    // this one.
    EXPECT_TRUE(violations.join("\n").contains("maxResults", Qt::CaseInsensitive)) << violations.join("\n").toStdString();
}

} // namespace

} // namespace issue_and_project_contract_test
