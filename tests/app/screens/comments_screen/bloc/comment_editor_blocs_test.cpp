// The comment editor's blocs against the fake site: the debounced mention
// search and its two endpoints, the canned responses with the issue values
// their variables take, and the visibility roles.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/screens/comments_screen/bloc/assignee_bloc.h"
#include "app/screens/comments_screen/bloc/canned_bloc.h"
#include "app/screens/comments_screen/bloc/visibility_bloc.h"

#include <QSignalSpy>

using namespace orvane;
using namespace orvane::comments;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// A clock that fires only when the test says so.
class ManualClock : public DebounceClock
{
public:
    void schedule(int delayMs, std::function<void()> fire) override
    {
        lastDelay = delayMs;
        pending = std::move(fire);
    }
    void cancel() override { pending = {}; }
    void elapse()
    {
        auto fire = std::exchange(pending, {});
        if (fire)
            fire();
    }
    std::function<void()> pending;
    int lastDelay = 0;
};

class CommentEditorBlocsTest : public ExtensionsTest
{
protected:
    static QString kindOf(const bloc::BlocBase &b) { return b.stateMap().value(u"kind"_s).toString(); }
    static void waitForKind(const bloc::BlocBase &b, const QString &kind)
    {
        ASSERT_TRUE(waitUntil([&] { return kindOf(b) == kind; })) << "state stayed " << kindOf(b).toStdString();
    }
};

const QByteArray kSevenUsers = R"([
  {"accountId": "a1", "name": "ann", "displayName": "Ann", "emailAddress": "ann@example.com", "avatarUrls": {"32x32": "https://x/a1"}},
  {"accountId": "a2", "name": "bob", "displayName": "Bob"}, {"accountId": "a3", "name": "cy", "displayName": "Cy"},
  {"accountId": "a4", "name": "di", "displayName": "Di"}, {"accountId": "a5", "name": "ed", "displayName": "Ed"},
  {"accountId": "a6", "name": "fay", "displayName": "Fay"}, {"accountId": "a7", "name": "gus", "displayName": "Gus"}])";

TEST_F(CommentEditorBlocsTest, mentionSearchIsDebouncedToTheLastQuery)
{
    useSite(true);
    answer("GET", "/rest/internal/2/user/mention/search", 200, kSevenUsers);
    auto clock = std::make_shared<ManualClock>();
    AssigneeServices services;
    services.clock = clock;
    AssigneeBloc assignees(services);
    assignees.requestAllUsers(u"OPS-7"_s, u"a"_s, false, {});
    assignees.requestAllUsers(u"OPS-7"_s, u"an"_s, false, {});
    assignees.requestAllUsers(u"OPS-7"_s, u"ann"_s, false, {});
    spin(50);
    EXPECT_TRUE(requests().isEmpty()) << "nothing goes out before the quiet period";
    EXPECT_EQ(clock->lastDelay, 500);
    clock->elapse();
    waitForKind(assignees, u"AllUsersLoaded"_s);
    ASSERT_EQ(requests().size(), 1);
    EXPECT_EQ(requests().first().queryValue(u"query"_s), u"ann"_s);
    // The users exactly as the server sent them: all seven (the view shows four).
    EXPECT_EQ(assignees.stateMap().value(u"users"_s).toList().size(), 7);
    EXPECT_EQ(assignees.users(), parsed(kSevenUsers));
}

