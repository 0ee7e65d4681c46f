// The issue view's bloc against the local fake Jira, with recorded Data Center
// (v2, wiki markup and rendered HTML) and Cloud (ADF, account ids) bodies:
// field order, sections, recent entries, superseded and failed loads, and the
// changes that keep the sections in step.

#include "tests/app/network/app_service/rest_test_support.h"

#include "app/bloc/app_bloc_values.h"
#include "app/config_manager/types/desktop_config_type.h"
#include "app/local_data/local_database/tables/recently_viewed_table.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/network/app_service/api_service.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_details;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

// The account id that useSite(true) gives the signed-in user. The unwatch case finds it again in
// the accountId query of the DELETE, where the user is matched with the recorded Cloud watcher, so
// the id and that recorded body have to change together.
constexpr auto kAccountId = "5b10a2844c20165700ede21g";

// GoogleTest builds a new object of this class for each test, so the fake server and the recents
// list start fresh. The active config, the current user and the recents sink are static and would
// outlive a test, which is why SetUp and TearDown handle them.
class IssueDetailsBlocTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        AppBlocValues::setActiveConfig(DesktopConfigType::instance().getConfiguration());
        // The sink keeps a pointer to this fixture. TearDown has to take it out again, or an entry
        // written after the test would go into a list that no longer exists.
        IssueDetailsScreenBloc::setRecentSinkForTests([this](local_data::RecentlyViewed r) { recents << r; });
    }
    void TearDown() override
    {
        // The reverse of SetUp: what this class set goes first and the base class is torn down
        // last.
        IssueDetailsScreenBloc::setRecentSinkForTests({});
        AppBlocValues::setActiveConfig(std::nullopt);
        AppBlocValues::setCurrentUser(nullptr);
        RestTest::TearDown();
    }

    // Signs a user in on one of the two kinds of site. On Data Center the user has a user name and
    // a key and an empty account id; on Cloud the account id is filled and the key is empty. The
    // tests call it before they load, and it may be called again within a test to change the site,
    // as the watch test does.
    void useSite(bool cloud)
    {
        network::ActiveAccount a = basicAccount(jira.httpUrl());
        a.isCloud = cloud;
        a.username = u"user"_s;
        a.accountId = cloud ? QString::fromLatin1(kAccountId) : QString();
        activate(a);
        local_data::User row;
        // Must equal the id passed to setCurrentUserId below: the recent entries are checked for
        // userID 1.
        row.userId = 1;
        row.username = a.username;
        row.accountId = a.accountId;
        row.key = cloud ? QString() : u"JIRAUSER4"_s;
        row.displayName = u"Una Reporter"_s;
        row.avatarURL = u"https://a.test/u.png"_s;
        row.isCloud = cloud;
        AppBlocValues::setCurrentUser(std::make_shared<const local_data::User>(row));
        AppBlocValues::setCurrentUserId(1);
    }

    // The recorded bodies hold a {{baseUrl}} mark where the site's address belongs. Filling in the
    // running server's address makes the links in a body agree with the active account, which
    // tests that compare whole URLs depend on.
    QByteArray fixture(const QString &name) const
    {
        QByteArray body = readFixture(u"issue_details/"_s + name);
        body.replace("{{baseUrl}}", jira.httpUrl().toUtf8());
        return body;
    }

    // Status and body are parameters so that the field-order call can fail or come back empty
    // while the rest of the load still succeeds.
    Route sortingRoute(int status, QByteArray body) const
    {
        return Route::json("POST", "/plugins/servlet/orn/viewissuefields", status, std::move(body));
    }

    // The four routes of a Data Center load of SHOP-7.
    QList<Route> dcRoutes(QByteArray order = R"({"data":["customfield_10100","summary","labels"]})",
                          int orderStatus = 200) const
    {
        // The positions count: tests swap a route by index, [1] for the issue and [2] for the
        // watchers. A route inserted here would make them replace the wrong one. Tests that
        // prepend a route rely on the first match answering, so theirs wins over the one listed
        // here.
        return {sortingRoute(orderStatus, std::move(order)),
                Route::json("GET", "/rest/api/2/issue/SHOP-7", 200, fixture(u"dc_issue.json"_s)),
                Route::json("GET", "/rest/api/2/issue/SHOP-7/watchers", 200, fixture(u"dc_watchers.json"_s)),
                Route::json("GET", "/rest/api/2/issue/SHOP-7/votes", 200, fixture(u"dc_voters.json"_s))};
    }
    QList<Route> cloudRoutes() const
    {
        // The issue is read through API version 2, watchers and votes through version 3, and no
        // field-order route is listed. Index 0 is the issue here, not 1 as in dcRoutes().
        return {Route::json("GET", "/rest/api/2/issue/WEB-12", 200, fixture(u"cloud_issue.json"_s)),
                Route::json("GET", "/rest/api/3/issue/WEB-12/watchers", 200, fixture(u"cloud_watchers.json"_s)),
                Route::json("GET", "/rest/api/3/issue/WEB-12/votes", 200, fixture(u"cloud_voters.json"_s))};
    }

    // Reads the kind from the state map, so it can be asked in any state, whereas loaded() needs
    // the loaded one.
    static QString kind(const IssueDetailsScreenBloc &bloc) { return bloc.stateMap().value(u"kind"_s).toString(); }
    // The section ids in display order. A field without an id gives an empty string, so the list
    // keeps one entry per section and positions stay comparable.
    static QStringList sectionIds(const IssueDetailsScreenBloc &bloc)
    {
        QStringList ids;
        for (const auto &s : bloc.stateSections())
            ids << s.field.id.value_or(QString());
        return ids;
    }

    // Loads and waits for the loaded state.
    bool load(IssueDetailsScreenBloc &bloc, const QString &key, bool refresh = false)
    {
        // The wait ends on any kind but loading, so a failed load returns false at once instead of
        // using up the 20 seconds. A second load on the same bloc counts on the old state being
        // left before the wait first looks; otherwise the old result would pass for the new one.
        bloc.loadDetails({{u"key"_s, key}}, refresh);
        return waitUntil([&] { return kind(bloc) != u"loading"_s; }, std::chrono::seconds(20)) && kind(bloc) == u"loaded"_s;
    }
    // Call it once a load has succeeded: std::get throws std::bad_variant_access in any other
    // state. The reference points into the bloc's state, so fetch it again after a change instead
    // of keeping it.
    const IssueDetailsLoaded &loaded(const IssueDetailsScreenBloc &bloc) const
    {
        return std::get<IssueDetailsLoaded>(bloc.state());
    }
    // Returns a copy of the first field with this id, so it stays as it was when the sections
    // change later. A field that is found may still have no value, as with slas, so tests check
    // the field and its value separately.
    std::optional<InstanceField> sectionField(const IssueDetailsScreenBloc &bloc, const QString &id) const
    {
        for (const auto &s : bloc.stateSections())
            if (s.field.id == id)
                return s.field;
        return std::nullopt;
    }

    fake::FakeJira jira;
    // Filled by the sink from SetUp, in the order the bloc writes the entries.
    QList<local_data::RecentlyViewed> recents;
};

} // namespace

