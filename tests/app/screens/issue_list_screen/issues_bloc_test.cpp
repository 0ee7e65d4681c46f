// IssuesBloc against the fake site, with its list model under
// QAbstractItemModelTester: paging on both kinds of site, a superseded
// query, the sort and quick-search JQL, the queues of a service desk, the
// quick actions and the home-page save.

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/issue_list_screen/bloc/issues_bloc.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/app/network/responses/response_test_util.h"
#include "tests/app/screens/issue_list_screen/issue_pages.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace issues_bloc_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_list;
using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray kSorters = R"([{"id":"duedate","name":"Due date","orderable":true},
                                 {"id":"created","name":"Created","orderable":true}])";

class IssuesBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        local_data::PreferenceStore::reload();
        local_data::SharedPreferenceWrapper::Context context;
        context.currentUser = [this]() -> std::optional<User> { return user; };
        local_data::SharedPreferenceWrapper::setContext(context);
        user.baseUrl = jira.httpUrl();
        user.username = u"user"_s;
    }
    void TearDown() override
    {
        tester.reset();
        bloc.reset();
        local_data::SharedPreferenceWrapper::setContext({});
        FakeSiteTest::TearDown();
    }

    void makeBloc()
    {
        bloc = std::make_unique<IssuesBloc>();
        tester = std::make_unique<QAbstractItemModelTester>(bloc->issues(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        connect();
    }
    void connect()
    {
        QObject::connect(bloc.get(), &bloc::BlocBase::stateChanged, [this] { kinds << bloc->stateMap()["kind"].toString(); });
    }

    void serve(QList<fake::Route> routes)
    {
        routes.push_back(fake::Route::json(u"GET"_s, u"/rest/api/2/field"_s, 200, kSorters));
        jira.setRoutes(routes);
    }

    void load(const QString &jql, bool skipHomePageSave = true)
    {
        GetIssues e;
        e.jql = jql;
        e.title = u"Demo"_s;
        e.skipHomePageSave = skipHomePageSave;
        bloc->add(e);
        ASSERT_TRUE(waitUntil([&] { return !std::holds_alternative<IssuesInitial>(bloc->state()); }));
    }
    bool settled() { return waitUntil([&] { return std::holds_alternative<IssuesLoaded>(bloc->state()); }); }
    const IssuesLoaded &loaded() { return std::get<IssuesLoaded>(bloc->state()); }
    int searches() { return int(searchBodies(jira).size()); }
    void more(int expectedRows)
    {
        bloc->add(GetMoreIssues{});
        ASSERT_TRUE(waitUntil([&] { return bloc->issues()->rowCount() == expectedRows && !bloc->issues()->loading(); }))
            << bloc->issues()->rowCount();
    }

    User user;
    std::unique_ptr<IssuesBloc> bloc;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QStringList kinds;
};

} // namespace

