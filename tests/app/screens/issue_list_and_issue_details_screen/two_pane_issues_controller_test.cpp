// The two panes keep their blocs in step against the fake site: watching the
// selected issue from its card reaches the open details without a reload, a
// comment counted in the details reaches the card, and neither path echoes.

#include "app/local_data/preference_store.h"
#include "app/screens/issue_list_and_issue_details_screen/bloc/two_pane_issues_controller.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/app/screens/issue_list_screen/issue_pages.h"

#include <gtest/gtest.h>

namespace two_pane_issues_controller_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_list;
using namespace Qt::Literals::StringLiterals;

namespace {

class TwoPaneIssuesControllerTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        local_data::PreferenceStore::reload();
        auto routes = dcSearch(2, u"project = DEMO"_s);
        routes.push_back(fake::Route::json(u"GET"_s, u"/rest/api/2/field"_s, 200, "[]"));
        const QByteArray details = R"({"id":"10001","key":"DEMO-1","fields":{"summary":"Demo issue number 1",
            "watches":{"watchCount":0,"isWatching":false},"comment":{"comments":[]}},
            "names":{"summary":"Summary","watches":"Watchers","comment":"Comment"},
            "schema":{"summary":{"type":"string","system":"summary"},"watches":{"type":"watches","system":"watches"},
                      "comment":{"type":"comments-page","system":"comment"}}})";
        routes.push_back(fake::Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-1"_s, 200, details));
        routes.push_back(fake::Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-1/watchers"_s, 200,
                                           R"({"isWatching":false,"watchCount":0,"watchers":[]})"));
        routes.push_back(fake::Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-1/votes"_s, 200,
                                           R"({"votes":0,"hasVoted":false,"voters":[]})"));
        routes.push_back(fake::Route::json(u"POST"_s, u"/rest/api/2/issue/DEMO-1/watchers"_s, 204, {}));
        routes.push_back(fake::Route::json(u"POST"_s, u"/rest/api/2/issue/DEMO-2/watchers"_s, 204, {}));
        jira.setRoutes(routes);
        base = routes;
    }
    QList<fake::Route> base; // the routes the site answers with
};

} // namespace

// A list the site refuses leaves no issue to show: the details pane says why
// instead of loading; the list read again fills it.
TEST_F(TwoPaneIssuesControllerTest, theDetailsPaneBesideAFailedListSaysWhyInsteadOfLoading)
{
    jira.setRoutes(QList{fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 503,
                                           R"({"errorMessages":["Down for maintenance"],"errors":{}})")} +
                   base);
    TwoPaneIssuesController panes;
    GetIssues load;
    load.jql = u"project = DEMO"_s;
    load.skipHomePageSave = true;
    panes.issuesBloc()->add(load);
    ASSERT_TRUE(waitUntil([&] { return panes.endPane() == u"failed"_s; }));
    EXPECT_EQ(panes.listFailure(), u"Down for maintenance\nThe site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s);

    jira.setRoutes(base);
    panes.issuesBloc()->add(load);
    ASSERT_TRUE(waitUntil([&] { return panes.endPane() == u"details"_s; }));
    EXPECT_TRUE(panes.listFailure().isEmpty());
}

TEST_F(TwoPaneIssuesControllerTest, changesCrossBetweenThePanesOnceEach)
{
    TwoPaneIssuesController panes;
    EXPECT_EQ(panes.endPane(), u"loading"_s);
    EXPECT_DOUBLE_EQ(panes.listShare(), 0.4);
    GetIssues load;
    load.jql = u"project = DEMO"_s;
    load.skipHomePageSave = true;
    panes.issuesBloc()->add(load);
    ASSERT_TRUE(waitUntil([&] { return panes.endPane() == u"details"_s; }));
    EXPECT_EQ(panes.selectedKey(), u"10001|DEMO-1"_s);

    // The details view loads the selected issue into the pane's bloc.
    panes.detailsBloc()->loadDetails(panes.selectedIssue(), false);
    ASSERT_TRUE(waitUntil(
        [&] { return std::holds_alternative<issue_details::IssueDetailsLoaded>(panes.detailsBloc()->state()); }));
    const int detailLoads = [&] {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.method == u"GET"_s && r.path == u"/rest/api/2/issue/DEMO-1"_s;
        return n;
    }();

    int listStates = 0;
    QObject::connect(panes.issuesBloc(), &bloc::BlocBase::stateChanged, [&] { ++listStates; });

    // Watching the selected issue from its card: the details follow, no reload.
    panes.issuesBloc()->add(WatchIssue{panes.issuesBloc()->issueList().first()});
    ASSERT_TRUE(waitUntil([&] {
        const auto &w = panes.detailsBloc()->issue().fields->watches;
        return w && w->isWatching.value_or(false);
    }));
    spin(200);
    const int afterWatch = listStates;
    int reloads = 0;
    for (const auto &r : jira.requests())
        reloads += r.method == u"GET"_s && r.path == u"/rest/api/2/issue/DEMO-1"_s;
    EXPECT_EQ(reloads, detailLoads) << "the details merge the change without a reload";

    // Watching another issue leaves the details as they were.
    const auto before = panes.detailsBloc()->issue();
    panes.issuesBloc()->add(WatchIssue{panes.issuesBloc()->issueList().at(1)});
    ASSERT_TRUE(waitUntil([&] {
        const auto &w = panes.issuesBloc()->issueList().at(1).fields->watches;
        return w && w->isWatching.value_or(false);
    }));
    spin(200);
    EXPECT_EQ(panes.detailsBloc()->issue().key, before.key);

    // A comment counted in the details reaches the card, once.
    const int beforeComment = listStates;
    panes.detailsBloc()->updateComments(3);
    ASSERT_TRUE(waitUntil([&] {
        return panes.issuesBloc()->issues()->index(0).data(IssueListModel::CommentCountRole).toInt() == 3;
    }));
    spin(300);
    EXPECT_LE(listStates - beforeComment, 2) << "the busy and the updated row, nothing echoed back";
    EXPECT_GT(afterWatch, 0);
}