// On Data Center the 13 default fields come first, then the fields named by the server's order
// that are not among them. From customfield_10100, summary, labels, summary is already there, so
// two are added and 15 sections are shown. With an empty order, or a 404 for that call, the same
// issue shows just the 13 and the load still succeeds.
TEST_F(IssueDetailsBlocTest, dataCenterOrderMergesServerOrderAfterTheDefaults)
{
    useSite(false);
    struct Case {
        const char *name;
        QByteArray order;
        int status;
        QStringList expected;
    };
    const QStringList defaults{u"summary"_s,  u"status"_s,   u"description"_s, u"project"_s, u"issuetype"_s,
                               u"priority"_s, u"assignee"_s, u"reporter"_s,    u"attachment"_s, u"watches"_s,
                               u"votes"_s,    u"created"_s,  u"updated"_s};
    const QList<Case> cases{
        {"custom, summary, labels", R"({"data":["customfield_10100","summary","labels"]})", 200,
         defaults + QStringList{u"customfield_10100"_s, u"labels"_s}},
        {"empty order", R"({"data":[]})", 200, defaults},
        {"order call fails", R"({"errorMessages":["no add-on"]})", 404, defaults},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira.setRoutes(dcRoutes(c.order, c.status));
        IssueDetailsScreenBloc bloc;
        // Checks that the model's signals and its rows agree while the load fills it, which
        // comparing ids afterwards would not show. It is declared after the bloc, so it is
        // destroyed before the model it watches.
        QAbstractItemModelTester tester(bloc.sections());
        ASSERT_TRUE(load(bloc, u"SHOP-7"_s));
        EXPECT_EQ(sectionIds(bloc), c.expected);
        EXPECT_EQ(bloc.sections()->rowCount(), c.expected.size());
    }
}

// Three loads on one bloc: the first writes a recent entry, a refresh with the same summary writes
// none, and a refresh with another summary writes a second one for the same URL.
TEST_F(IssueDetailsBlocTest, dataCenterLoadFillsTheIssueAndWritesOneRecentEntry)
{
    useSite(false);
    jira.setRoutes(dcRoutes());
    IssueDetailsScreenBloc bloc;
    ASSERT_TRUE(load(bloc, u"SHOP-7"_s));
    // Refers into the bloc's state, which a refresh replaces. The list number needed for the
    // comparison after the refresh is therefore copied out first.
    const auto &s = loaded(bloc);
    EXPECT_EQ(s.commentsCount, 2);
    EXPECT_FALSE(s.isServiceDesk);
    EXPECT_FALSE(s.isIssueUpdated);
    // The opener's issue gets the loaded values.
    const auto &fields = *bloc.issue().fields;
    EXPECT_EQ(fields.summary, u"Checkout fails at the payment step"_s);
    EXPECT_EQ(fields.issuetype->name, u"Bug"_s);
    EXPECT_EQ(fields.assignee->displayName, u"Mia Krystof"_s);
    EXPECT_EQ(fields.votes->voters.size(), 3); // from the voters call, not the issue's own count
    EXPECT_EQ(bloc.stateMap().value(u"issue"_s).toMap().value(u"fields"_s).toMap().value(u"summary"_s),
              u"Checkout fails at the payment step"_s);

    // The sections carry the voters and watchers answers and the load's details.
    const auto votes = sectionField(bloc, u"votes"_s);
    ASSERT_TRUE(votes);
    // Just the number of entries matters here, so the reader returns 0 for each voter and the
    // result is used for its size.
    EXPECT_EQ(votes->value->node().optList("voters", [](const json::Node &) { return 0; })->size(), 3);
    EXPECT_EQ(bloc.stateSections().first().details, s.issueDetailsResponse);
    EXPECT_EQ(bloc.stateSections().first().field.order, 0);

    // The entry's URL is put together from the site's address and the issue key, and its name is
    // the summary.
    ASSERT_EQ(recents.size(), 1);
    const auto &r = recents.first();
    EXPECT_EQ(r.itemURL, jira.httpUrl() + u"/browse/SHOP-7"_s);
    EXPECT_EQ(r.itemKeys, u"SHOP-7"_s);
    EXPECT_EQ(r.itemType, u"issue"_s);
    EXPECT_EQ(r.itemName, u"Checkout fails at the payment step"_s);
    EXPECT_EQ(r.projectType, u"software"_s);
    EXPECT_EQ(r.userID, 1);
    EXPECT_TRUE(r.itemIconURL->contains(u"avatarType=issuetype"_s));

    // A refresh writes none; a refresh with the same sections still delivers a new list.
    const quint64 list = s.sectionsList;
    ASSERT_TRUE(load(bloc, u"SHOP-7"_s, true));
    // The sections are the same as before, so it takes a new list number for the two loaded states
    // to differ.
    EXPECT_NE(loaded(bloc).sectionsList, list);
    EXPECT_EQ(recents.size(), 1);

    // A refresh that reads a new summary (an edit saved elsewhere) renames the row.
    auto routes = dcRoutes();
    // QByteArray::replace changes nothing when it does not find the text, so the phrase has to
    // match the recorded summary exactly. If the recording changes, this refresh brings no new
    // name and the count below stays at 1.
    routes[1] = Route::json("GET", "/rest/api/2/issue/SHOP-7", 200,
                            fixture(u"dc_issue.json"_s).replace("Checkout fails at the payment step", "Checkout works"));
    jira.setRoutes(routes);
    ASSERT_TRUE(load(bloc, u"SHOP-7"_s, true));
    // One entry from the first load and one from this refresh; the refresh in between added
    // nothing.
    ASSERT_EQ(recents.size(), 2);
    EXPECT_EQ(recents.last().itemURL, jira.httpUrl() + u"/browse/SHOP-7"_s);
    EXPECT_EQ(recents.last().itemName, u"Checkout works"_s);
    EXPECT_EQ(recents.last().userID, 1) << "the account's row is the one renamed";
}

// The limit and the cut length differ: 100 characters are kept whole, while 101 are cut to 90, not
// to 100.
TEST_F(IssueDetailsBlocTest, recentNameKeepsOneHundredCharactersAndCutsLongerToNinety)
{
    for (const int length : {100, 101}) {
        Issue issue;
        issue.key = u"A-1"_s;
        issue.fields = orvane::responses::issue::Fields();
        issue.fields->summary = QString(length, u'x');
        // recentEntry() is static and works from its arguments alone, so this test needs neither a
        // load nor routes. The last argument comes back as the entry's time stamp.
        const auto r = IssueDetailsScreenBloc::recentEntry(issue, u"https://j.test"_s, 3, 42);
        EXPECT_EQ(r.itemName->size(), length == 100 ? 100 : 90) << length;
        EXPECT_EQ(r.currentClickTimesStamp, 42);
    }
}

// Cloud is sent no order request, so the fields come from the body itself: the defaults first,
// then the rest. The checks fix the first four and the last three ids and leave the middle open.
TEST_F(IssueDetailsBlocTest, cloudShowsEveryFieldUnlistedLastAndAnAbsentAssigneeAsUnassigned)
{
    useSite(true);
    jira.setRoutes(cloudRoutes());
    IssueDetailsScreenBloc bloc;
    ASSERT_TRUE(load(bloc, u"WEB-12"_s));
    const QStringList ids = sectionIds(bloc);
    EXPECT_EQ(ids.mid(0, 4), (QStringList{u"summary"_s, u"status"_s, u"description"_s, u"project"_s}));
    // Fields outside the default order follow in the body's order.
    EXPECT_EQ(ids.mid(ids.size() - 3), (QStringList{u"environment"_s, u"customfield_10050"_s, u"comment"_s}));
    // No field-order request on Cloud.
    for (const auto &r : jira.requests())
        EXPECT_FALSE(r.path.contains(u"viewissuefields"_s));
    // An absent assignee is filled in by the load with a placeholder user whose account id is -1,
    // so code that reads the assignee finds a user there. Any comparison by account id has to
    // allow for that value.
    const auto &assignee = *bloc.issue().fields->assignee;
    EXPECT_EQ(assignee.accountId, u"-1"_s);
    EXPECT_EQ(assignee.displayName, u"Unassigned"_s);
    EXPECT_EQ(loaded(bloc).commentsCount, 1);
}