TEST_F(IssuesBlocTest, dataCenterLoadsFortyFiveIssuesInThreePagesAsInsertions)
{
    serve(dcSearch(45, u"project = DEMO"_s));
    makeBloc();
    QSignalSpy inserted(bloc->issues(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(bloc->issues(), &QAbstractItemModel::modelReset);
    load(u"project = DEMO"_s);
    ASSERT_TRUE(settled());
    EXPECT_EQ(loaded().total, 45);
    EXPECT_TRUE(loaded().hasMore);
    EXPECT_EQ(loaded().selectedIssue->key, u"DEMO-1"_s);
    EXPECT_TRUE(bloc->issues()->canFetchMore({}));

    more(40);
    more(45);
    EXPECT_FALSE(bloc->hasMore());
    EXPECT_FALSE(bloc->issues()->canFetchMore({}));
    const int before = searches();
    bloc->add(GetMoreIssues{});
    spin(200);
    EXPECT_EQ(searches(), before);

    QList<int> starts;
    for (const auto &b : searchBodies(jira))
        starts << b.value("startAt").toInt();
    EXPECT_EQ(starts, (QList<int>{0, 20, 40}));
    EXPECT_EQ(inserted.size(), 3);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(bloc->issues()->index(44).data(IssueListModel::IssueKeyRole).toString(), u"DEMO-45"_s);
}

TEST_F(IssuesBlocTest, issuesThatCannotBeReadAreLeftOutNamedAndPagingGoesOn)
{
    // The first page's DEMO-3 has a sub-task without a priority (shown), its
    // DEMO-5 and DEMO-8 carry a status in another form (left out and named);
    // a full page with issues left out still asks for the next one.
    QList<fake::Route> routes = dcSearch(25, u"project = DEMO"_s);
    QJsonDocument first = QJsonDocument::fromJson(routes[0].body);
    QJsonObject page = first.object();
    QJsonArray issues = page.value("issues").toArray();
    const auto withFields = [&](int at, const char *member, const QJsonValue &value) {
        QJsonObject issue = issues[at].toObject();
        QJsonObject fields = issue.value("fields").toObject();
        fields.insert(QString::fromUtf8(member), value);
        issue.insert("fields", fields);
        issues[at] = issue;
    };
    const QJsonObject bareStatus{{"name", "Open"}, {"id", "1"}};
    withFields(2, "subtasks", QJsonArray{QJsonObject{{"id", "20001"}, {"key", "DEMO-30"},
                                                     {"fields", QJsonObject{{"summary", "Part"}, {"status", bareStatus}}}}});
    withFields(4, "status", "Open");
    withFields(7, "status", QJsonArray{});
    page.insert("issues", issues);
    routes[0].body = QJsonDocument(page).toJson(QJsonDocument::Compact);
    serve(routes);
    makeBloc();
    load(u"project = DEMO"_s);
    ASSERT_TRUE(settled());
    EXPECT_EQ(loaded().issues.size(), 18);
    EXPECT_EQ(loaded().unreadable, (QStringList{u"DEMO-5"_s, u"DEMO-8"_s}));
    EXPECT_EQ(bloc->stateMap().value(u"unreadable"_s).toStringList(), (QStringList{u"DEMO-5"_s, u"DEMO-8"_s}));
    EXPECT_EQ(bloc->issues()->index(2).data(IssueListModel::IssueKeyRole).toString(), u"DEMO-3"_s);
    EXPECT_TRUE(loaded().hasMore);

    more(23);
    EXPECT_FALSE(bloc->hasMore());
    EXPECT_EQ(loaded().unreadable, (QStringList{u"DEMO-5"_s, u"DEMO-8"_s}));
}

TEST_F(IssuesBlocTest, cloudStopsAtALastFullPageWithoutTokenAndRefreshReArms)
{
    useSite(true);
    serve(cloudSearch(40, u"project = DEMO"_s));
    makeBloc();
    load(u"project = DEMO"_s);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(loaded().total);
    more(40);
    EXPECT_FALSE(bloc->hasMore());
    const auto bodies = searchBodies(jira);
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies[1].value("nextPageToken").toString(), u"t1"_s);

    // A refresh starts paging again from the first page.
    bloc->add(GetIssues{u"project = DEMO"_s, u"Demo"_s, std::nullopt, true, true});
    ASSERT_TRUE(waitUntil([&] { return searches() == 3 && std::holds_alternative<IssuesLoaded>(bloc->state()) && !loaded().refreshing; }));
    EXPECT_TRUE(bloc->hasMore());
    EXPECT_EQ(bloc->issues()->rowCount(), 20);
    more(40);
}

// A refresh while the list's search still runs waits for that search instead
// of sending it again; once it has answered, a refresh asks the site anew.
TEST_F(IssuesBlocTest, aRefreshWhileTheSearchRunsDoesNotSendItTwice)
{
    useSite(false);
    serve(dcSearch(3, u"project = DEMO"_s, 0, 800));
    makeBloc();
    bloc->add(GetIssues{u"project = DEMO"_s, u"Demo"_s, std::nullopt, false, true});
    ASSERT_TRUE(waitUntil([&] { return searches() == 1; }));
    bloc->add(GetIssues{u"project = DEMO"_s, u"Demo"_s, std::nullopt, true, true});
    bloc->add(GetIssues{u"project = DEMO"_s, u"Demo"_s, std::nullopt, true, true});
    ASSERT_TRUE(settled());
    EXPECT_EQ(bloc->issues()->rowCount(), 3);
    EXPECT_EQ(searches(), 1) << "the refreshes waited for the running search";

    bloc->add(GetIssues{u"project = DEMO"_s, u"Demo"_s, std::nullopt, true, true});
    ASSERT_TRUE(waitUntil([&] { return searches() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<IssuesLoaded>(bloc->state()); }));
    EXPECT_EQ(bloc->issues()->rowCount(), 3);
}

// Cancel while the list's search runs: the list says it stopped, the late
// answer is dropped, and Retry (a refresh) searches again.
TEST_F(IssuesBlocTest, aCancelledSearchStopsWaitingDropsTheLateAnswerAndRetrySearchesAgain)
{
    useSite(false);
    serve(dcSearch(3, u"project = DEMO"_s, 0, 700));
    makeBloc();
    bloc->add(GetIssues{u"project = DEMO"_s, u"Demo"_s, std::nullopt, false, true});
    ASSERT_TRUE(waitUntil([&] { return searches() == 1; }));
    bloc->cancelLoad();
    ASSERT_TRUE(std::holds_alternative<IssuesError>(bloc->state()));
    EXPECT_EQ(std::get<IssuesError>(bloc->state()).message.value_or(QString()),
              u"Stopped waiting for the site. Retry to search again."_s);
    spin(1000); // the cancelled search's answer arrives meanwhile
    EXPECT_TRUE(std::holds_alternative<IssuesError>(bloc->state())) << "the late answer was dropped";
    EXPECT_EQ(bloc->issues()->rowCount(), 0);

    bloc->add(GetIssues{u"project = DEMO"_s, u"Demo"_s, std::nullopt, true, true});
    ASSERT_TRUE(settled());
    EXPECT_EQ(searches(), 2);
    EXPECT_EQ(bloc->issues()->rowCount(), 3);
    bloc->cancelLoad(); // nothing runs: nothing to stop
    EXPECT_TRUE(std::holds_alternative<IssuesLoaded>(bloc->state()));
}

TEST_F(IssuesBlocTest, aSlowPageOfTheOldQueryNeverReachesTheNewList)
{
    auto routes = dcSearch(45, u"project = OLD"_s, 1, 1500);
    routes += dcSearch(3, u"project = NEW"_s);
    serve(routes);
    makeBloc();
    load(u"project = OLD"_s);
    ASSERT_TRUE(settled());
    bloc->add(GetMoreIssues{});
    spin(100);
    load(u"project = NEW"_s);
    ASSERT_TRUE(settled());
    EXPECT_EQ(bloc->issues()->rowCount(), 3);
    spin(1800);
    EXPECT_EQ(bloc->issues()->rowCount(), 3);
    EXPECT_EQ(bloc->issueList().size(), 3);
    EXPECT_FALSE(bloc->hasMore());
}

TEST_F(IssuesBlocTest, sortAndQuickSearchSendQuotedLiteralsAndKeepTheListJql)
{
    const QString jql = u"project = DEMO ORDER BY created DESC"_s;
    auto sorted = fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 200, issuePage(1, 20, 45));
    sorted.bodyMatch = QJsonObject{{"jql", u"project = DEMO  ORDER BY \"Due date\" ASC"_s}};
    auto keyHit = fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 200, issuePage(7, 1, 1));
    keyHit.bodyMatch = QJsonObject{{"jql", u"project = DEMO  AND key = \"DEMO-7\" ORDER BY created DESC"_s}};
    auto keyMiss = fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 400,
                                     R"({"errorMessages":["The issue key is not valid."]})");
    keyMiss.bodyMatch = QJsonObject{{"jql", u"project = DEMO  AND key = \"it's\\\\\\t\" ORDER BY created DESC"_s}};
    auto textHit = fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 200, issuePage(3, 2, 2));
    textHit.bodyMatch = QJsonObject{{"jql", u"project = DEMO  AND text ~ \"it's\\\\\\t\" ORDER BY created DESC"_s}};
    QList<fake::Route> routes{sorted, keyHit, keyMiss, textHit};
    routes += dcSearch(45, jql);
    serve(routes);
    makeBloc();
    load(jql);
    ASSERT_TRUE(settled());
    ASSERT_EQ(bloc->sorters().size(), 2);

    bloc->sortIssues(0, true);
    ASSERT_TRUE(waitUntil([&] { return searches() == 2 && std::holds_alternative<IssuesLoaded>(bloc->state()); }));
    EXPECT_EQ(bloc->jql(), jql);
    EXPECT_TRUE(bloc->sorters().at(0).chosen);
    EXPECT_FALSE(loaded().message) << loaded().message->toStdString();
    jira.clearRequests();
    bloc->add(GetMoreIssues{});
    ASSERT_TRUE(waitUntil([&] { return searches() == 1; }));
    EXPECT_EQ(searchBodies(jira).at(0).value("jql").toString(), u"project = DEMO  ORDER BY \"Due date\" ASC"_s);
    EXPECT_EQ(searchBodies(jira).at(0).value("startAt").toInt(), 20);

    bloc->searchForIssues(u"DEMO-7"_s);
    ASSERT_TRUE(waitUntil([&] { return bloc->issues()->rowCount() == 1; }));
    // A second search replaces the first one's clause; a key that fails turns into a text search.
    jira.clearRequests();
    bloc->searchForIssues(u"it's\\\t"_s);
    ASSERT_TRUE(waitUntil([&] { return bloc->issues()->rowCount() == 2; }));
    const auto bodies = searchBodies(jira);
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies[0].value("jql").toString(), u"project = DEMO  AND key = \"it's\\\\\\t\" ORDER BY created DESC"_s);
    EXPECT_EQ(bodies[1].value("jql").toString(), u"project = DEMO  AND text ~ \"it's\\\\\\t\" ORDER BY created DESC"_s);
}