TEST_F(CommentEditorBlocsTest, mentionEndpointsByFormAndSite)
{
    struct Case {
        const char *name;
        bool cloud;
        bool inCreate;
        QString path;
        QueryItems query;
    };
    const QList<Case> cases{
        {"issue, Cloud", true, false, u"/rest/internal/2/user/mention/search"_s,
         {{u"issueKey"_s, u"OPS-7"_s}, {u"maxResults"_s, u"6"_s}, {u"query"_s, u"jo e"_s}}},
        {"issue, Data Center", false, false, u"/rest/internal/2/user/mention/search"_s,
         {{u"issueKey"_s, u"OPS-7"_s}, {u"maxResults"_s, u"6"_s}, {u"query"_s, u"jo e"_s}}},
        {"create form, Cloud", true, true, u"/rest/api/2/user/viewissue/search"_s,
         {{u"projectKey"_s, u"OPS"_s}, {u"query"_s, u"jo e"_s}}},
        {"create form, Data Center", false, true, u"/rest/api/2/user/viewissue/search"_s,
         {{u"projectKey"_s, u"OPS"_s}, {u"username"_s, u"jo e"_s}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira->setRoutes({fake::Route::json("GET", c.path, 200, "[]")});
        jira->clearRequests();
        useSite(c.cloud);
        auto clock = std::make_shared<ManualClock>();
        AssigneeBloc assignees(AssigneeServices{{}, {}, clock, 500});
        assignees.requestAllUsers(u"OPS-7"_s, u"jo e"_s, c.inCreate, u"OPS"_s);
        clock->elapse();
        waitForKind(assignees, u"AllUsersLoaded"_s);
        ASSERT_EQ(requests().size(), 1);
        EXPECT_EQ(requests().first().path, c.path);
        EXPECT_EQ(queryItems(requests().first()), c.query);
    }
}

TEST_F(CommentEditorBlocsTest, onlyTheReplyToTheLatestSearchIsShownAndFailuresAreErrors)
{
    useSite(true);
    auto slow = fake::Route::json("GET", "/rest/internal/2/user/mention/search", 200, R"([{"name": "old"}])");
    slow.delayMs = 600;
    jira->setRoutes({slow});
    auto clock = std::make_shared<ManualClock>();
    AssigneeBloc assignees(AssigneeServices{{}, {}, clock, 500});
    assignees.requestAllUsers(u"OPS-7"_s, u"o"_s, false, {});
    clock->elapse();
    ASSERT_TRUE(waitUntil([] { return requests().size() == 1; }));
    jira->setRoutes({fake::Route::json("GET", "/rest/internal/2/user/mention/search", 200, R"([{"name": "new"}])")});
    assignees.requestAllUsers(u"OPS-7"_s, u"ne"_s, false, {});
    clock->elapse();
    waitForKind(assignees, u"AllUsersLoaded"_s);
    spin(900); // the slow reply arrives now
    EXPECT_EQ(assignees.users(), parsed(R"([{"name": "new"}])"));
    EXPECT_EQ(kindOf(assignees), u"AllUsersLoaded"_s);

    jira->setRoutes({fake::Route::json("GET", "/rest/internal/2/user/mention/search", 200, R"({"users": []})")});
    assignees.requestAllUsers(u"OPS-7"_s, u"x"_s, false, {});
    clock->elapse();
    waitForKind(assignees, u"ErrorLoadingAllUsers"_s);
    jira->setRoutes({});
    const int revision = assignees.stateMap().value(u"revision"_s).toInt();
    assignees.requestAllUsers(u"OPS-7"_s, u"x"_s, false, {});
    clock->elapse();
    ASSERT_TRUE(waitUntil([&] { return assignees.stateMap().value(u"revision"_s).toInt() > revision + 1; }));
    EXPECT_EQ(kindOf(assignees), u"ErrorLoadingAllUsers"_s) << "a repeated error is delivered again";
    EXPECT_EQ(assignees.users(), parsed(R"([{"name": "new"}])")) << "the kept list survives failures";
}

const QByteArray kCanned = R"({"cannedResponses": [{"id": 1, "title": "Thanks", "content": {"html": "<p>Hi ${issue.reporter.name}</p>"}}]})";

TEST_F(CommentEditorBlocsTest, cannedResponsesWithIssueValuesAndNoStaleValues)
{
    useSite(false);
    answer("GET", "/rest/api/2/issue/SD-12", 200,
           R"({"id": "1", "key": "SD-12", "fields": {"reporter": {"name": "mia"}, "summary": "Printer", "description": "Jammed",
               "status": {"name": "Open"}, "resolution": {"name": "Done"}}})");
    answer("GET", "/rest/servicedesk/canned-responses/1/search/SD", 200, kCanned);
    CannedBloc canned;
    canned.requestCannedResponse(u"SD-12"_s, u"tha"_s);
    waitForKind(canned, u"CannedResponseLoaded"_s);
    const CannedIssueValues filled{u"mia"_s, u"Printer"_s, u"Jammed"_s, u"Open"_s, u"Done"_s,
                                   jira->httpUrl() + u"/browse/SD-12"_s, u""_s};
    EXPECT_EQ(canned.values(), filled);
    ASSERT_EQ(canned.responses().size(), 1);
    EXPECT_EQ(canned.responses().first().title, u"Thanks"_s);
    const auto search = requests().last();
    EXPECT_EQ(search.path, u"/rest/servicedesk/canned-responses/1/search/SD"_s);
    EXPECT_EQ(search.queryValue(u"query"_s), u"tha"_s);

    // The next issue cannot be read: its reply still carries no value of SD-12.
    canned.requestCannedResponse(u"SD-13"_s, QString());
    ASSERT_TRUE(waitUntil([&] { return kindOf(canned) == u"CannedResponseLoaded"_s
                                       && canned.values().requestUrl.endsWith(u"SD-13"_s); }));
    EXPECT_EQ(canned.values(), (CannedIssueValues{{}, {}, {}, {}, {}, jira->httpUrl() + u"/browse/SD-13"_s, {}}));
}