// Turns the recorded Cloud issue into one that is both a service desk issue and an epic, so that a
// single load shows the three sections that have no field of their own in the body.
TEST_F(IssueDetailsBlocTest, syntheticSectionsForServiceDeskAndEpicIssues)
{
    useSite(true);
    QJsonDocument doc = QJsonDocument::fromJson(fixture(u"cloud_issue.json"_s));
    QJsonObject body = doc.object();
    QJsonObject fields = body.value(u"fields"_s).toObject();
    // QJsonValue::toObject() returns a copy. Each edited object therefore has to be inserted into
    // its parent again, from the inside out, or the change would not reach the body that is sent.
    QJsonObject project = fields.value(u"project"_s).toObject();
    project.insert(u"projectTypeKey"_s, u"service_desk"_s);
    fields.insert(u"project"_s, project);
    QJsonObject type = fields.value(u"issuetype"_s).toObject();
    // Written in capitals and still expected to count as an epic: issues_in_epic must appear for
    // it.
    type.insert(u"name"_s, u"EPIC"_s);
    fields.insert(u"issuetype"_s, type);
    body.insert(u"fields"_s, fields);
    auto routes = cloudRoutes();
    routes[0].body = QJsonDocument(body).toJson();
    jira.setRoutes(routes);
    IssueDetailsScreenBloc bloc;
    ASSERT_TRUE(load(bloc, u"WEB-12"_s));
    const QStringList ids = sectionIds(bloc);
    // indexOf() gives -1 for a missing id, so this check alone would pass without an slas section.
    // The next one catches that, as -1 is not greater than the position of description.
    EXPECT_LT(ids.indexOf(u"slas"_s), ids.indexOf(u"project"_s));
    EXPECT_GT(ids.indexOf(u"slas"_s), ids.indexOf(u"description"_s));
    EXPECT_GT(ids.indexOf(u"related_articles"_s), ids.indexOf(u"votes"_s));
    EXPECT_GT(ids.indexOf(u"issues_in_epic"_s), ids.indexOf(u"updated"_s));
    EXPECT_TRUE(loaded(bloc).isServiceDesk);
    const auto slas = sectionField(bloc, u"slas"_s);
    ASSERT_TRUE(slas);
    // The section is there without a value; the field's schema alone has to lead to the right
    // view, as the kind below shows.
    EXPECT_FALSE(slas->value);
    EXPECT_EQ(IssueFieldsWidget::forField(*slas).kind, IssueFieldType::slas);
}

// The issue call decides the load: the order, watchers and votes calls still answer with 200 here,
// and the result is an error state without sections.
TEST_F(IssueDetailsBlocTest, failedIssueCallShowsJirasErrorAndWritesNoRecentEntry)
{
    useSite(false);
    struct Case {
        int status;
        QByteArray body;
        QString message;
    };
    // An empty message means that the text is not compared for that case, so the 401 checks the
    // status code and leaves the wording open.
    const QList<Case> cases{
        {404, R"({"errorMessages":["Issue does not exist or you do not have permission to see it."],"errors":{}})",
         u"Issue does not exist or you do not have permission to see it."_s},
        {401, R"({"errorMessages":["You are not authenticated."]})", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        auto routes = dcRoutes();
        routes[1] = Route::json("GET", "/rest/api/2/issue/SHOP-7", c.status, c.body);
        jira.setRoutes(routes);
        IssueDetailsScreenBloc bloc;
        bloc.loadDetails({{u"key"_s, u"SHOP-7"_s}}, false);
        ASSERT_TRUE(waitUntil([&] { return kind(bloc) == u"error"_s; }, std::chrono::seconds(20))) << kind(bloc).toStdString();
        const auto &error = std::get<IssueDetailsError>(bloc.state());
        EXPECT_EQ(error.statusCode, c.status);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(error.message, c.message);
        }
        EXPECT_EQ(bloc.sections()->rowCount(), 0);
    }
    // Checked after the loop, because both cases share the fixture's list: neither may have added
    // to it.
    EXPECT_TRUE(recents.isEmpty());
}

// SHOP-8 is asked for first and held back 600 ms, while SHOP-7 is asked for second and answers
// without delay. The order of the answers is thus the reverse of the order of the requests, and
// the later request has to win.
TEST_F(IssueDetailsBlocTest, aLaterLoadSupersedesTheRunningOne)
{
    useSite(false);
    auto routes = dcRoutes();
    Route slow = Route::json("GET", "/rest/api/2/issue/SHOP-8", 200, fixture(u"dc_issue.json"_s));
    slow.delayMs = 600;
    routes << slow;
    jira.setRoutes(routes);
    IssueDetailsScreenBloc bloc;
    QStringList kinds;
    // Connected before the first load, so the list holds every state delivered in this test. A
    // dropped answer that still changed the state would show up as a second entry.
    QObject::connect(&bloc, &orvane::bloc::BlocBase::stateChanged, &bloc, [&] { kinds << kind(bloc); });
    // The slow answer's arrival (or its cancelling), as the client sees it.
    bool slowEnded = false;
    // The flag is combined with its old value because the signal also comes for the other
    // requests, which would otherwise reset it. The bloc is the context object, so the connection
    // to the shared manager ends with it and the lambda cannot run in a later test.
    QObject::connect(network::ApiService::networkManager(), &QNetworkAccessManager::finished, &bloc,
                     [&](QNetworkReply *reply) { slowEnded = slowEnded || reply->url().path() == u"/rest/api/2/issue/SHOP-8"_s; });
    bloc.loadDetails({{u"key"_s, u"SHOP-8"_s}}, false);
    // Called before the event loop has run, so the first load is still under way.
    bloc.loadDetails({{u"key"_s, u"SHOP-7"_s}}, false);
    ASSERT_TRUE(waitUntil([&] { return kind(bloc) == u"loaded"_s; }, std::chrono::seconds(20)));
    // The slow answer arrives and is dropped: once it is in and the loop has
    // run what it wakes, the view still shows the later load.
    ASSERT_TRUE(waitUntil([&] { return slowEnded; }, std::chrono::seconds(20))) << "the slow answer never came";
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(bloc.issue().key, u"SHOP-7"_s);
    EXPECT_EQ(kinds, QStringList{u"loaded"_s}); // the first load's loading state is the initial one
    ASSERT_EQ(recents.size(), 1);
    EXPECT_EQ(recents.first().itemKeys, u"SHOP-7"_s);
}