// "Unassigned" from the card leaves the card's issue without an assignee,
// as does a change that does not carry the assignee at all (a watch): only
// the first empties the details' assignee, and a later change that does not
// carry it keeps it empty.
TEST_F(TwoPaneIssuesControllerTest, unassigningFromTheCardEmptiesTheDetailsAssigneeAndLaterChangesKeepItEmpty)
{
    const QByteArray details = R"({"id":"10001","key":"DEMO-1","fields":{"summary":"Demo issue number 1",
        "assignee":{"name":"lee.okafor","displayName":"Lee Okafor"},
        "watches":{"watchCount":0,"isWatching":false},"comment":{"comments":[]}},
        "names":{"summary":"Summary","assignee":"Assignee","watches":"Watchers","comment":"Comment"},
        "schema":{"summary":{"type":"string","system":"summary"},"assignee":{"type":"user","system":"assignee"},
                  "watches":{"type":"watches","system":"watches"},"comment":{"type":"comments-page","system":"comment"}}})";
    jira.setRoutes(QList{fake::Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-1"_s, 200, details),
                         fake::Route::json(u"PUT"_s, u"/rest/api/2/issue/DEMO-1/assignee"_s, 204, {}),
                         fake::Route::json(u"DELETE"_s, u"/rest/api/2/issue/DEMO-1/watchers"_s, 204, {})} +
                   base);
    TwoPaneIssuesController panes;
    GetIssues load;
    load.jql = u"project = DEMO"_s;
    load.skipHomePageSave = true;
    panes.issuesBloc()->add(load);
    ASSERT_TRUE(waitUntil([&] { return panes.endPane() == u"details"_s; }));
    panes.detailsBloc()->loadDetails(panes.selectedIssue(), false);
    ASSERT_TRUE(waitUntil(
        [&] { return std::holds_alternative<issue_details::IssueDetailsLoaded>(panes.detailsBloc()->state()); }));
    // The assignee as the details' section shows it: a name, or empty.
    const auto shownAssignee = [&]() -> std::optional<QString> {
        for (const auto &section : panes.detailsBloc()->stateSections())
            if (section.field.schema.system == u"assignee"_s)
                return section.field.value && !section.field.value->isNull()
                           ? section.field.value->toVariant().toMap().value(u"displayName"_s).toString()
                           : QString();
        return std::nullopt;
    };
    ASSERT_EQ(shownAssignee(), u"Lee Okafor"_s);
    const auto watched = [&](bool watching) {
        return waitUntil([&] {
            const auto &w = panes.detailsBloc()->issue().fields->watches;
            return w && w->isWatching.value_or(false) == watching;
        });
    };
    const auto listed = [&] { return panes.issuesBloc()->issueList().first(); };

    // The card's issue carries no assignee; the watch says nothing of it.
    panes.issuesBloc()->add(WatchIssue{listed()});
    ASSERT_TRUE(watched(true));
    EXPECT_EQ(shownAssignee(), u"Lee Okafor"_s) << "a change that does not carry the assignee keeps it";

    issue_list::UpdateAssignee unassign;
    unassign.issue = listed();
    unassign.user = orvane::responses::jira_user::JiraUser::empty();
    panes.issuesBloc()->add(std::move(unassign));
    ASSERT_TRUE(waitUntil([&] { return shownAssignee() == QString(); }))
        << "the details still name " << shownAssignee().value_or(u"no section"_s).toStdString();

    panes.issuesBloc()->add(WatchIssue{listed()});
    ASSERT_TRUE(watched(false));
    EXPECT_EQ(shownAssignee(), QString()) << "the assignee first loaded came back";
    EXPECT_FALSE(panes.detailsBloc()->issue().fields->assignee);
}

} // namespace two_pane_issues_controller_test