// Typing in the canned search sends a request per text; an answer to an
// older text that comes last is dropped, not shown over the newest.
TEST_F(CommentEditorBlocsTest, onlyTheAnswerToTheLatestCannedSearchIsShown)
{
    useSite(false);
    auto slow = fake::Route::json("GET", "/rest/servicedesk/canned-responses/1/search/SD", 200, kCanned);
    slow.delayMs = 600;
    jira->setRoutes({fake::Route::json("GET", "/rest/api/2/issue/SD-12", 200, R"({"id": "1", "key": "SD-12", "fields": {}})"),
                     slow});
    CannedBloc canned;
    canned.requestCannedResponse(u"SD-12"_s, QString());
    ASSERT_TRUE(waitUntil([] {
        for (const auto &r : requests())
            if (r.path.startsWith(u"/rest/servicedesk/"_s))
                return true;
        return false;
    }));
    jira->setRoutes({fake::Route::json("GET", "/rest/api/2/issue/SD-12", 200, R"({"id": "1", "key": "SD-12", "fields": {}})"),
                     fake::Route::json("GET", "/rest/servicedesk/canned-responses/1/search/SD", 200,
                                       R"({"cannedResponses": [{"id": 2, "title": "VPN", "content": {"html": "<p>VPN client</p>"}}]})")});
    canned.requestCannedResponse(u"SD-12"_s, u"vpn"_s);
    waitForKind(canned, u"CannedResponseLoaded"_s);
    spin(900); // the slow answer to the empty search arrives now
    ASSERT_EQ(canned.responses().size(), 1);
    EXPECT_EQ(canned.responses().first().title, u"VPN"_s);
    EXPECT_EQ(kindOf(canned), u"CannedResponseLoaded"_s);
}

TEST_F(CommentEditorBlocsTest, cannedIssueValueDefaults)
{
    struct Case {
        const char *fields;
        CannedIssueValues expected;
    };
    const QList<Case> cases{
        {R"({"summary": "S"})", {{}, u"S"_s, u"no description"_s, {}, u"Unresolved"_s, {}, {}}},
        {R"({"reporter": {"displayName": "Mia"}, "resolution": {}, "status": {}})",
         {{}, {}, u"no description"_s, {}, {}, {}, {}}},
        {R"({"description": null, "resolution": null})", {{}, {}, u"no description"_s, {}, u"Unresolved"_s, {}, {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(CannedBloc::valuesFromFields(parsed(c.fields).node()), c.expected);
    }
}

TEST_F(CommentEditorBlocsTest, cannedFailures)
{
    useSite(true);
    answer("GET", "/rest/servicedesk/canned-responses/1/search/SD", 403, R"({"errors": []})");
    CannedBloc canned;
    canned.requestCannedResponse(u"SD-12"_s, u"x"_s);
    waitForKind(canned, u"ErrorLoadingCannedResponse"_s);
    EXPECT_EQ(canned.stateMap().value(u"message"_s), u"Canned Responses are not available"_s);
    jira->setRoutes({fake::Route::json("GET", "/rest/servicedesk/canned-responses/1/search/SD", 400,
                                       R"({"errors": [{"errorMessage": "Bad "}, {"errorMessage": "query"}]})")});
    canned.requestCannedResponse(u"SD-12"_s, u"x"_s);
    ASSERT_TRUE(waitUntil([&] { return canned.stateMap().value(u"message"_s) == u"Bad query"_s; }));
}

TEST_F(CommentEditorBlocsTest, visibilityRolesOfTheIssuesProject)
{
    useSite(false);
    answer("GET", "/rest/projectconfig/latest/roles/SD", 200,
           R"({"roles": [{"id": 1, "name": "Developers", "users": [{"name": "mia"}], "groups": []},
                         {"id": 2, "name": "Viewers", "groups": [{"name": "all"}]}]})");
    VisibilityBloc visibility;
    visibility.requestVisibility(u"SD-12"_s);
    waitForKind(visibility, u"VisibilityLoaded"_s);
    EXPECT_EQ(requests().last().path, u"/rest/projectconfig/latest/roles/SD"_s);
    ASSERT_EQ(visibility.roles().size(), 2);
    QStringList rows;
    for (const QVariant &row : visibility.stateMap().value(u"rows"_s).toList())
        rows << row.toMap().value(u"kind"_s).toString() + u":"_s + row.toMap().value(u"text"_s).toString();
    EXPECT_EQ(rows, (QStringList{u"allUsers:All Users"_s, u"divider:"_s, u"heading:projectRoles"_s, u"role:Developers"_s,
                                 u"divider:"_s, u"heading:groups"_s, u"role:Viewers"_s}));
    jira->setRoutes({fake::Route::json("GET", "/rest/projectconfig/latest/roles/SD", 500, R"({"message": "down"})")});
    visibility.requestVisibility(u"SD"_s);
    waitForKind(visibility, u"ErrorLoadingVisibility"_s);
    const QString words = visibility.stateMap().value(u"message"_s).toString();
    EXPECT_FALSE(words.isEmpty() || words.contains(u'{') || words.startsWith(u"Error Error"_s)) << words.toStdString();
    EXPECT_EQ(visibility.roles().size(), 2) << "the kept roles survive a failure";
}

} // namespace
