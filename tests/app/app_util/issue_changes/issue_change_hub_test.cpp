// Which issue a write the site accepted changed, as the hub reads it from the
// request: the issue's own calls under any version of the REST API, a new
// issue by the key its answer gives, on the account's site only (with its
// context path), and no change for reads that go by POST.

#include "app/app_util/issue_changes/issue_change_hub.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

struct WriteCase {
    const char *name;
    const char *method;
    const char *url;
    const char *answer;
    const char *key; // "" when the write changes no issue
    bool created;
    bool removed;
};

class IssueChangeOfWrite : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(IssueChangeOfWrite, namesTheIssueTheWriteChanged)
{
    const WriteCase &c = GetParam();
    const auto change = IssueChangeHub::changeOfWrite(QString::fromLatin1(c.method), QString::fromLatin1(c.url),
                                                      u"https://jira.example.com/jira/"_s, QByteArray(c.answer));
    if (!*c.key) {
        EXPECT_FALSE(change.has_value()) << change->key.toStdString();
        return;
    }
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->key, QString::fromLatin1(c.key));
    EXPECT_EQ(change->created, c.created);
    EXPECT_EQ(change->removed, c.removed);
    EXPECT_EQ(change->site, u"https://jira.example.com/jira"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, IssueChangeOfWrite,
    ::testing::Values(
        WriteCase{"assign", "PUT", "https://jira.example.com/jira/rest/api/2/issue/DEMO-1/assignee", "", "DEMO-1", false, false},
        WriteCase{"transition", "POST", "https://jira.example.com/jira/rest/api/3/issue/10100/transitions?expand=x", "",
                  "10100", false, false},
        WriteCase{"comment", "POST", "https://jira.example.com/jira/rest/api/latest/issue/DEMO-1/comment", "{}", "DEMO-1",
                  false, false},
        WriteCase{"edit", "PUT", "https://JIRA.example.com/jira/rest/api/2/issue/DEMO-2", "", "DEMO-2", false, false},
        WriteCase{"deleteIssue", "DELETE", "https://jira.example.com/jira/rest/api/2/issue/DEMO-2", "", "DEMO-2", false, true},
        WriteCase{"deleteWatcher", "DELETE", "https://jira.example.com/jira/rest/api/2/issue/DEMO-2/watchers?username=noor",
                  "", "DEMO-2", false, false},
        WriteCase{"remoteLink", "POST", "https://jira.example.com/jira/rest/api/2/issue/DEMO-3/remotelink", "{\"id\":1}",
                  "DEMO-3", false, false},
        WriteCase{"create", "POST", "https://jira.example.com/jira/rest/api/2/issue", "{\"id\":\"10200\",\"key\":\"DEMO-16\"}",
                  "DEMO-16", true, false},
        WriteCase{"createWithoutKey", "POST", "https://jira.example.com/jira/rest/api/2/issue", "not json", "", false, false},
        WriteCase{"read", "GET", "https://jira.example.com/jira/rest/api/2/issue/DEMO-1", "", "", false, false},
        WriteCase{"readByPost", "POST", "https://jira.example.com/jira/rest/api/3/issue/bulkfetch", "", "", false, false},
        WriteCase{"otherSite", "PUT", "https://evil.example.com/jira/rest/api/2/issue/DEMO-1", "", "", false, false},
        WriteCase{"otherContext", "PUT", "https://jira.example.com/other/rest/api/2/issue/DEMO-1", "", "", false, false},
        WriteCase{"otherPort", "PUT", "https://jira.example.com:8443/jira/rest/api/2/issue/DEMO-1", "", "", false, false},
        WriteCase{"notAnIssue", "POST", "https://jira.example.com/jira/rest/api/2/search", "{}", "", false, false}),
    [](const ::testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });

} // namespace