// A changed issue goes into the rows that are already there. The issue passed in names just
// summary, assignee and status; fields it leaves out keep what the load read.
TEST_F(IssueDetailsBlocTest, updateIssueReplacesSectionsInPlaceAndKeepsTheDetails)
{
    useSite(false);
    jira.setRoutes(dcRoutes());
    IssueDetailsScreenBloc bloc;
    QAbstractItemModelTester tester(bloc.sections());
    ASSERT_TRUE(load(bloc, u"SHOP-7"_s));
    // Both spies start after the load, so they count just what the update causes.
    QSignalSpy rows(bloc.sections(), &QAbstractItemModel::dataChanged);
    QSignalSpy states(&bloc, &bloc::BlocBase::stateChanged);

    QVariantMap issue = IssueDetailsScreenBloc::issueMap(bloc.issue());
    const auto doc = json::JsonValue::parse(R"({"key":"SHOP-7","id":"10007","fields":{
        "summary":"Renamed","assignee":{"self":"https://j.test/u/zoe","name":"zoe","displayName":"Zoe"},
        "status":{"name":"Done","id":"5"}}})");
    ASSERT_TRUE(doc.isRight());
    // Handed over as a plain map, the form in which a view gives an issue back.
    bloc.updateIssue(doc.rightValue().toVariant().toMap());
    // Waits for at least two row changes, not for an exact number. The short spin afterwards gives
    // a state change time to arrive, so that the zero below means something.
    ASSERT_TRUE(waitUntil([&] { return rows.size() >= 2; }));
    spin(20);

    // The state compares equal, so none is delivered; the rows say what changed.
    EXPECT_EQ(states.size(), 0);
    const auto assignee = sectionField(bloc, u"assignee"_s);
    ASSERT_TRUE(assignee && assignee->value);
    EXPECT_EQ(assignee->value->node().text("displayName"), u"Zoe"_s);
    EXPECT_EQ(sectionField(bloc, u"status"_s)->value->node().text("name"), u"Done"_s);
    // Unchanged parts keep their values; the details keep what the load read.
    EXPECT_EQ(sectionField(bloc, u"reporter"_s)->value->node().text("displayName"), u"Una Reporter"_s);
    const auto &details = *bloc.issueDetailsResponse();
    // The sections and the details are separate copies: the assignee is now Zoe in the section and
    // still Mia Krystof in the details. Code that needs the current value has to read the section
    // or the issue.
    for (const auto &f : details.instanceFields)
        if (f.id == u"assignee"_s) {
            EXPECT_EQ(f.value->node().text("displayName"), u"Mia Krystof"_s);
        }
    EXPECT_EQ(bloc.issue().fields->summary, u"Renamed"_s);
    EXPECT_EQ(loaded(bloc).commentsCount, 2); // the issue has no comment page: the count stays

    // Unlike updateIssue(), this changes the loaded state itself, as the count goes from 2 to 7,
    // so a state is delivered and marks the issue as updated.
    bloc.updateComments(7);
    ASSERT_TRUE(waitUntil([&] { return loaded(bloc).commentsCount == 7; }));
    EXPECT_TRUE(loaded(bloc).isIssueUpdated);
}

// The same call votes and takes the vote back; which one is sent depends on whether the user has
// voted. The first press sends a POST, and the second a DELETE because the first succeeded.
TEST_F(IssueDetailsBlocTest, voteAddsTheCurrentUserAndAFailedVoteToastsJirasError)
{
    useSite(false);
    auto routes = dcRoutes();
    routes.prepend(Route::json("POST", "/rest/api/2/issue/SHOP-7/votes", 204, ""));
    jira.setRoutes(routes);
    IssueDetailsScreenBloc bloc;
    ASSERT_TRUE(load(bloc, u"SHOP-7"_s));
    QSignalSpy states(&bloc, &bloc::BlocBase::stateChanged);
    bloc.voteFieldRequest();
    // Two states are waited for, because after the first one the site's answer may not have been
    // applied yet.
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 2; }));
    EXPECT_TRUE(loaded(bloc).isIssueUpdated);
    // The recorded issue has 3 votes. The successful call has an empty answer, so the new count of
    // 4 and the user at the end of the voters are worked out by the bloc and must agree in the
    // issue, the voters and the section.
    EXPECT_EQ(bloc.issue().fields->votes->votes, 4);
    EXPECT_TRUE(bloc.issue().fields->votes->hasVoted);
    ASSERT_EQ(bloc.votersResponse()->voters.size(), 4);
    EXPECT_EQ(bloc.votersResponse()->voters.last().name, u"user"_s);
    EXPECT_EQ(sectionField(bloc, u"votes"_s)->value->node().integer("votes"), 4);

    // Removing the vote fails: the message is shown and nothing changes.
    routes.prepend(Route::json("DELETE", "/rest/api/2/issue/SHOP-7/votes", 403,
                               R"({"errorMessages":["You cannot vote on your own issue."]})"));
    jira.setRoutes(routes);
    // Drops the two states of the first press, or the next wait would end at once.
    states.clear();
    bloc.voteFieldRequest();
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 2; }));
    EXPECT_EQ(loaded(bloc).errorMessage, u"The vote was not changed: You cannot vote on your own issue."_s);
    // The flag was true after the first vote and is false again here: it describes the latest
    // change and is not kept from one to the next.
    EXPECT_FALSE(loaded(bloc).isIssueUpdated);
    EXPECT_EQ(bloc.issue().fields->votes->votes, 4);
}

// Three runs, each with its own bloc: adding a watcher on Data Center, removing one on Cloud, and
// pressing when the load could not read the watchers.
TEST_F(IssueDetailsBlocTest, watchAndUnwatchMatchTheCurrentUserOnEachKindOfSite)
{
    // Data Center: add by user name.
    useSite(false);
    auto routes = dcRoutes();
    Route add = Route::json("POST", "/rest/api/2/issue/SHOP-7/watchers", 204, "");
    routes.prepend(add);
    jira.setRoutes(routes);
    {
        IssueDetailsScreenBloc bloc;
        ASSERT_TRUE(load(bloc, u"SHOP-7"_s));
        // Clears the load's own requests, so that onlyRequest() below returns the write.
        jira.clearRequests();
        bloc.updateWatch();
        // Both conditions are needed. fieldLoading is also false before the write has begun, and
        // isIssueUpdated turns true only through the change.
        ASSERT_TRUE(waitUntil([&] { return !loaded(bloc).fieldLoading && loaded(bloc).isIssueUpdated; }));
        const auto sent = jira.onlyRequest();
        EXPECT_EQ(sent.method, u"POST"_s);
        // The body is a bare JSON string, so the quotation marks are part of what is sent.
        EXPECT_EQ(sent.body, QByteArray("\"user\""));
        EXPECT_TRUE(bloc.watchersResponse()->isWatching.value_or(false));
        EXPECT_EQ(bloc.watchersResponse()->watchers.size(), 2);
        // The 204 answer describes no user, so the bloc builds the new watcher itself, with the
        // self address made from the site's URL and the user name.
        EXPECT_EQ(bloc.watchersResponse()->watchers.last().self,
                  jira.httpUrl() + u"/rest/api/2/user?username=user"_s);
        EXPECT_EQ(bloc.issue().fields->watches->watchCount, 2);
    }

    // Cloud: the recorded watcher has no key or name; it is removed by account id.
    useSite(true);
    auto cloud = cloudRoutes();
    // Prepending moves the other routes back by one, so the watchers route is at index 2 further
    // down, not at 1.
    cloud.prepend(Route::json("DELETE", "/rest/api/3/issue/WEB-12/watchers", 204, ""));
    jira.setRoutes(cloud);
    {
        IssueDetailsScreenBloc bloc;
        ASSERT_TRUE(load(bloc, u"WEB-12"_s));
        jira.clearRequests();
        bloc.updateWatch();
        ASSERT_TRUE(waitUntil([&] { return !loaded(bloc).fieldLoading && loaded(bloc).isIssueUpdated; }));
        const auto sent = jira.onlyRequest();
        EXPECT_EQ(sent.method, u"DELETE"_s);
        EXPECT_EQ(sent.query, u"accountId="_s + QString::fromLatin1(kAccountId));
        EXPECT_TRUE(bloc.watchersResponse()->watchers.isEmpty());
        // The fallback is true here and false in the Data Center run, so a value that is not set
        // fails the check in both.
        EXPECT_FALSE(bloc.watchersResponse()->isWatching.value_or(true));
    }

    // The watchers call of the load failed: no request, yet the issue counts as updated.
    cloud[2] = Route::json("GET", "/rest/api/3/issue/WEB-12/watchers", 500, R"({"errorMessages":["down"]})");
    jira.setRoutes(cloud);
    {
        IssueDetailsScreenBloc bloc;
        ASSERT_TRUE(load(bloc, u"WEB-12"_s));
        jira.clearRequests();
        bloc.updateWatch();
        // With no watchers read, there is nothing to tell whether to add or remove the user. The
        // wait is on isIssueUpdated alone, and the empty request list shows that no write was
        // sent.
        ASSERT_TRUE(waitUntil([&] { return loaded(bloc).isIssueUpdated; }));
        EXPECT_TRUE(jira.requests().isEmpty());
    }
}