TEST_F(IssuesBlocTest, aFailedFirstLoadStaysAnErrorWithJirasMessage)
{
    serve({fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 400,
                             R"({"errorMessages":["Field 'nope' does not exist."]})")});
    makeBloc();
    load(u"nope = 1"_s);
    ASSERT_TRUE(waitUntil([&] { return jira.requests().size() >= 2; }));
    spin(200);
    ASSERT_TRUE(std::holds_alternative<IssuesError>(bloc->state()));
    EXPECT_EQ(std::get<IssuesError>(bloc->state()).message, u"Field 'nope' does not exist."_s);
}


// A refresh or a next page the site refuses keeps the list and its selected
// issue on screen (no loading state in between), with the reason (the
// gateway's status named beside Jira's text) and which Retry it takes; the
// next attempt goes on from where the list stood.
TEST_F(IssuesBlocTest, aFailedRefreshOrNextPageKeepsTheListWithTheReason)
{
    const QString jql = u"project = DEMO"_s;
    const auto refused = fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 504, R"({"errorMessages":["Upstream timed out"]})");
    const QString words = u"Upstream timed out\nA gateway between you and the site gave up waiting for it (status 504, gateway timeout). Try again."_s;
    serve(dcSearch(25, jql));
    makeBloc();
    load(jql);
    ASSERT_TRUE(settled());
    ASSERT_EQ(bloc->issues()->rowCount(), 20);

    serve(QList{refused} + dcSearch(25, jql));
    kinds.clear();
    bloc->add(GetIssues{jql, u"Demo"_s, std::nullopt, true, true});
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<IssuesLoaded>(bloc->state()) && loaded().failure; }));
    EXPECT_EQ(loaded().failure, words);
    EXPECT_FALSE(loaded().failedPage) << "Retry refreshes";
    EXPECT_FALSE(kinds.contains(u"IssuesInitial"_s)) << kinds.join(u',').toStdString();
    EXPECT_EQ(bloc->issues()->rowCount(), 20);
    EXPECT_EQ(loaded().selectedIssue->key, u"DEMO-1"_s);

    bloc->add(GetMoreIssues{});
    ASSERT_TRUE(waitUntil([&] { return loaded().failedPage; }));
    EXPECT_EQ(loaded().failure, words);
    EXPECT_EQ(bloc->issues()->rowCount(), 20);

    serve(dcSearch(25, jql));
    more(25);
    EXPECT_FALSE(loaded().failure) << "a page that came takes the reason away";
    QList<int> starts;
    for (const auto &b : searchBodies(jira))
        starts << b.value("startAt").toInt();
    EXPECT_EQ(starts.last(), 20) << "the refused page is asked for again";
}
TEST_F(IssuesBlocTest, serviceDeskQueuesStartWithAllTicketsMatchedByTheProjectJql)
{
    const QString jql = u"project = \"SUP\""_s;
    auto routes = dcSearch(3, jql);
    routes.push_back(fake::Route::json(
        u"GET"_s, u"/rest/api/2/project/SUP"_s, 200,
        R"({"id":"10100","key":"SUP","name":"Support","projectTypeKey":"service_desk"})"));
    auto queues = fake::Route::json(u"GET"_s, u"/rest/servicedesk/1/servicedesk/SUP/queues/page"_s, 200, {});
    queues.bodyFile = fixturePath(u"service_desk_responses/dc_queues.json"_s);
    routes.push_back(queues);
    auto counts = fake::Route::json(
        u"POST"_s,
        u"/rest/servicedesk/1/SUP/webfragments/sections/sd-queues-nav,servicedesk.agent.queues,servicedesk.agent.queues.ungrouped"_s,
        200, {});
    counts.bodyFile = fixturePath(u"service_desk_responses/dc_queue_counts.json"_s);
    routes.push_back(counts);
    routes += dcSearch(2, u"project = SUP AND resolution = EMPTY"_s);
    serve(routes);
    makeBloc();
    load(jql);
    ASSERT_TRUE(settled());
    const auto &q = loaded().queues;
    ASSERT_EQ(q.size(), 2);
    EXPECT_EQ(q[0].name, u"allTicketsQueue"_s);
    EXPECT_EQ(q[0].id, -1);
    EXPECT_EQ(q[0].completeJql, jql);
    EXPECT_TRUE(q[0].isSelected.value_or(false));
    EXPECT_EQ(q[1].count, 12);
    EXPECT_FALSE(q[1].isSelected.value_or(false));

    // Choosing a queue loads its JQL, shows the service-desk chip while loading, and marks only it.
    kinds.clear();
    bloc->chooseQueue(1, u"Demo"_s);
    ASSERT_TRUE(waitUntil([&] { return bloc->issues()->rowCount() == 2; }));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(kinds.contains(u"IssuesInitial"_s));
    EXPECT_FALSE(loaded().queues[0].isSelected.value_or(false));
    EXPECT_TRUE(loaded().queues[1].isSelected.value_or(false));
}

