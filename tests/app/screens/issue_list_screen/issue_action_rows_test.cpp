// The rows of an issue's actions menu by the issue's shape, the current
// account and the Tempo switch; the reported-issues JQL and the browse URL.

#include "app/app_localization/app_localization.h"
#include "app/core/json/json.h"
#include "app/screens/issue_list_screen/issue_actions/issue_action_dispatcher.h"
#include "app/screens/issue_list_screen/issue_actions/issue_action_rows.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace issue_action_rows_test {

using namespace orvane;
using namespace orvane::issue_list;
using namespace Qt::Literals::StringLiterals;
using responses::issue::Issue;

namespace {

// An issue read from the JSON Jira sends, with only the members a case needs.
Issue issueFrom(const QByteArray &fields)
{
    const QByteArray body = R"({"id":"10100","key":"ABC-12","fields":)" + fields + "}";
    auto doc = json::JsonValue::parse(body);
    return Issue::fromJson(doc.rightValue().node());
}

QStringList issueActionRowsResultKeys(const QList<SingleIssueAction> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << (r.result ? r.result->value(u"result"_s).toString() : u"(none)"_s);
    return out;
}

const QStringList kAlways{u"edit"_s,    u"assign"_s,         u"attach"_s,       u"share"_s,
                          u"logwork"_s, u"logworkHistory"_s, u"addRemoteLink"_s};

struct RowCase {
    const char *name;
    QByteArray fields;
    bool tempo;
    QStringList expected;
};

} // namespace

TEST(IssueActionRows, rowsFollowTheIssueTheAccountAndTheTempoSwitch)
{
    localization::AppLocalization::reload(QLocale(QLocale::English));
    const QStringList tail{u"listReportedIssues"_s, u"linkIssue"_s, u"copyKey"_s, u"desktopView"_s, u"history"_s,
                           u"deleteIssue"_s};
    const QByteArray other = R"("reporter":{"displayName":"Lee Okafor"})";
    const QList<RowCase> cases{
        {"a plain issue of another reporter", "{" + other + "}", false,
         kAlways + QStringList{u"createSubtask"_s, u"createNewIssue"_s, u"watchIssue"_s, u"addWatchers"_s, u"addVote"_s} + tail},
        {"a sub-task", R"({"issuetype":{"id":"5","name":"Sub-task","subtask":true},)" + other + "}", false,
         kAlways + QStringList{u"createNewIssue"_s, u"watchIssue"_s, u"addWatchers"_s, u"addVote"_s} + tail},
        {"a service-desk issue", R"({"project":{"id":"1","key":"SD","projectTypeKey":"service_desk"},)" + other + "}",
         false,
         kAlways + QStringList{u"createSubtask"_s, u"createLinkedIssue"_s, u"createNewIssue"_s, u"watchIssue"_s,
                               u"addWatchers"_s, u"addVote"_s} + tail},
        {"a project type that is not exactly service_desk",
         R"({"project":{"id":"1","key":"SD","projectTypeKey":"Service_Desk"},)" + other + "}", false,
         kAlways + QStringList{u"createSubtask"_s, u"createNewIssue"_s, u"watchIssue"_s, u"addWatchers"_s, u"addVote"_s} + tail},
        {"the user's own issue", R"({"reporter":{"displayName":"Dana Mercer"}})", false,
         kAlways + QStringList{u"createSubtask"_s, u"createNewIssue"_s, u"watchIssue"_s, u"addWatchers"_s} + tail},
        {"a resolved issue", R"({"resolution":{"id":"1","name":"Done"},)" + other + "}", false,
         kAlways + QStringList{u"createSubtask"_s, u"createNewIssue"_s, u"watchIssue"_s, u"addWatchers"_s} + tail},
        {"watched and voted", R"({"watches":{"isWatching":true},"votes":{"hasVoted":true},)" + other + "}", false,
         kAlways + QStringList{u"createSubtask"_s, u"createNewIssue"_s, u"stopWatching"_s, u"addWatchers"_s, u"removeVote"_s} + tail},
        {"Tempo on", "{" + other + "}", true,
         QStringList{u"edit"_s, u"assign"_s, u"attach"_s, u"share"_s, u"logTimeTempo"_s, u"planTimeTempo"_s, u"(none)"_s,
                     u"logwork"_s, u"logworkHistory"_s, u"addRemoteLink"_s, u"createSubtask"_s, u"createNewIssue"_s,
                     u"watchIssue"_s,
                     u"addWatchers"_s, u"addVote"_s} + tail},
    };
    for (const auto &c : cases) {
        IssueActionRows::Context context;
        context.accountDisplayName = u"Dana Mercer"_s;
        context.tempoEnabled = c.tempo;
        const auto rows = IssueActionRows::build(issueFrom(c.fields), context);
        EXPECT_EQ(issueActionRowsResultKeys(rows), c.expected) << c.name;
        if (c.tempo) {
            EXPECT_TRUE(rows.at(6).dimmed) << "the coming-soon row is dimmed";
            EXPECT_EQ(rows.at(6).title, u"Start Tracker (coming soon)"_s);
        }
    }
}