// Before a load there is no issue to change. Both calls have to leave the initial loading state as
// it is.
TEST_F(IssueDetailsBlocTest, changesBeforeAnyLoadDoNothing)
{
    useSite(false);
    jira.setRoutes({});
    IssueDetailsScreenBloc bloc;
    bloc.voteFieldRequest();
    bloc.updateComments(3);
    // Gives a wrongly sent request time to reach the server before the list is checked.
    spin(100);
    EXPECT_EQ(kind(bloc), u"loading"_s);
    EXPECT_TRUE(jira.requests().isEmpty());
}

// The view follows from the whole schema, not from the type alone. An array becomes a users,
// labels, sprint, attachments or default view depending on its items, custom and system values,
// and the type any gets its own view just for a custom type that is known.
TEST_F(IssueDetailsBlocTest, createFieldChoosesTheViewByKindAndSchema)
{
    struct Case {
        const char *type;
        const char *items;
        const char *custom;
        const char *system;
        const char *table;
    };
    // A nullptr leaves that part of the schema unset, which is not the same as an empty string.
    const Case cases[] = {
        {"string", nullptr, nullptr, "description", "TextFieldWidget"},
        {"number", nullptr, nullptr, nullptr, "TextFieldWidget"},
        {"array", "user", nullptr, nullptr, "UsersFieldWidget"},
        {"array", "option", "com.pyxis.greenhopper.jira:gh-sprint", nullptr, "SprintFieldWidget"},
        {"array", "string", nullptr, "labels", "LabelsFieldWidget"},
        {"array", "attachment", nullptr, "attachment", "AttachmentsFieldWidget"},
        {"array", "string", nullptr, nullptr, "LabelsFieldWidget"},
        {"array", nullptr, nullptr, nullptr, "DefaultFieldWidget"},
        {"any", nullptr, "com.pyxis.greenhopper.jira:gh-epic-link", nullptr, "EpicLinkFieldWidget"},
        {"any", nullptr, "com.riadalabs.jira.plugins.insight:rlabs-customfield-object-multi", nullptr, "AssetFieldWidget"},
        {"any", nullptr, "com.example:other", nullptr, "DefaultFieldWidget"},
        {"user", nullptr, nullptr, "assignee", "UserFieldWidget"},
        {"progress", nullptr, nullptr, "progress", "DefaultFieldWidget"},
        {"sd-customerrequesttype", nullptr, "com.atlassian.servicedesk:vp-origin", nullptr, "CustomerRequestFieldWidget"},
    };
    for (const auto &c : cases) {
        InstanceField f;
        f.id = u"f"_s;
        f.schema.type = QString::fromLatin1(c.type);
        if (c.items)
            f.schema.items = QString::fromLatin1(c.items);
        if (c.custom)
            f.schema.custom = QString::fromLatin1(c.custom);
        if (c.system)
            f.schema.system = QString::fromLatin1(c.system);
        const auto section = IssueFieldsWidget::forField(f);
        // tableViewName() is what the table chooses, whether or not that view exists. The system
        // name is guarded because a null C string cannot be printed in the message.
        EXPECT_EQ(section.tableViewName().toStdString(), c.table) << c.type << " " << (c.system ? c.system : "");
        // A view that does not exist yet draws nothing in its place.
        const QString shown = section.viewName();
        // viewName() is what is really shown: the chosen view, or DefaultFieldWidget in its place.
        // Either passes, so a view added later does not break this test.
        EXPECT_TRUE(shown == QString::fromLatin1(c.table) || shown == u"DefaultFieldWidget"_s);
    }
    InstanceField text;
    text.schema.type = u"string"_s;
    // The loop above would accept the default for every row. This check and the next make sure
    // that at least the text view resolves to itself and that the user field's view has a file.
    EXPECT_EQ(IssueFieldsWidget::forField(text).viewName(), u"TextFieldWidget"_s);
    InstanceField user;
    user.schema.type = u"user"_s;
    // QFile knows resources by paths that begin with a colon and not as qrc URLs. Dropping the
    // first three characters turns qrc:/ into :/.
    EXPECT_TRUE(QFile::exists(IssueFieldsWidget::viewFileUrl(IssueFieldsWidget::forField(user).viewName()).mid(3)));
}

// An issue handed back from a view has every number as a real; it reads whole.
TEST(IssueDetailsIssueFromView, wholeRealsReadAsTheIntegersJiraSent)
{
    // The 3.0 is stored in the QVariant as a double and has to come out as the integer 3, although
    // votes are whole numbers in the issue's type.
    const QVariantMap votes{{u"votes"_s, 3.0}, {u"hasVoted"_s, true}};
    const QVariantMap fields{{u"summary"_s, u"Printer on fire"_s}, {u"votes"_s, votes}};
    const QVariantMap map{{u"id"_s, u"10001"_s}, {u"key"_s, u"DEMO-1"_s}, {u"fields"_s, fields}};
    const auto issue = IssueDetailsScreenBloc::issueFromMap(map);
    ASSERT_TRUE(issue && issue->fields);
    EXPECT_EQ(issue->fields->summary, u"Printer on fire"_s);
    ASSERT_TRUE(issue->fields->votes);
    EXPECT_EQ(issue->fields->votes->votes, 3);
}

// Follows one bloc through a load that is cancelled, the late answer, a second cancel and a new
// load. Cancelling ends that one load and leaves the bloc usable.
TEST_F(IssueDetailsBlocTest, cancelStopsWaitingDropsTheLateAnswerAndRetryLoadsAgain)
{
    useSite(false);
    auto routes = dcRoutes();
    routes[1].delayMs = 1500; // the issue itself answers late
    jira.setRoutes(routes);
    IssueDetailsScreenBloc bloc;
    bloc.loadDetails({{u"key"_s, u"SHOP-7"_s}}, false);
    ASSERT_EQ(kind(bloc), u"loading"_s);
    // Takes effect at once: the error state is checked on the next line without running the event
    // loop.
    bloc.cancelLoad();
    EXPECT_EQ(kind(bloc), u"error"_s);
    EXPECT_EQ(bloc.stateMap().value(u"message"_s).toString(), u"Stopped waiting. Nothing was changed on this page."_s);
    // The late answer is dropped: the page stays as the cancel left it.
    spin(2500);
    EXPECT_EQ(kind(bloc), u"error"_s);
    EXPECT_TRUE(recents.isEmpty());
    // A cancel with nothing running changes nothing.
    bloc.cancelLoad();
    EXPECT_EQ(kind(bloc), u"error"_s);

    jira.setRoutes(dcRoutes());
    ASSERT_TRUE(load(bloc, u"SHOP-7"_s));
}