TEST_F(IssuesBlocTest, quickActionsUpdateTheirRowAndSayHowItWent)
{
    auto routes = dcSearch(3, u"project = DEMO"_s);
    routes.push_back(fake::Route::json(u"POST"_s, u"/rest/api/2/issue/DEMO-1/watchers"_s, 204, ""));
    routes.push_back(fake::Route::json(u"DELETE"_s, u"/rest/api/2/issue/DEMO-2/votes"_s, 204, ""));
    routes.push_back(fake::Route::json(u"DELETE"_s, u"/rest/api/2/issue/DEMO-1"_s, 204, ""));
    serve(routes);
    makeBloc();
    load(u"project = DEMO"_s);
    ASSERT_TRUE(settled());
    QSignalSpy changed(bloc->issues(), &QAbstractItemModel::dataChanged);

    bloc->watchIssue(0);
    ASSERT_TRUE(waitUntil([&] { return loaded().message.has_value(); }));
    EXPECT_EQ(loaded().message, u"addedSuccessfully"_s);
    EXPECT_EQ(bloc->issueList()[0].fields->watches->watchCount, 1);
    EXPECT_TRUE(bloc->issueList()[0].fields->watches->isWatching.value_or(false));
    EXPECT_FALSE(changed.isEmpty());

    bloc->voteForAnIssue(1);
    ASSERT_TRUE(waitUntil([&] { return loaded().message == u"voteRemovedToast"_s; }));
    EXPECT_EQ(bloc->issueList()[1].fields->votes->votes, 0);

    QSignalSpy removed(bloc->issues(), &QAbstractItemModel::rowsRemoved);
    bloc->deleteIssue(0);
    ASSERT_TRUE(waitUntil([&] { return loaded().message == u"ticketDeletedSuccessfully"_s; }));
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(bloc->issues()->rowCount(), 2);
    // The Data Center total counts the deleted issue no more.
    EXPECT_EQ(loaded().total, 2);
    // The deleted issue was selected: the next one takes its place.
    EXPECT_EQ(loaded().selectedIssue->key, u"DEMO-2"_s);
}