TEST(IssueActionRows, labelsCarryTheIssueKeyAndSwitchWithTheState)
{
    localization::AppLocalization::reload(QLocale(QLocale::English));
    IssueActionRows::Context context;
    auto rows = IssueActionRows::build(issueFrom(R"({"watches":{"isWatching":false}})"), context);
    EXPECT_EQ(rows.at(3).title, u"Share ABC-12"_s);
    EXPECT_EQ(rows.at(9).title, u"Watch issue"_s);
    const QString watchIcon = rows.at(9).svgIcon;
    rows = IssueActionRows::build(issueFrom(R"({"watches":{"isWatching":true}})"), context);
    EXPECT_EQ(rows.at(9).title, u"Stop watching"_s);
    EXPECT_NE(rows.at(9).svgIcon, watchIcon);
}

TEST(IssueActionDispatcher, reportedIssuesJqlNamesTheReporterSafely)
{
    struct Case {
        const char *name;
        QByteArray fields;
        bool cloud;
        QString jql;
    };
    const QList<Case> cases{
        {"Cloud, account id from the decoded self URL",
         R"({"reporter":{"self":"https://x.example/rest/api/2/user?accountId=5b10%3Aac8d&expand=groups"}})", true,
         u"reporter = \"5b10:ac8d\""_s},
        {"Data Center, the name quoted",
         R"({"reporter":{"self":"https://x.example/rest/api/2/user?username=o'brien","name":"o'brien\" or 1=1"}})",
         false, u"reporter = \"o'brien\\\" or 1=1\""_s},
        {"no reporter", "{}", true, u"reporter is EMPTY"_s},
        {"a Cloud self URL without an account id", R"({"reporter":{"self":"https://x.example/u"}})", true,
         u"reporter is EMPTY"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IssueActionDispatcher::reportedIssuesJql(issueFrom(c.fields), c.cloud), c.jql) << c.name;
}

TEST(IssueActionDispatcher, theDesktopViewOpensWebAddressesOnly)
{
    EXPECT_EQ(IssueActionDispatcher::browseUrl(u"https://jira.example"_s, u"ABC-1"_s), u"https://jira.example/browse/ABC-1"_s);
    EXPECT_EQ(IssueActionDispatcher::browseUrl(u"https://jira.example"_s, u"A/../B?x"_s),
              u"https://jira.example/browse/A%2F..%2FB%3Fx"_s);
    EXPECT_FALSE(IssueActionDispatcher::navigateToDesktopView(u"file:///etc/passwd"_s));
    EXPECT_FALSE(IssueActionDispatcher::navigateToDesktopView(u"javascript:alert(1)"_s));
}

} // namespace issue_action_rows_test