// A change heard for the issue reads it again with its watchers and web
// links: a watcher the site lists without pictures is shown, and a link added
// elsewhere appears in the links section.
TEST_F(IssueDetailsBlocTest, aChangeHeardReadsTheWatchersAndTheWebLinksAgain)
{
    useSite(false);
    // dcRoutes() has no route for the web links, so this test adds its own. A load without one
    // still succeeds and has no links, as the Cloud part at the end shows.
    const auto linksRoute = [](QByteArray body) {
        return Route::json("GET", "/rest/api/2/issue/SHOP-7/remotelink", 200, std::move(body));
    };
    auto routes = dcRoutes();
    routes << linksRoute(R"([{"id": 1, "object": {"url": "https://docs.example.test/a", "title": "Plan"}}])");
    jira.setRoutes(routes);
    IssueDetailsScreenBloc bloc;
    QSignalSpy linksChanged(&bloc, &IssueDetailsScreenBloc::remoteLinksChanged);
    ASSERT_TRUE(load(bloc, u"SHOP-7"_s));
    // Checked without another wait: the links have to be in place once the load counts as loaded.
    ASSERT_EQ(bloc.remoteLinks().size(), 1);
    EXPECT_EQ(bloc.remoteLinks()[0].toMap().value(u"title"_s), u"Plan"_s);

    // Starts again from dcRoutes() so that the old links route is gone; appended after it, the new
    // one would not be reached.
    routes = dcRoutes();
    routes[2] = Route::json("GET", "/rest/api/2/issue/SHOP-7/watchers", 200,
                            R"({"watchCount": 1, "isWatching": false,
                                "watchers": [{"name": "noor", "key": "noor", "displayName": "Noor O'Neil"}]})");
    routes << linksRoute(R"([{"id": 1, "object": {"url": "https://docs.example.test/a", "title": "Plan"}},
                             {"id": 2, "object": {"url": "https://docs.example.test/b", "title": "Budget"}}])");
    jira.setRoutes(routes);
    // Forgets the signal from the load, so that the count of 1 below belongs to the announced
    // change.
    linksChanged.clear();
    // The bloc is not called directly. It hears of the change through the hub, by the key of the
    // issue it shows.
    IssueChangeHub::instance()->announce(u"SHOP-7"_s);
    ASSERT_TRUE(waitUntil([&] { return bloc.remoteLinks().size() == 2; })) << "the web links were not read again";
    EXPECT_EQ(bloc.remoteLinks()[1].toMap().value(u"title"_s), u"Budget"_s);
    EXPECT_EQ(linksChanged.size(), 1);
    // No further wait here: the watchers must already be replaced when the two links are seen.
    ASSERT_TRUE(bloc.watchersResponse());
    ASSERT_EQ(bloc.watchersResponse()->watchers.size(), 1);
    EXPECT_EQ(bloc.watchersResponse()->watchers[0].displayName, u"Noor O'Neil"_s);
    const auto watches = sectionField(bloc, u"watches"_s);
    ASSERT_TRUE(watches && watches->value);
    // The section has to follow as well, not just the bloc's watchers answer. The fallback is an
    // empty list, so a section without watchers fails the comparison.
    EXPECT_EQ(watches->value->node().optList("watchers", [](const json::Node &n) { return n.optText("name"); })
                  .value_or(QList<std::optional<QString>>()),
              (QList<std::optional<QString>>{u"noor"_s}));

    // Another issue's links are not this one's: a new load starts without them.
    jira.setRoutes(cloudRoutes());
    useSite(true);
    // The same bloc now loads an issue of another site, and SHOP-7's two links must not be carried
    // over.
    ASSERT_TRUE(load(bloc, u"WEB-12"_s));
    EXPECT_TRUE(bloc.remoteLinks().isEmpty());
}

// A change of the issue whose connection closes unanswered is sent once, and
// what is told is what the site, read back, holds: the change (the issue is
// then read again), not the change (the issue stays as shown), or nothing
// known when the read-back fails too. Never "was not changed".
TEST_F(IssueDetailsBlocTest, aChangeWhoseAnswerWasLostIsToldByWhatTheSiteHolds)
{
    useSite(false);
    // The ids of the attachment and of the user below are repeated in the read-back bodies, which
    // is how the bloc can tell whether the change is there. Change them in both places.
    orvane::responses::issue_parts::Attachment deleted;
    deleted.id = u"10400"_s;
    deleted.filename = u"receipt.png"_s;
    orvane::responses::jira_user::JiraUser lea;
    lea.name = u"lea"_s;
    lea.key = u"JIRAUSER9"_s;
    // One row per kind of write: how it is started, the request it sends, the request that reads
    // it back, and what the user is told for each outcome.
    struct Write {
        const char *name;
        QString method;
        QString path; // of the write
        std::function<void(IssueDetailsScreenBloc &)> press;
        QString readPath; // of the read-back
        // Votes and watchers have a path of their own and need no query. The other writes read a
        // single field of the issue, so the query keeps their read-back route from also answering
        // the whole read, which falls through to dcRoutes().
        QMap<QString, QString> readQuery;
        QByteArray held, notHeld; // read-back bodies
        QString heldWords, notHeldWords;
    };
    const QList<Write> writes = {
        {"vote", u"POST"_s, u"/rest/api/2/issue/SHOP-7/votes"_s, [](auto &b) { b.voteFieldRequest(); },
         u"/rest/api/2/issue/SHOP-7/votes"_s, {}, R"({"hasVoted":true,"votes":4,"voters":[]})",
         R"({"hasVoted":false,"votes":3,"voters":[]})", u"The site did not answer, but it holds the change to your vote."_s,
         u"The site did not answer, and it does not hold the change to your vote. Vote again."_s},
        {"watch", u"POST"_s, u"/rest/api/2/issue/SHOP-7/watchers"_s, [](auto &b) { b.updateWatch(); },
         u"/rest/api/2/issue/SHOP-7/watchers"_s, {}, R"({"isWatching":true,"watchCount":2,"watchers":[]})",
         R"({"isWatching":false,"watchCount":1,"watchers":[]})",
         u"The site did not answer, but it holds the change to the watchers."_s,
         u"The site did not answer, and it does not hold the change to the watchers. Change them again."_s},
        {"assign", u"PUT"_s, u"/rest/api/2/issue/SHOP-7/assignee"_s,
         [&](auto &b) { b.add(UpdateAssignee{lea}); }, u"/rest/api/2/issue/SHOP-7"_s, {{u"fields"_s, u"assignee"_s}},
         R"({"fields":{"assignee":{"name":"lea","key":"JIRAUSER9"}}})", R"({"fields":{"assignee":{"name":"mia"}}})",
         u"The site did not answer, but the issue has the new assignee."_s,
         u"The site did not answer, and the issue keeps its assignee. Assign it again."_s},
        {"delete an attachment", u"DELETE"_s, u"/rest/api/2/attachment/10400"_s,
         [&](auto &b) { b.add(DeleteAttachment{deleted, InstanceField{}}); }, u"/rest/api/2/issue/SHOP-7"_s,
         {{u"fields"_s, u"attachment"_s}}, R"({"fields":{"attachment":[{"id":"10399"}]}})",
         R"({"fields":{"attachment":[{"id":"10399"},{"id":"10400"}]}})",
         u"The site did not answer, but the attachment is deleted."_s,
         u"The site did not answer, and it still holds the attachment. Delete it again."_s},
        {"delete a link", u"DELETE"_s, u"/rest/api/2/issueLink/20001"_s,
         [](auto &b) { b.add(DeleteIssueLink{u"20001"_s, InstanceField{}}); }, u"/rest/api/2/issue/SHOP-7"_s,
         {{u"fields"_s, u"issuelinks"_s}}, R"({"fields":{"issuelinks":[]}})",
         R"({"fields":{"issuelinks":[{"id":"20001"}]}})", u"The site did not answer, but the link is deleted."_s,
         u"The site did not answer, and it still holds the link. Delete it again."_s},
    };
    enum class Held { Yes, No, Unreadable };
    // Five writes with three outcomes each give 15 runs. Each has a new bloc, so no message or
    // vote is left from the run before.
    for (const auto &w : writes) {
        for (const Held held : {Held::Yes, Held::No, Held::Unreadable}) {
            SCOPED_TRACE(std::string(w.name) + (held == Held::Yes ? ", held" : held == Held::No ? ", not held" : ", unreadable"));
            // The load gets the plain routes, and the special ones are set afterwards. For votes
            // and watchers the read-back has the same path as a request of the load, which would
            // otherwise already read the changed values.
            jira.setRoutes(dcRoutes());
            IssueDetailsScreenBloc bloc;
            ASSERT_TRUE(load(bloc, u"SHOP-7"_s));
            Route dropped = Route::json(w.method, w.path, 204, "");
            // The server takes the request and closes the connection without an answer, so the
            // status 204 is not sent.
            dropped.drop = true;
            Route readBack = held == Held::Unreadable ? Route::json("GET", w.readPath, 500, R"({"errorMessages":["down"]})")
                                                      : Route::json("GET", w.readPath, 200, held == Held::Yes ? w.held : w.notHeld);
            readBack.queryMatch = w.readQuery;
            auto routes = dcRoutes();
            routes.prepend(readBack);
            routes.prepend(dropped);
            jira.setRoutes(routes);
            jira.clearRequests();
            w.press(bloc);
            ASSERT_TRUE(waitUntil([&] { return loaded(bloc).errorMessage.has_value(); }, std::chrono::seconds(20)));
            const QString expected = held == Held::Yes  ? w.heldWords
                                     : held == Held::No ? w.notHeldWords
                                                        : u"The site did not answer, and what it now holds could not be "
                                                          u"read. Look again before you try again."_s;
            EXPECT_EQ(*loaded(bloc).errorMessage, expected);
            int sent = 0, readsBack = 0;
            for (const auto &r : jira.requests()) {
                // The comparison adds 1 or 0. Counting by method and path separates the write from
                // the read-back, which for votes and watchers uses the same path.
                sent += r.method == w.method && r.path == w.path;
                readsBack += r.method == u"GET"_s && r.path == w.readPath;
            }
            EXPECT_EQ(sent, 1) << "one press, one write";
            // At least one rather than exactly one: when the change is held, the issue is read
            // again, and that can ask for the same path once more.
            EXPECT_GE(readsBack, 1) << "the site was read back";
            // Held: the issue is read again whole (not only the read-back's fields).
            if (held == Held::Yes) {
                // Waited for, because the message may be shown before the new read is sent.
                // Requests whose query starts with fields= are read-backs and do not count.
                EXPECT_TRUE(waitUntil([&] {
                    int reads = 0;
                    for (const auto &r : jira.requests())
                        reads += r.method == u"GET"_s && r.path == u"/rest/api/2/issue/SHOP-7"_s &&
                                 !r.query.startsWith(u"fields="_s);
                    return reads >= 1;
                })) << "the issue was not read again";
            }
        }
    }
}