// A card's watch, vote or assignee whose connection closes unanswered is sent
// once, and what is told is what the site, read back, holds; held, the issue's
// views are told to read it again.
TEST_F(IssuesBlocTest, aQuickActionWhoseAnswerWasLostIsToldByWhatTheSiteHolds)
{
    const QString unknown = u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s;
    struct Case {
        const char *name;
        const char *method;
        const char *write; // its path, dropped
        const char *read;  // the read-back's path
        int readStatus;
        QByteArray readBack;
        bool held;
        QString words;
    };
    const Case cases[] = {
        {"watch held", "POST", "/rest/api/2/issue/DEMO-1/watchers", "/rest/api/2/issue/DEMO-1/watchers", 200,
         R"({"isWatching":true})", true, u"The site did not answer, but it holds the change to the watchers."_s},
        {"watch not held", "POST", "/rest/api/2/issue/DEMO-1/watchers", "/rest/api/2/issue/DEMO-1/watchers", 200,
         R"({"isWatching":false})", false,
         u"The site did not answer, and it does not hold the change to the watchers. Change them again."_s},
        {"vote held", "DELETE", "/rest/api/2/issue/DEMO-2/votes", "/rest/api/2/issue/DEMO-2/votes", 200,
         R"({"hasVoted":false})", true, u"The site did not answer, but it holds the change to your vote."_s},
        {"vote not read", "DELETE", "/rest/api/2/issue/DEMO-2/votes", "/rest/api/2/issue/DEMO-2/votes", 500, "{}", false,
         unknown},
        {"assignee held", "PUT", "/rest/api/2/issue/DEMO-3/assignee", "/rest/api/2/issue/DEMO-3", 200,
         R"({"fields":{"assignee":{"name":"mia"}}})", true, u"The site did not answer, but the issue has the new assignee."_s},
        {"assignee not held", "PUT", "/rest/api/2/issue/DEMO-3/assignee", "/rest/api/2/issue/DEMO-3", 200,
         R"({"fields":{"assignee":null}})", false,
         u"The site did not answer, and the issue keeps its assignee. Assign it again."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto routes = dcSearch(3, u"project = DEMO"_s);
        auto dropped = fake::Route::json(QString::fromLatin1(c.method), QString::fromLatin1(c.write), 204, "");
        dropped.drop = true;
        routes.push_back(dropped);
        routes.push_back(fake::Route::json(u"GET"_s, QString::fromLatin1(c.read), c.readStatus, c.readBack));
        serve(routes);
        makeBloc();
        load(u"project = DEMO"_s);
        ASSERT_TRUE(settled());
        jira.clearRequests();
        QSignalSpy announced(IssueChangeHub::instance(), &IssueChangeHub::issueChanged);
        const QString path = QString::fromLatin1(c.write);
        if (path.endsWith(u"/watchers"_s)) {
            bloc->watchIssue(0);
        } else if (path.endsWith(u"/votes"_s)) {
            bloc->voteForAnIssue(1);
        } else {
            JiraUser mia;
            mia.name = u"mia"_s;
            bloc->add(UpdateAssignee{bloc->issueList()[2], mia});
        }
        ASSERT_TRUE(waitUntil([&] { return settled() && loaded().message == c.words; }))
            << loaded().message.value_or(QString()).toStdString();
        int writes = 0;
        for (const auto &r : jira.requests())
            writes += r.method == QString::fromLatin1(c.method) && r.path == path;
        EXPECT_EQ(writes, 1);
        QTest::qWait(50); // the hub tells on a later turn
        EXPECT_EQ(!announced.isEmpty(), c.held);
    }
}

// A card's watch, vote or assignee that waits: the list says it waits; Cancel
// stops the wait, not the write (sent once), and what is told is what the
// site, read back, holds; the late answer has the issue's views read it again.
TEST_F(IssuesBlocTest, aQuickActionThatWaitsIsStoppedAndToldByWhatTheSiteHolds)
{
    const QString notYet =
        u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s;
    struct Case {
        const char *name;
        const char *method;
        const char *write; // its path, answered late
        const char *read;  // the read-back's path
        QByteArray readBack;
        QString words;
    };
    const Case cases[] = {
        {"watch held", "POST", "/rest/api/2/issue/DEMO-1/watchers", "/rest/api/2/issue/DEMO-1/watchers",
         R"({"isWatching":true})", u"The site did not answer, but it holds the change to the watchers."_s},
        {"vote not yet held", "DELETE", "/rest/api/2/issue/DEMO-2/votes", "/rest/api/2/issue/DEMO-2/votes",
         R"({"hasVoted":true})", notYet},
        {"assignee held", "PUT", "/rest/api/2/issue/DEMO-3/assignee", "/rest/api/2/issue/DEMO-3",
         R"({"fields":{"assignee":{"name":"mia"}}})", u"The site did not answer, but the issue has the new assignee."_s},
        {"assignee not yet held", "PUT", "/rest/api/2/issue/DEMO-3/assignee", "/rest/api/2/issue/DEMO-3",
         R"({"fields":{"assignee":null}})", notYet},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto routes = dcSearch(3, u"project = DEMO"_s);
        auto slow = fake::Route::json(QString::fromLatin1(c.method), QString::fromLatin1(c.write), 204, "");
        slow.delayMs = 1200;
        routes.push_back(slow);
        routes.push_back(fake::Route::json(u"GET"_s, QString::fromLatin1(c.read), 200, c.readBack));
        serve(routes);
        makeBloc();
        load(u"project = DEMO"_s);
        ASSERT_TRUE(settled());
        jira.clearRequests();
        const QString path = QString::fromLatin1(c.write);
        const auto writes = [&] {
            int n = 0;
            for (const auto &r : jira.requests())
                n += r.method == QString::fromLatin1(c.method) && r.path == path;
            return n;
        };
        if (path.endsWith(u"/watchers"_s)) {
            bloc->watchIssue(0);
        } else if (path.endsWith(u"/votes"_s)) {
            bloc->voteForAnIssue(1);
        } else {
            JiraUser mia;
            mia.name = u"mia"_s;
            bloc->add(UpdateAssignee{bloc->issueList()[2], mia});
        }
        ASSERT_TRUE(waitUntil([&] { return writes() == 1; }));
        EXPECT_TRUE(bloc->stateMap().value(u"writeWaits"_s).toBool()) << "the list offers to stop the wait";
        bloc->stopWaitingForWrite();
        ASSERT_TRUE(waitUntil([&] { return settled() && loaded().message == c.words; }))
            << loaded().message.value_or(QString()).toStdString();
        EXPECT_FALSE(bloc->stateMap().value(u"writeWaits"_s).toBool());
        // The late answer reaches the issue's views; the write stays one.
        QSignalSpy announced(IssueChangeHub::instance(), &IssueChangeHub::issueChanged);
        ASSERT_TRUE(waitUntil([&] {
            for (const auto &args : announced)
                if (args.first().value<IssueChange>().key == path.section(u'/', 5, 5))
                    return true;
            return false;
        }));
        EXPECT_EQ(writes(), 1) << "one press, one write";
    }
}

TEST_F(IssuesBlocTest, aListIsStoredAsTheHomePageUnlessItSkipsTheSave)
{
    serve(dcSearch(3, u"project = DEMO"_s) + dcSearch(3, u"project = SKIP"_s));
    makeBloc();
    load(u"project = DEMO"_s, false);
    ASSERT_TRUE(settled());
    auto stored = local_data::SharedPreferenceWrapper::getHomePageSelection();
    EXPECT_EQ(stored.homePageSelection, u"SingleProject"_s);
    EXPECT_EQ(stored.title, u"Demo"_s);
    EXPECT_EQ(stored.jql, u"project = DEMO"_s);

    load(u"project = SKIP"_s, true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(local_data::SharedPreferenceWrapper::getHomePageSelection().jql, u"project = DEMO"_s);
}

// A reload that answers the same keys, one of them with a new summary and
// status: the model keeps its rows and announces exactly that row, with the
// roles whose values changed; the others are left alone.
TEST_F(IssuesBlocTest, aReloadWithTheSameKeysAnnouncesTheRowWhoseContentChanged)
{
    auto searchAnswering = [](const QByteArray &body) {
        auto r = fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 200, body);
        r.bodyMatch = QJsonObject{{"jql", "project = DEMO"}, {"startAt", 0}};
        return r;
    };
    serve({searchAnswering(issuePage(1, 3, 3))});
    makeBloc();
    load(u"project = DEMO"_s);
    ASSERT_TRUE(settled());
    ASSERT_EQ(bloc->issues()->rowCount(), 3);

    QJsonObject page = QJsonDocument::fromJson(issuePage(1, 3, 3)).object();
    QJsonArray issues = page["issues"].toArray();
    QJsonObject second = issues[1].toObject();
    QJsonObject fields = second["fields"].toObject();
    fields["summary"] = "Demo issue number 2, renamed";
    fields["status"] = QJsonObject{{"name", "Done"}, {"id", "3"},
                                   {"statusCategory", QJsonObject{{"id", 3}, {"key", "done"}}}};
    second["fields"] = fields;
    issues[1] = second;
    page["issues"] = issues;
    serve({searchAnswering(QJsonDocument(page).toJson(QJsonDocument::Compact))});

    QSignalSpy changed(bloc->issues(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(bloc->issues(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(bloc->issues(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(bloc->issues(), &QAbstractItemModel::modelReset);
    load(u"project = DEMO"_s);
    ASSERT_TRUE(waitUntil([&] { return !changed.isEmpty(); })) << "the changed row was not announced";
    spin(100);

    ASSERT_EQ(changed.size(), 1);
    const auto from = changed.first().at(0).value<QModelIndex>();
    const auto to = changed.first().at(1).value<QModelIndex>();
    EXPECT_EQ(from.row(), 1);
    EXPECT_EQ(to.row(), 1);
    EXPECT_EQ(changed.first().at(2).value<QList<int>>(),
              (QList<int>{IssueListModel::SummaryRole, IssueListModel::StatusNameRole,
                          IssueListModel::StatusCategoryIdRole, IssueListModel::StatusBackgroundRole,
                          IssueListModel::StatusForegroundRole, IssueListModel::IssueRole}));
    EXPECT_EQ(inserted.size() + removed.size() + reset.size(), 0);
    EXPECT_EQ(bloc->issues()->index(1).data(IssueListModel::SummaryRole).toString(), u"Demo issue number 2, renamed"_s);
    EXPECT_EQ(bloc->issues()->index(1).data(IssueListModel::StatusNameRole).toString(), u"Done"_s);
}

// A card's counts: a number whenever the reply said one (0 included), and no
// value when it did not, so no "0" is drawn for issues that may have some.
TEST(IssueListModelCounts, aCountIsKnownOnlyWhenTheReplySaidIt)
{
    struct Case {
        const char *fields;
        QVariant attachments;
        QVariant comments;
    };
    const Case cases[] = {
        {R"({"summary": "s"})", QVariant(), QVariant()},
        {R"({"attachment": null, "comment": null})", QVariant(), QVariant()},
        {R"({"comment": {"total": 2}})", QVariant(), QVariant()},
        {R"({"attachment": [], "comment": {"comments": []}})", QVariant(0), QVariant(0)},
        {R"({"attachment": [{"id": "1", "filename": "a.png", "author": {}, "size": 3},
                            {"id": "2", "filename": "b.png", "author": {}, "size": 3}],
             "comment": {"comments": [{"id": "1"}, {"id": "2"}, {"id": "3"}], "total": 3}})",
         QVariant(2), QVariant(3)},
    };
    for (const Case &c : cases) {
        const QByteArray body = QByteArray(R"({"id": "1", "key": "DEMO-1", "fields": )") + c.fields + "}";
        IssueListModel model;
        model.setIssues({orvane::test::responses::readAs(body, orvane::responses::issue::Issue::fromJson)}, std::nullopt,
                        std::nullopt);
        const QModelIndex row = model.index(0);
        EXPECT_EQ(row.data(IssueListModel::AttachmentCountRole), c.attachments) << c.fields;
        EXPECT_EQ(row.data(IssueListModel::CommentCountRole), c.comments) << c.fields;
    }
}

// A filter saved from the list that the site refuses says so with the site's
// reason; one the site takes says it was created.
TEST_F(IssuesBlocTest, aSavedFilterTheSiteRefusesSaysWhy)
{
    const struct {
        int status;
        QByteArray body;
        QString message;
    } cases[] = {
        {400, R"({"errorMessages":[],"errors":{"filterName":"A filter with this name already exists."}})",
         u"The filter could not be created: filterName: A filter with this name already exists."_s},
        {200, R"({"id":"10100","name":"Mine"})", u"filterCreatedSuccessfully"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        auto routes = dcSearch(3, u"project = DEMO"_s);
        routes.push_back(fake::Route::json(u"POST"_s, u"/rest/api/2/filter"_s, c.status, c.body));
        serve(routes);
        makeBloc();
        load(u"project = DEMO"_s);
        ASSERT_TRUE(settled());
        bloc->createFilter(u"Mine"_s);
        ASSERT_TRUE(waitUntil([&] { return settled() && loaded().message.has_value(); }));
        EXPECT_EQ(loaded().message, c.message);
        EXPECT_EQ(bloc->issues()->rowCount(), 3) << "the list stays";
    }
}

} // namespace issues_bloc_test