// A change of the issue that the site answers late: while it runs the state
// counts it as waiting; Cancel stops the wait, not the write (sent once), and
// what is told is what the site, read back, holds ("not yet" rather than "do
// it again" when it does not hold it yet); the late answer has the issue read
// again.
TEST_F(IssueDetailsBlocTest, aChangeThatWaitsIsStoppedAndToldByWhatTheSiteHolds)
{
    useSite(false);
    // The same sentence for every kind of write. It does not advise trying again at once, since
    // the write is still running and may yet be carried out.
    const QString notYet = u"You stopped waiting, and the site does not hold the change yet. It may still take it: "
                           u"look again in a moment before you try again."_s;
    orvane::responses::issue_parts::Attachment deleted;
    deleted.id = u"10400"_s;
    deleted.filename = u"receipt.png"_s;
    orvane::responses::jira_user::JiraUser lea;
    lea.name = u"lea"_s;
    lea.key = u"JIRAUSER9"_s;
    struct Write {
        const char *name;
        QString method;
        QString path; // of the write, answered late
        std::function<void(IssueDetailsScreenBloc &)> press;
        QString readPath; // of the read-back
        QMap<QString, QString> readQuery;
        QByteArray readBack;
        // Decides how many whole reads are expected at the end, not just which message is shown.
        bool held;
        QString words;
    };
    const QList<Write> writes = {
        {"vote held", u"POST"_s, u"/rest/api/2/issue/SHOP-7/votes"_s, [](auto &b) { b.voteFieldRequest(); },
         u"/rest/api/2/issue/SHOP-7/votes"_s, {}, R"({"hasVoted":true,"votes":4,"voters":[]})", true,
         u"The site did not answer, but it holds the change to your vote."_s},
        {"watch not held yet", u"POST"_s, u"/rest/api/2/issue/SHOP-7/watchers"_s, [](auto &b) { b.updateWatch(); },
         u"/rest/api/2/issue/SHOP-7/watchers"_s, {}, R"({"isWatching":false,"watchCount":1,"watchers":[]})", false,
         notYet},
        {"assign held", u"PUT"_s, u"/rest/api/2/issue/SHOP-7/assignee"_s, [&](auto &b) { b.add(UpdateAssignee{lea}); },
         u"/rest/api/2/issue/SHOP-7"_s, {{u"fields"_s, u"assignee"_s}},
         R"({"fields":{"assignee":{"name":"lea","key":"JIRAUSER9"}}})", true,
         u"The site did not answer, but the issue has the new assignee."_s},
        {"attachment delete not held yet", u"DELETE"_s, u"/rest/api/2/attachment/10400"_s,
         [&](auto &b) { b.add(DeleteAttachment{deleted, InstanceField{}}); }, u"/rest/api/2/issue/SHOP-7"_s,
         {{u"fields"_s, u"attachment"_s}}, R"({"fields":{"attachment":[{"id":"10399"},{"id":"10400"}]}})", false,
         notYet},
        {"link delete held", u"DELETE"_s, u"/rest/api/2/issueLink/20001"_s,
         [](auto &b) { b.add(DeleteIssueLink{u"20001"_s, InstanceField{}}); }, u"/rest/api/2/issue/SHOP-7"_s,
         {{u"fields"_s, u"issuelinks"_s}}, R"({"fields":{"issuelinks":[]}})", true,
         u"The site did not answer, but the link is deleted."_s},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.name);
        jira.setRoutes(dcRoutes());
        IssueDetailsScreenBloc bloc;
        ASSERT_TRUE(load(bloc, u"SHOP-7"_s));
        Route slow = Route::json(w.method, w.path, 204, "");
        // Long enough for the cancel and the read-back to finish before the write is answered.
        slow.delayMs = 1500;
        Route readBack = Route::json("GET", w.readPath, 200, w.readBack);
        readBack.queryMatch = w.readQuery;
        auto routes = dcRoutes();
        routes.prepend(readBack);
        routes.prepend(slow);
        jira.setRoutes(routes);
        jira.clearRequests();
        // Counts the requests seen since the load. With whole set, reads limited by a fields=
        // query are left out, so a read-back is not taken for a new read of the issue.
        const auto count = [&](const QString &method, const QString &path, bool whole = false) {
            int n = 0;
            for (const auto &r : jira.requests())
                n += r.method == method && r.path == path && (!whole || !r.query.startsWith(u"fields="_s));
            return n;
        };
        w.press(bloc);
        // The cancel has to meet a write that the server already has; stopped any earlier, it
        // would not show that the write itself goes on.
        ASSERT_TRUE(waitUntil([&] { return count(w.method, w.path) == 1; }));
        EXPECT_EQ(bloc.stateMap().value(u"writesWaiting"_s).toInt(), 1) << "the view offers to stop the wait";
        EXPECT_FALSE(loaded(bloc).errorMessage) << "nothing is told while the write runs";
        bloc.stopWaitingForWrites();
        ASSERT_TRUE(waitUntil([&] { return loaded(bloc).errorMessage.has_value(); }));
        // The write has not been answered yet, so this message can come only from the read-back.
        EXPECT_EQ(*loaded(bloc).errorMessage, w.words);
        EXPECT_EQ(bloc.stateMap().value(u"writesWaiting"_s).toInt(), 0);
        EXPECT_FALSE(loaded(bloc).fieldLoading) << "no field stays busy";
        // The late answer has the issue read again whole (a held change was
        // read again once already).
        EXPECT_TRUE(waitUntil([&] { return count(u"GET"_s, u"/rest/api/2/issue/SHOP-7"_s, true) >= (w.held ? 2 : 1); },
                              std::chrono::seconds(10)))
            << "the issue was not read again after the late answer";
        // Checked last, after the late answer, so that a write sent again at any point of the run
        // would be counted.
        EXPECT_EQ(count(w.method, w.path), 1) << "one press, one write";
    }
}

// Two attachments deleted at once, both answered late: the view counts two
// writes waiting; one Cancel stops both waits, each delete is told by what the
// site holds (one gone, one not yet), and each was sent once.
TEST_F(IssueDetailsBlocTest, oneCancelStopsEveryDeleteThatWaitsAndEachIsTold)
{
    useSite(false);
    jira.setRoutes(dcRoutes());
    IssueDetailsScreenBloc bloc;
    ASSERT_TRUE(load(bloc, u"SHOP-7"_s));
    auto routes = dcRoutes();
    // The site still lists 10401 and no longer 10400. One answer thus gives the two deletes
    // different results: the first is told as deleted, the second as not held yet.
    Route readBack = Route::json("GET", "/rest/api/2/issue/SHOP-7", 200, R"({"fields":{"attachment":[{"id":"10401"}]}})");
    readBack.queryMatch = {{u"fields"_s, u"attachment"_s}};
    routes.prepend(readBack);
    for (const char *id : {"10400", "10401"}) {
        Route slow = Route::json("DELETE", u"/rest/api/2/attachment/"_s + QString::fromLatin1(id), 204, "");
        slow.delayMs = 1500;
        routes.prepend(slow);
    }
    jira.setRoutes(routes);
    jira.clearRequests();
    const auto deletes = [&](const QString &id) {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.method == u"DELETE"_s && r.path == u"/rest/api/2/attachment/"_s + id;
        return n;
    };
    QStringList told;
    // Messages are collected from the states as they come, because a state holds one message and
    // the second would replace the first before the test looks.
    QObject::connect(&bloc, &orvane::bloc::BlocBase::stateChanged, &bloc, [&] {
        if (const auto *s = std::get_if<IssueDetailsLoaded>(&bloc.state()); s && s->errorMessage)
            told << *s->errorMessage;
    });
    for (const char *id : {"10400", "10401"}) {
        orvane::responses::issue_parts::Attachment a;
        a.id = QString::fromLatin1(id);
        a.filename = a.id + u".png"_s;
        // Both deletes are added before the event loop runs, so neither waits for the other's
        // result.
        bloc.add(DeleteAttachment{a, InstanceField{}});
    }
    ASSERT_TRUE(waitUntil([&] { return deletes(u"10400"_s) == 1 && deletes(u"10401"_s) == 1; }));
    EXPECT_EQ(bloc.stateMap().value(u"writesWaiting"_s).toInt(), 2);
    bloc.stopWaitingForWrites();
    ASSERT_TRUE(waitUntil([&] { return told.size() >= 2; })) << told.join(u" | "_s).toStdString();
    // The two read-backs may finish in either order, so the messages are sorted before they are
    // compared.
    told.sort();
    EXPECT_EQ(told, (QStringList{u"The site did not answer, but the attachment is deleted."_s,
                                 u"You stopped waiting, and the site does not hold the change yet. It may still take "
                                 u"it: look again in a moment before you try again."_s}));
    EXPECT_EQ(bloc.stateMap().value(u"writesWaiting"_s).toInt(), 0);
    // Outlasts the 1500 ms delay; the counts after it show that neither late answer led to a
    // second delete.
    spin(1800); // the late answers come in
    EXPECT_EQ(deletes(u"10400"_s), 1);
    EXPECT_EQ(deletes(u"10401"_s), 1);
}

// A vote still waiting when the view moves to another issue: the other issue
// offers no wait for it, and its answer changes nothing there.
TEST_F(IssueDetailsBlocTest, aWriteAnsweredAfterTheViewMovedOnLeavesTheIssueShownAlone)
{
    useSite(false);
    auto routes = dcRoutes();
    Route slow = Route::json("POST", "/rest/api/2/issue/SHOP-7/votes", 204, "");
    slow.delayMs = 1200;
    routes.prepend(slow);
    // Serves a second issue by renaming SHOP-7 to SHOP-8 in a copy of each route, in the path and
    // in the body. The body matters as well, since the key of the shown issue is compared at the
    // end. The vote route is not copied, so it stays with SHOP-7.
    for (const auto &r : dcRoutes()) {
        Route other = r;
        other.path.replace(u"SHOP-7"_s, u"SHOP-8"_s);
        other.body.replace("SHOP-7", "SHOP-8");
        routes << other;
    }
    jira.setRoutes(routes);
    IssueDetailsScreenBloc bloc;
    ASSERT_TRUE(load(bloc, u"SHOP-7"_s));
    jira.clearRequests();
    bloc.voteFieldRequest();
    const auto votesSent = [&] {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.method == u"POST"_s && r.path == u"/rest/api/2/issue/SHOP-7/votes"_s;
        return n;
    };
    // The vote must have reached the server before the view moves on, or there would be no late
    // answer to deal with.
    ASSERT_TRUE(waitUntil([&] { return votesSent() == 1; }));
    ASSERT_TRUE(load(bloc, u"SHOP-8"_s));
    // The count belongs to the issue shown, not to the bloc: the vote is still running, but a
    // cancel offered here would stop something the user no longer sees.
    EXPECT_EQ(bloc.stateMap().value(u"writesWaiting"_s).toInt(), 0) << "SHOP-7's vote is not SHOP-8's to stop";
    // Takes the section's whole value, so the comparison covers the count, the flag and the voters
    // together. A missing section gives an invalid QVariant, which the ASSERT below rules out;
    // otherwise two missing values would compare equal.
    const auto votesShown = [&] {
        const auto votes = sectionField(bloc, u"votes"_s);
        return votes && votes->value ? votes->value->toVariant() : QVariant();
    };
    const QVariant before = votesShown();
    ASSERT_TRUE(before.isValid());
    const bool hadVoted = bloc.votersResponse() && bloc.votersResponse()->hasVoted.value_or(false);
    // Longer than the 1200 ms delay, so SHOP-7's answer has come in when the values are compared.
    // Neither the votes nor a message may have reached SHOP-8.
    spin(1600); // the vote answers
    EXPECT_EQ(votesShown(), before);
    EXPECT_EQ(bloc.votersResponse() && bloc.votersResponse()->hasVoted.value_or(false), hadVoted);
    EXPECT_FALSE(loaded(bloc).errorMessage);
    EXPECT_EQ(bloc.issue().key, u"SHOP-8"_s);
}
