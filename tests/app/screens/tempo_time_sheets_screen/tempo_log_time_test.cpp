// The Tempo log form against the local fake site: the picker groups of both
// kinds of site, the load chain of its bloc, and the save with its checks,
// bodies and answers.

#include "tests/app/network/repositories/request_pin_support.h"
#include "tests/app/app_util/navigation/navigator_harness.h"

#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/issue_picker_groups.h"
#include "app/screens/tempo_time_sheets_screen/issue_picker/issue_picker_controller.h"
#include "app/screens/tempo_time_sheets_screen/log_time/bloc/tempo_logtime_bloc.h"
#include "app/screens/tempo_time_sheets_screen/log_time/view/log_tempo_time_form.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::tempo;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a search answer holding one issue per key, in the order given. With withFields false the
// "fields" object is left out altogether, which lets a test check how a bare hit is read.
QByteArray hits(const QStringList &keys, bool withFields = true)
{
    QJsonArray issues;
    int n = 1;
    for (const QString &key : keys) {
        // The counter starts at 1 and restarts with each call, so the first key gets id "10001"
        // and the second "10002". The same key can therefore carry different ids in two answers;
        // compare groups by key rather than by id.
        QJsonObject issue{{"id", QString::number(10000 + n++)}, {"key", key}};
        if (withFields)
            issue.insert("fields", QJsonObject{{"summary", QString(u"Summary of "_s + key)},
                                               {"issuetype", QJsonObject{{"iconUrl", QString(u"http://icons/"_s + key + u".png"_s)}}}});
        issues.append(issue);
    }
    return QJsonDocument(QJsonObject{{"startAt", 0}, {"maxResults", 20}, {"total", int(keys.size())}, {"issues", issues}})
        .toJson(QJsonDocument::Compact);
}

// The searches of one test share their method and path, so the jql in bodyMatch is what tells
// their routes apart. The expected query must be spelled exactly as the builder writes it, blanks
// and quotes included.
Route tempoLogTimeSearch(const QString &path, const QString &jql, QByteArray body, int status = 200)
{
    Route r = Route::json(u"POST"_s, path, status, std::move(body));
    r.bodyMatch = QJsonObject{{"jql", jql}};
    return r;
}

Route dcSearch(const QString &jql, const QStringList &keys) { return tempoLogTimeSearch(u"/rest/api/2/search"_s, jql, hits(keys)); }

// These three queries serve as route matches and, in the saved sections test, as the expected text
// of a sent search. A change to the builder's wording or ordering has to be made here too.
const QString kRecent = u"issuekey in issueHistory() order by lastViewed DESC"_s;
const QString kAssigned = u"assignee in (currentUser()) order by lastViewed DESC"_s;
const QString kWatched = u"watcher = currentUser() order by lastViewed DESC"_s;

// The body is a plain JSON list of issue keys. The status is a parameter because a refused
// favourites request stops the whole build, which one of the tests below relies on.
Route favorites(QByteArray body, int status = 200)
{
    return Route::json(u"GET"_s, u"/rest/tempo-core/1/favorites/issue/"_s, status, std::move(body));
}
// The saved picker sections. The tests use a 404 here to get the default groups, while a 500 stops
// the build without any group, so the two statuses are not interchangeable.
Route preference(QByteArray body, int status = 200)
{
    return Route::json(u"GET"_s, u"/rest/api/2/mypreferences"_s, status, std::move(body));
}
// The internal issues of a Data Center site. The id is a number and the icon a path without a
// host, so the default groups test can check that they come out as the text "20001" and as a full
// address on the fake site.
Route internal()
{
    return Route::json(u"GET"_s, u"/rest/tempo-rest/2.0/issues/picker/internal"_s, 200,
                       R"({"group":[{"item":[{"id":20001,"key":"TEMPO-1","name":"Holiday","icon":"/icons/internal.png"}]}]})");
}

// A picker group cut down to what the tests compare: its name and its keys in order. The defaulted
// equality makes key order count, and the stream operator lets GoogleTest print a mismatch as
// Recent[DEMO-1,DEMO-2] instead of raw bytes.
struct Group {
    QString name;
    QStringList keys;
    friend bool operator==(const Group &, const Group &) = default;
    friend std::ostream &operator<<(std::ostream &os, const Group &g)
    {
        return os << g.name.toStdString() << "[" << g.keys.join(u',').toStdString() << "]";
    }
};

// Turns the built filters into comparable groups without sorting or dropping empty ones. A missing
// name or key becomes an empty text, so this comparison cannot tell a missing value from an empty
// one.
QList<Group> tempoLogTimeGroupsOf(const QList<TempoLogTimeFilter> &filters)
{
    QList<Group> out;
    for (const auto &f : filters) {
        Group g{f.filterName.value_or(QString()), {}};
        for (const auto &i : f.issues)
            g.keys << i.key.value_or(QString());
        out << g;
    }
    return out;
}

// Adds a recorder for the recovery screens to the request fixture. One recorder lives for the
// whole test, so a test that loops over cases and counts events has to clear them at the start of
// each case.
class TempoLogTimeTest : public RequestPinTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the recorder installed after it is the one the router
        // ends up with. The fixture keeps its own reference to read the events later.
        RequestPinTest::SetUp();
        ui = std::make_shared<RecordingRecoveryUi>();
        ResponseRouter::instance().setRecoveryUi(ui);
    }

    // Runs the Data Center group build to its end and returns the raw outcome. The fallbacks of
    // the log and plan forms are not applied here; a test that wants them calls them on the
    // result.
    IssuePickerGroupsOutcome dataCenterGroups(const QList<Route> &routes)
    {
        jira.setRoutes(routes);
        useAccount(false);
        return runTask(IssuePickerGroupBuilder::getIssuePickerFilters(), std::chrono::seconds(30));
    }

    // The JQL of each search, in the order sent.
    QStringList searches() const
    {
        QStringList out;
        for (const auto &r : jira.requests()) {
            // Data Center searches end in /search and Cloud ones in /search/jql, so one helper
            // serves both kinds of site. Look-ups of a saved filter's name are left out, as their
            // paths end otherwise.
            if (r.path.endsWith(u"/search"_s) || r.path.endsWith(u"/search/jql"_s))
                out << QJsonDocument::fromJson(r.body).object().value("jql").toString();
        }
        return out;
    }

    std::shared_ptr<RecordingRecoveryUi> ui;
};

} // namespace

// The 404 for the preference leads to the default sections. The favourites are read first because
// their keys make up the third search: ["DEMO-2"] becomes key in ("DEMO-2").
TEST_F(TempoLogTimeTest, dataCenterWithoutSavedSectionsBuildsTheFiveDefaultGroups)
{
    const auto outcome = dataCenterGroups({favorites(R"(["DEMO-2"])"), preference("{}", 404),
                                           dcSearch(kRecent, {"DEMO-1", "DEMO-2"}), dcSearch(kAssigned, {"DEMO-3"}),
                                           dcSearch(u"key in (\"DEMO-2\")"_s, {"DEMO-2"}), dcSearch(kWatched, {}),
                                           internal()});
    // The watched search succeeds without hits and its group still appears, empty. Groups are not
    // dropped for having no issues, which keeps the favourites at index 2.
    const QList<Group> expected{{u"Recent"_s, {u"DEMO-1"_s, u"DEMO-2"_s}}, {u"Assigned"_s, {u"DEMO-3"_s}},
                                {u"Favorite"_s, {u"DEMO-2"_s}}, {u"Watched"_s, {}}, {u"Internal"_s, {u"TEMPO-1"_s}}};
    EXPECT_EQ(tempoLogTimeGroupsOf(outcome.filters), expected);
    EXPECT_EQ(outcome.favoritesGroup, 2) << "the group the favourites built, whatever its name";
    EXPECT_EQ(outcome.favoriteIssueKeys, QStringList{u"DEMO-2"_s});
    // Stars follow the favourite keys; the favourites group is all stars.
    EXPECT_EQ(outcome.filters.at(0).issues.at(0).isFavorite, false);
    // DEMO-2 is starred inside Recent as well, because the star comes from the list of favourite
    // keys and not from the group an issue sits in. DEMO-1 beside it is not in that list and stays
    // unstarred.
    EXPECT_EQ(outcome.filters.at(0).issues.at(1).isFavorite, true);
    const auto &holiday = outcome.filters.at(4).issues.at(0);
    EXPECT_EQ(holiday.iconUrl, jira.httpUrl() + u"/icons/internal.png"_s);
    EXPECT_EQ(holiday.id, u"20001"_s);
    EXPECT_EQ(holiday.summary, u"Holiday"_s);
    // One request after the other, in this order; 20 hits a search.
    QStringList paths;
    for (const auto &r : jira.requests())
        paths << r.method + u' ' + r.path;
    EXPECT_EQ(paths, (QStringList{u"GET /rest/tempo-core/1/favorites/issue/"_s, u"GET /rest/api/2/mypreferences"_s,
                                  u"POST /rest/api/2/search"_s, u"POST /rest/api/2/search"_s,
                                  u"POST /rest/api/2/search"_s, u"POST /rest/api/2/search"_s,
                                  u"GET /rest/tempo-rest/2.0/issues/picker/internal"_s}));
    // Index 2 is the first search, since the favourites and the preference take the two places
    // before it.
    EXPECT_EQ(QJsonDocument::fromJson(jira.requests().at(2).body).object().value("maxResults").toInt(), 20);
}

// An empty favourites list still produces a search, with the query key in (). The site answers it
// with 400, and the build goes on to the watched and internal groups instead of stopping.
TEST_F(TempoLogTimeTest, withoutFavouritesTheRejectedFavouritesSearchLeavesAnEmptyFavoriteGroup)
{
    auto rejected = tempoLogTimeSearch(u"/rest/api/2/search"_s, u"key in ()"_s,
                           R"({"errorMessages":["Error in the JQL Query"]})", 400);
    auto outcome = dataCenterGroups({favorites("[]"), preference("{}", 404), dcSearch(kRecent, {"DEMO-1"}),
                                     dcSearch(kAssigned, {}), rejected, dcSearch(kWatched, {"DEMO-3"}), internal()});
    EXPECT_TRUE(searches().contains(u"key in ()"_s));
    // Both fallback functions change the outcome they are given, so the copy has to be taken
    // before the first one runs. Taken later, the plan check would start from groups the log form
    // had already repaired.
    auto plan = outcome;
    IssuePickerGroupBuilder::applyLogTimeFallbacks(outcome);
    // The upper-case name shows that the third group comes from the fallback; a favourites search
    // that succeeds gives "Favorite", as in the test before. The replacement keeps its place
    // between Assigned and Watched.
    const QList<Group> expected{{u"Recent"_s, {u"DEMO-1"_s}}, {u"Assigned"_s, {}}, {u"FAVORITE"_s, {}},
                                {u"Watched"_s, {u"DEMO-3"_s}}, {u"Internal"_s, {u"TEMPO-1"_s}}};
    EXPECT_EQ(tempoLogTimeGroupsOf(outcome.filters), expected);
    EXPECT_EQ(outcome.favoritesGroup, 2);
    // The default favourites group is replaced for the plan form too.
    IssuePickerGroupBuilder::applyPlanTimeFallbacks(plan);
    EXPECT_EQ(tempoLogTimeGroupsOf(plan.filters), expected);
}

// Seven saved sections lead to three groups before the fallbacks. RECENT and the filters 10000 and
// 10001 give one each; JF, JF_abc and OTHER give none, and the FAVORITE search fails with a 500.
TEST_F(TempoLogTimeTest, savedSectionsGiveOneGroupEachAndTheFavouritesFallbackDiffersByForm)
{
    // A section such as JF_10001_RECENT is split at the underscores, and its second piece, 10001,
    // is the filter id. The filter's name is fetched for the group title, and its issues come from
    // the search filter = 10001.
    const QList<Route> routes{
        favorites(R"(["DEMO-1"])"),
        preference(R"({"key":"issuePickerSections","value":{"sections":["RECENT","JF_10000","JF","JF_abc","JF_10001_RECENT","FAVORITE","OTHER"]}})"),
        dcSearch(kRecent, {"DEMO-1"}),
        Route::json(u"GET"_s, u"/rest/api/2/filter/10000"_s, 200, R"({"id":"10000","name":"My open work"})"),
        Route::json(u"GET"_s, u"/rest/api/2/filter/10001"_s, 200, R"({"id":"10001","name":"Recently"})"),
        tempoLogTimeSearch(u"/rest/api/2/search"_s, u"filter = 10000"_s, hits({"OPS-1"}, false)),
        dcSearch(u"filter = 10001"_s, {"DEMO-3"}),
        tempoLogTimeSearch(u"/rest/api/2/search"_s, u"key in (\"DEMO-1\")"_s, "oops", 500),
    };
    auto outcome = dataCenterGroups(routes);
    // The outcome keeps all seven saved sections, including those that gave no group, so its
    // section count must not be used as an index into the groups.
    EXPECT_EQ(outcome.sections.size(), 7);
    auto plan = outcome;
    IssuePickerGroupBuilder::applyLogTimeFallbacks(outcome);
    IssuePickerGroupBuilder::applyPlanTimeFallbacks(plan);
    const QList<Group> planGroups{{u"RECENT"_s, {u"DEMO-1"_s}}, {u"My open work"_s, {u"OPS-1"_s}},
                                  {u"Recently"_s, {u"DEMO-3"_s}}};
    EXPECT_EQ(tempoLogTimeGroupsOf(plan.filters), planGroups);
    // The plan form adds nothing for the failed favourites search here, so there is no favourites
    // group and the index is -1. Code using the index has to allow for that value.
    EXPECT_EQ(plan.favoritesGroup, -1);
    // The log form appends an empty FAVORITE group after the three that were built, hence index 3.
    // That differs from the default sections, where the group is replaced in its place for both
    // forms.
    const QList<Group> logGroups = planGroups + QList<Group>{{u"FAVORITE"_s, {}}};
    EXPECT_EQ(tempoLogTimeGroupsOf(outcome.filters), logGroups);
    EXPECT_EQ(outcome.favoritesGroup, 3);
    // A filter hit without fields reads as empty texts.
    EXPECT_EQ(outcome.filters.at(1).issues.at(0).summary, QString());
    EXPECT_EQ(outcome.filters.at(1).issues.at(0).iconUrl, QString());
    // "JF" without a second piece and a filter id that is no number ask nothing.
    for (const auto &r : jira.requests())
        EXPECT_FALSE(r.path.endsWith(u"/filter/"_s) || r.path.contains(u"abc"_s)) << r.path.toStdString();
    // The searches follow the order of the saved sections. The favourites query is last and is
    // sent although it fails, so the missing group is due to the answer and not to a skipped
    // request.
    EXPECT_EQ(searches(), (QStringList{kRecent, u"filter = 10000"_s, u"filter = 10001"_s, u"key in (\"DEMO-1\")"_s}));
}

// Favourites and preference both have to be read properly before any search is sent. Two of the
// cases answer with status 200, so the shape of the body has to stop the build there, not the
// status.
TEST_F(TempoLogTimeTest, dataCenterStopsWithoutGroupsWhenFavouritesOrThePreferenceFail)
{
    const struct {
        const char *name;
        QList<Route> routes;
    } cases[] = {
        {"favourites refused", {favorites(R"({"errors":"no"})", 403), preference("{}", 404)}},
        {"favourites not a list", {favorites(R"({"keys":[]})"), preference("{}", 404)}},
        {"preference refused", {favorites("[]"), preference("{}", 500)}},
        {"preference malformed", {favorites("[]"), preference(R"({"value":{"sections":[1]}})")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // searches() looks at every recorded request, so a search left from an earlier case would
        // spoil the check that none was sent.
        jira.clearRequests();
        auto outcome = dataCenterGroups(c.routes);
        // The fallback is applied on purpose: it must not add an empty favourites group to a build
        // that stopped. The list stays empty and the reason is in stoppedBecause.
        IssuePickerGroupBuilder::applyLogTimeFallbacks(outcome);
        EXPECT_TRUE(outcome.filters.isEmpty());
        EXPECT_FALSE(outcome.stoppedBecause.isEmpty());
        EXPECT_TRUE(searches().isEmpty());
    }
}

// The Cloud build sends one search for each of its four groups and reads no favourites, so no
// issue is starred. A group whose search fails stays in the list, empty, and the order does not
// shift.
TEST_F(TempoLogTimeTest, cloudBuildsFourGroupsInOrderWithoutFavourites)
{
    const QString path = u"/rest/api/3/search/jql"_s;
    // The issue type is present but has no iconUrl. The icon must then be read as empty text while
    // the issue itself stays in its group.
    QByteArray noIcon = R"({"issues":[{"id":"1","key":"EX-1","fields":{"summary":"No icon","issuetype":{}}}]})";
    // Only three of the four searches have a route. The assigned one is answered with 500 and the
    // watched one has no route at all, and both groups are still expected, empty.
    jira.setRoutes({
        tempoLogTimeSearch(path, IssuesApiCalls::cloudInitialIssuesJql(false, false, false), hits({"EX-1", "EX-2"})),
        tempoLogTimeSearch(path, IssuesApiCalls::cloudInitialIssuesJql(false, false, true), noIcon),
        tempoLogTimeSearch(path, IssuesApiCalls::cloudInitialIssuesJql(true, false, false), "{}", 500),
    });
    useAccount(true);
    const auto outcome = runTask(IssuePickerGroupBuilder::getCloudInitialIssues(), std::chrono::seconds(30));
    const QList<Group> expected{{u"Recent"_s, {u"EX-1"_s, u"EX-2"_s}}, {u"Internal"_s, {u"EX-1"_s}},
                                {u"Assigned"_s, {}}, {u"Watched"_s, {}}};
    EXPECT_EQ(tempoLogTimeGroupsOf(outcome.filters), expected);
    EXPECT_EQ(outcome.filters.at(1).issues.at(0).iconUrl, QString());
    EXPECT_EQ(outcome.filters.at(0).issues.at(0).isFavorite, false);
    EXPECT_TRUE(outcome.favoriteIssueKeys.isEmpty());
    for (const auto &r : jira.requests()) {
        EXPECT_EQ(r.path, path);
        // Cloud asks for 25 hits a search, against 20 on Data Center.
        EXPECT_EQ(QJsonDocument::fromJson(r.body).object().value("maxResults").toInt(), 25);
    }
    EXPECT_EQ(searches().size(), 4);
    EXPECT_TRUE(searches().at(1).contains(u"issue.internal = \"TRUE\""_s));
}

// Only the work attributes are answered well here. The missing configuration, the stopped group
// build and the failed permission must each leave the form usable, so the end state is "loaded"
// and not "error".
TEST_F(TempoLogTimeTest, theBlocLoadsInOrderAndAFailedPermissionStillLoads)
{
    jira.setRoutes({
        Route::json(u"GET"_s, u"/rest/tempo-core/1/globalconfiguration/"_s, 404, "{}"),
        favorites("[]"),
        preference("{}", 500),
        Route::json(u"GET"_s, u"/rest/tempo-core/1/work-attribute"_s, 200,
                    R"([{"key":"_Account_","name":"Account","type":{"value":"ACCOUNT"},"required":true}])"),
        Route::json(u"GET"_s, u"/rest/api/2/mypermissions/"_s, 500, "{}"),
    });
    useAccount(false);
    TempoLogtimeBloc bloc;
    QList<QString> kinds;
    QObject::connect(&bloc, &bloc::BlocBase::stateChanged, [&] { kinds << bloc.stateMap().value(u"kind"_s).toString(); });
    bloc.load(u"DEMO-1"_s);
    // The wait ends on any kind other than "loading", an error included, so the assertion after it
    // is what decides whether the load succeeded.
    waitUntil([&] { return bloc.stateMap().value(u"kind"_s) != u"loading"_s; }, std::chrono::seconds(20));
    const QVariantMap state = bloc.stateMap();
    ASSERT_EQ(state.value(u"kind"_s).toString(), u"loaded"_s);
    // The whole map is compared: with the configuration answered by 404, the permission is its
    // only entry. A permission that could not be read counts as false, so logging for others is
    // not offered.
    EXPECT_EQ(state.value(u"configuration"_s).toMap(),
              (QVariantMap{{u"userPermissionToLogWorkOnOthers"_s, false}}));
    EXPECT_EQ(state.value(u"workAttributes"_s).toList().size(), 1);
    auto *groups = qobject_cast<TempoIssueGroups *>(state.value(u"groups"_s).value<QObject *>());
    // The cast gives null if the state holds no object of this type. The assertion ends the test
    // there, before the pointer is used.
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->count(), 0);
    QStringList paths;
    for (const auto &r : jira.requests())
        paths << r.path;
    EXPECT_EQ(paths, (QStringList{u"/rest/tempo-core/1/globalconfiguration/"_s, u"/rest/tempo-core/1/favorites/issue/"_s,
                                  u"/rest/api/2/mypreferences"_s, u"/rest/tempo-core/1/work-attribute"_s,
                                  u"/rest/api/2/mypermissions/"_s}));
    // The permission request comes last in the chain, so last() picks it. It has to carry the key
    // handed to load(), as the right is asked for that issue.
    EXPECT_EQ(jira.requests().last().queryValue(u"permissions"_s), u"PROJECT_LOG_WORK_FOR_OTHERS"_s);
    EXPECT_EQ(jira.requests().last().queryValue(u"issueKey"_s), u"DEMO-1"_s);
}

// The counterpart of the test above. A configuration answered by 404 still loads, but a 401 on
// Cloud or a configuration that is no object ends in an error, as do work attributes that are
// refused or lack their list.
TEST_F(TempoLogTimeTest, theBlocFailsOnTheConfigurationOrTheWorkAttributes)
{
    const struct {
        const char *name;
        bool cloud;
        QList<Route> routes;
        // Whether the case asks for the Tempo token. The count is compared exactly, so asking
        // twice fails as much as not asking.
        bool tokenScreen;
    } cases[] = {
        {"Cloud 401 opens the token screen", true,
         {Route::json(u"GET"_s, u"/tempo-api/4/globalconfiguration"_s, 401, "{}")}, true},
        {"configuration not an object", false,
         {Route::json(u"GET"_s, u"/rest/tempo-core/1/globalconfiguration/"_s, 200, "[1]")}, false},
        {"work attributes refused", false,
         {Route::json(u"GET"_s, u"/rest/tempo-core/1/globalconfiguration/"_s, 200, "{}"), favorites("[]"),
          preference("{}", 500), Route::json(u"GET"_s, u"/rest/tempo-core/1/work-attribute"_s, 403, "{}")}, false},
        {"Cloud work attributes without results", true,
         {Route::json(u"GET"_s, u"/tempo-api/4/globalconfiguration"_s, 200, "{}"),
          Route::json(u"GET"_s, u"/tempo-api/4/work-attributes"_s, 200, R"({"values":[]})")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all cases. Without clearing it, the token event of the first
        // case would be counted in the second, which expects none.
        ui->events.clear();
        jira.clearRequests();
        jira.setRoutes(c.routes);
        useAccount(c.cloud);
        TempoLogtimeBloc bloc;
        bloc.load(QString());
        waitUntil([&] { return bloc.stateMap().value(u"kind"_s) != u"loading"_s; }, std::chrono::seconds(30));
        EXPECT_EQ(bloc.stateMap().value(u"kind"_s).toString(), u"error"_s);
        EXPECT_EQ(ui->events.count(u"tempoToken"_s), c.tokenScreen ? 1 : 0);
    }
}

namespace {

// One filled form for all four kinds of body. The durations are given as typed text, so building
// the body has to convert them: "1h 30m" to 5400 seconds, "1h" to 3600 and "0h" to 0.
TempoLogTimeSaveInputs baseInputs(bool cloud, bool edit)
{
    TempoLogTimeSaveInputs in;
    in.cloud = cloud;
    in.edit = edit;
    in.issueId = u"10001"_s;
    in.description = u"Pairing"_s;
    in.worked = u"1h 30m"_s;
    in.billable = u"1h"_s;
    in.remainingEstimate = u"0h"_s;
    in.date = u"2024-05-06"_s;
    in.endDate = u"2024-05-08"_s;
    in.start = QTime(9, 5);
    // The second attribute has no chosenValue and must not appear in any body. The third holds a
    // boolean, which has to be sent as true and not as the text "true".
    in.workAttributes = {
        QVariantMap{{u"key"_s, u"_Account_"_s}, {u"name"_s, u"Account"_s}, {u"id"_s, 3}, {u"chosenValue"_s, u"ACC"_s}},
        QVariantMap{{u"key"_s, u"_Untouched_"_s}, {u"name"_s, u"Untouched"_s}, {u"id"_s, 4}},
        QVariantMap{{u"key"_s, u"_Overtime_"_s}, {u"name"_s, u"Overtime"_s}, {u"id"_s, 5}, {u"chosenValue"_s, true}},
    };
    // Decides whether billableSeconds is written at all; the billable text alone does not bring it
    // in.
    in.billableConfigured = true;
    in.accountId = u"acc-1"_s;
    in.workerKey = u"JIRAUSER1"_s;
    return in;
}

} // namespace

// The bodies differ in more than names. Cloud lists its attributes, while Data Center keys them
// and adds name and id. A new worklog names its issue and an edit does not. New Data Center
// worklogs send dates with a time, edits the bare date. A new Cloud worklog sends a null remaining
// estimate even with "0h" typed, whereas the Cloud edit sends 0.
TEST(LogTempoTimeFormSave, theFourBodies)
{
    const struct {
        const char *name;
        bool cloud, edit;
        const char *body;
    } cases[] = {
        {"new Cloud worklog", true, false,
         R"({"attributes":[{"key":"_Account_","value":"ACC"},{"key":"_Overtime_","value":true}],"authorAccountId":"acc-1","description":"Pairing","issueId":"10001","remainingEstimateSeconds":null,"startDate":"2024-05-06","startTime":"09:05:00","timeSpentSeconds":5400,"billableSeconds":3600})"},
        {"new Data Center worklog", false, false,
         R"({"attributes":{"_Account_":{"name":"Account","value":"ACC","workAttributeId":3},"_Overtime_":{"name":"Overtime","value":true,"workAttributeId":5}},"originId":-1,"originTaskId":"10001","worker":"JIRAUSER1","comment":"Pairing","started":"2024-05-06T09:05:00.000","timeSpentSeconds":5400,"remainingEstimate":0,"endDate":"2024-05-08T00:00:00.000","billableSeconds":3600})"},
        {"Data Center edit", false, true,
         R"({"attributes":{"_Account_":{"name":"Account","value":"ACC","workAttributeId":3},"_Overtime_":{"name":"Overtime","value":true,"workAttributeId":5}},"workerId":"JIRAUSER1","comment":"Pairing","started":"2024-05-06","timeSpentSeconds":5400,"remainingEstimate":0,"endDate":"2024-05-08","billableSeconds":3600})"},
        {"Cloud edit", true, true,
         R"({"attributes":[{"key":"_Account_","value":"ACC"},{"key":"_Overtime_","value":true}],"description":"Pairing","authorAccountId":"acc-1","remainingEstimateSeconds":0,"startDate":"2024-05-06","timeSpentSeconds":5400,"startTime":"09:05:00","billableSeconds":3600})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The text compares key order too.
        EXPECT_EQ(LogTempoTimeForm::buildBody(baseInputs(c.cloud, c.edit)).serialize().toStdString(), c.body);
    }
    // Without billable hours configured there is no "billableSeconds"; a
    // cleared Billable is sent as 0 when they are.
    auto in = baseInputs(false, false);
    in.billableConfigured = false;
    EXPECT_FALSE(LogTempoTimeForm::buildBody(in).serialize().contains("billableSeconds"));
    in.billableConfigured = true;
    // Three optional inputs are emptied together, and they do not end up alike: billable becomes
    // 0, while the end date and the remaining estimate stay in the body as null.
    in.billable.reset();
    in.endDate.reset();
    in.remainingEstimate.reset();
    const QByteArray text = LogTempoTimeForm::buildBody(in).serialize();
    EXPECT_TRUE(text.contains(R"("billableSeconds":0)"));
    EXPECT_TRUE(text.contains(R"("endDate":null)"));
    EXPECT_TRUE(text.contains(R"("remainingEstimate":null)"));
}

// The "errors" value may be a text, a list of messages, which are joined by line breaks, or an
// object, whose values are shown without their keys. Anything else gives an empty text, which
// leaves the choice of a general message to the caller.
TEST(LogTempoTimeFormSave, errorTexts)
{
    EXPECT_EQ(LogTempoTimeForm::errorsText(R"({"errors":"Closed period"})"), u"Closed period"_s);
    EXPECT_EQ(LogTempoTimeForm::errorsText(R"({"errors":[{"message":"a"},{"message":"b"}]})"), u"a\nb"_s);
    EXPECT_EQ(LogTempoTimeForm::errorsText(R"({"errors":{"worker":"No such user"}})"), u"No such user"_s);
    EXPECT_EQ(LogTempoTimeForm::errorsText(R"({"message":"x"})"), QString());
    EXPECT_EQ(LogTempoTimeForm::errorsText("not json"), QString());
}

namespace {

// Runs one save of the form and returns the messages it showed.
QStringList saveOnce(LogTempoTimeForm &form)
{
    QStringList messages;
    // Connected before save(), because a failed check can report its message while save() is still
    // running, and a later connection would miss it.
    auto c = QObject::connect(&form, &LogTempoTimeForm::message, [&](const QString &m) { messages << m; });
    form.save();
    // Both conditions are needed: a message alone does not show that the form is ready for another
    // save, and an idle form alone does not show that anything was reported.
    waitUntil([&] { return !messages.isEmpty() && !form.busy(); }, std::chrono::seconds(20));
    // The handler writes to a local list. Several tests save the same form repeatedly, so a
    // connection left behind would write to a list that no longer exists.
    QObject::disconnect(c);
    return messages;
}

} // namespace

// Each step mends one fault and leaves the next, so the messages show the order of the checks:
// issue, time format, zero time, date. No route is set, and at the end not one request may have
// been sent.
TEST_F(TempoLogTimeTest, theSaveChecksInOrderBeforeSendingAnything)
{
    useAccount(false);
    jira.setRoutes({});
    LogTempoTimeForm form;
    EXPECT_EQ(saveOnce(form), QStringList{u"Please choose an issue"_s});
    form.chooseIssue({{u"key"_s, u"DEMO-1"_s}, {u"id"_s, u"10001"_s}});
    form.editWorked(QString()); // typed and removed: empty, not a duration
    EXPECT_EQ(saveOnce(form), QStringList{u"Invalid time spent. Use the format 3w 4d 12h 30m"_s});
    form.editWorked(u"2h"_s);
    // The time worked is valid now, so the message must come from Billable. Both fields share the
    // same format message.
    form.editBillable(u"abc"_s);
    EXPECT_EQ(saveOnce(form), QStringList{u"Invalid time spent. Use the format 3w 4d 12h 30m"_s});
    form.clearBillable();
    // "0h" is a readable duration, so it passes the format check and fails the later one for a
    // time above zero. Billable is empty here and cannot cause the message.
    form.editWorked(u"0h"_s);
    form.clearBillable();
    EXPECT_EQ(saveOnce(form), QStringList{u"Please enter a valid time worked"_s});
    form.editWorked(u"2h "_s);
    form.clearDate();
    EXPECT_EQ(saveOnce(form), QStringList{u"Please select a date"_s});
    EXPECT_TRUE(jira.requests().isEmpty());
    EXPECT_EQ(form.worked(), u"2h"_s) << "the trailing blank goes";
}

// The picked issue has only a key. Saving first asks the site for its id and then logs on that id,
// since the body names the issue by id alone.
TEST_F(TempoLogTimeTest, aPickedIssueWithoutIdIsLookedUpThenLogged)
{
    jira.setRoutes({
        Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-2"_s, 200, R"({"id":"10002","key":"DEMO-2"})"),
        Route::json(u"POST"_s, u"/rest/tempo-timesheets/4/worklogs"_s, 200, "[{}]"),
        Route::json(u"GET"_s, u"/rest/api/2/issue/NOPE-1"_s, 404, R"({"errorMessages":["Issue does not exist"]})"),
    });
    useAccount(false);
    LogTempoTimeForm form;
    form.setUp({}, {}, {}, u"2024-05-06"_s);
    form.chooseIssue({{u"key"_s, u"DEMO-2"_s}, {u"summary"_s, u"Two"_s}});
    form.commitWorked(u"1d"_s);
    EXPECT_EQ(saveOnce(form), QStringList{u"Log time added successfully"_s});
    const auto posted = jira.requests().last();
    EXPECT_EQ(posted.method, u"POST"_s);
    const QJsonObject body = QJsonDocument::fromJson(posted.body).object();
    EXPECT_EQ(body.value("originTaskId").toString(), u"10002"_s);
    // A day counts as 8 hours: 1d is 8 * 3600 = 28800 seconds.
    EXPECT_EQ(body.value("timeSpentSeconds").toInt(), 28800);
    EXPECT_EQ(body.value("worker").toString(), u"user"_s);
    // The id found is also kept in the form's selected issue, not just used for the one body.
    EXPECT_EQ(form.selectedIssue().value(u"id"_s).toString(), u"10002"_s);

    // No id after the look-up: nothing is sent.
    jira.clearRequests();
    form.chooseIssue({{u"key"_s, u"NOPE-1"_s}});
    EXPECT_EQ(saveOnce(form), QStringList{u"The issue could not be found. Nothing was logged."_s});
    // The single request is the look-up itself. Clearing the record beforehand keeps the first
    // save's requests out of this count.
    EXPECT_EQ(jira.requests().size(), 1);
}

// The site's own error text is shown for a refused new worklog and for an edit answered with 403.
// An edit answered with 400 gets the general message even though the reply has a text, and a 404
// has its own message.
TEST_F(TempoLogTimeTest, answersOfNewWorklogsAndEdits)
{
    const struct {
        const char *name;
        bool cloud, edit;
        int status;
        const char *reply;
        const char *message;
        int tokenScreens;
    } cases[] = {
        {"new refused with errors", false, false, 400, R"({"errors":"Period closed"})", "Period closed", 0},
        {"new refused without errors", false, false, 500, "{}", "The worklog cannot be saved for some reason", 0},
        {"Cloud 401 opens the token screen once", true, false, 401, "{}", "The worklog cannot be saved for some reason", 1},
        {"edit saved", false, true, 200, "{}", "Log time edited successfully", 0},
        {"edit 400", false, true, 400, R"({"errors":"x"})", "The worklog cannot be saved for some reason", 0},
        {"edit 403", false, true, 403, R"({"errors":"Not yours"})", "Not yours", 0},
        {"edit 404", true, true, 404, "{}", "The worklog cannot be found", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui->events.clear();
        jira.clearRequests();
        // Edits are addressed by the Tempo id 901, never by the Jira id 10901 that the worklog
        // also carries. On Data Center the address of an edit ends in a slash and that of a new
        // worklog does not.
        const QString path = c.cloud ? (c.edit ? u"/tempo-api/4/worklogs/901"_s : u"/tempo-api/4/worklogs"_s)
                                     : (c.edit ? u"/rest/tempo-timesheets/4/worklogs/901/"_s
                                               : u"/rest/tempo-timesheets/4/worklogs"_s);
        jira.setRoutes({Route::json(c.edit ? u"PUT"_s : u"POST"_s, path, c.status, QByteArray(c.reply))});
        useAccount(c.cloud);
        LogTempoTimeForm form;
        // A timesheet's worklog carries both ids; Tempo's own API is addressed by the Tempo one.
        QVariantMap workLog{{u"tempoWorklogId"_s, 901}, {u"jiraWorklogId"_s, 10901}, {u"timeSpentSeconds"_s, 3600}, {u"startTime"_s, u"10:00:00"_s},
                            {u"startDate"_s, u"2024-05-06"_s},
                            {u"issue"_s, QVariantMap{{u"key"_s, u"DEMO-1"_s}, {u"id"_s, 10001}}}};
        // An edit is set up from the worklog, a new entry from the chosen issue. The form gets one
        // or the other, and that decides between PUT and POST.
        if (c.edit)
            form.setUp({}, {}, workLog, {});
        else
            form.setUp({{u"key"_s, u"DEMO-1"_s}, {u"id"_s, u"10001"_s}}, {}, {}, {});
        form.commitWorked(u"1h"_s);
        // The spy has to exist before the save, or the signal would go uncounted.
        QSignalSpy saved(&form, &LogTempoTimeForm::saved);
        EXPECT_EQ(saveOnce(form), QStringList{QString::fromUtf8(c.message)});
        // Only a worklog Tempo took leaves the form as the site holds it.
        EXPECT_EQ(saved.count(), c.status == 200 ? 1 : 0);
        // One write (a new worklog is preceded by a read of the user's worklogs that day).
        QList<fake::RecordedRequest> writes;
        for (const auto &r : jira.requests())
            if (r.method != u"GET"_s)
                writes << r;
        // An assertion rather than an expectation, because first() on the next line must not be
        // called on an empty list.
        ASSERT_EQ(writes.size(), 1);
        EXPECT_EQ(writes.first().path, path);
        EXPECT_EQ(ui->events.count(u"tempoToken"_s), c.tokenScreens);
        EXPECT_FALSE(form.busy());
    }
}

// An edit whose answer is lost (the connection closes after the request):
// the worklog is read back from Tempo and the form says what it holds; only a
// held edit leaves the form as saved, and the edit is sent once.
TEST_F(TempoLogTimeTest, anEditWhoseAnswerIsLostIsToldByWhatTempoHolds)
{
    const struct {
        const char *name;
        bool cloud;
        int status;       // of Tempo's answer to the read-back
        // The two sites describe a worklog differently. Cloud has startDate, startTime and
        // description; Data Center has one "started" text and a comment. The comparison has to
        // understand both, or a held edit would be reported as lost.
        const char *held; // the worklog it holds
        const char *message;
    } cases[] = {
        {"Cloud holds the edit", true, 200,
         R"({"tempoWorklogId":901,"timeSpentSeconds":7200,"startDate":"2024-05-06","startTime":"10:00:00","description":""})",
         "The site did not answer, but it holds your change to the work log."},
        {"Cloud keeps the old time", true, 200,
         R"({"tempoWorklogId":901,"timeSpentSeconds":3600,"startDate":"2024-05-06","startTime":"10:00:00","description":""})",
         "The site did not answer, and it does not hold your change to the work log. Save it again."},
        {"Data Center holds the edit", false, 200,
         R"({"tempoWorklogId":901,"timeSpentSeconds":7200,"started":"2024-05-06 10:00:00.000","comment":""})",
         "The site did not answer, but it holds your change to the work log."},
        {"Data Center cannot be read", false, 503, R"({"errors":"down"})",
         "The site did not answer, and what it now holds could not be read. Look again before you try again."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira.clearRequests();
        const QString path = c.cloud ? u"/tempo-api/4/worklogs/901"_s : u"/rest/tempo-timesheets/4/worklogs/901/"_s;
        Route lost = Route::json(u"PUT"_s, path, 200, "{}");
        lost.drop = true;
        // On Data Center the read has no trailing slash although the write has one, so the two
        // paths cannot be shared. On Cloud they are equal and only the method differs.
        const QString readPath = c.cloud ? u"/tempo-api/4/worklogs/901"_s : u"/rest/tempo-timesheets/4/worklogs/901"_s;
        jira.setRoutes({lost, Route::json(u"GET"_s, readPath, c.status, QByteArray(c.held))});
        useAccount(c.cloud);
        LogTempoTimeForm form;
        QVariantMap workLog{{u"tempoWorklogId"_s, 901}, {u"jiraWorklogId"_s, 10901}, {u"timeSpentSeconds"_s, 3600},
                            {u"startTime"_s, u"10:00:00"_s}, {u"startDate"_s, u"2024-05-06"_s},
                            {u"issue"_s, QVariantMap{{u"key"_s, u"DEMO-1"_s}, {u"id"_s, 10001}}}};
        form.setUp({}, {}, workLog, {});
        form.commitWorked(u"2h"_s);
        QSignalSpy saved(&form, &LogTempoTimeForm::saved);
        EXPECT_EQ(saveOnce(form), QStringList{QString::fromUtf8(c.message)});
        // The expected signal is taken from the message: only the texts with "but it holds" report
        // a held edit. Rewording them means changing this test as well.
        EXPECT_EQ(saved.count(), QString::fromUtf8(c.message).contains(u"but it holds"_s) ? 1 : 0);
        QStringList calls;
        for (const auto &r : jira.requests())
            calls << r.method + u' ' + r.path;
        // The exact list rules out a repeated PUT. A lost answer does not mean a lost edit, so the
        // form must read before anyone decides to send again.
        EXPECT_EQ(calls, (QStringList{u"PUT "_s + path, u"GET "_s + readPath})) << "one edit, then one read of Tempo";
        if (c.cloud) {
            for (const auto &r : jira.requests())
                EXPECT_TRUE(r.header(u"authorization"_s).value_or(QString()).startsWith(u"Bearer "_s)) << "Tempo's own token";
        }
        EXPECT_FALSE(form.busy());
    }
}

// A new worklog whose answer is lost: the user's worklogs of that day, read
// before it was sent and again after, tell whether Tempo holds it; it is sent
// once.
TEST_F(TempoLogTimeTest, aNewWorklogWhoseAnswerIsLostIsToldByWhatTempoHolds)
{
    const struct {
        const char *name;
        bool cloud;
        // With 503 here there is no earlier list to compare with. Even though the later list holds
        // the new worklog, the form must say that it could not be read.
        int beforeStatus; // of the read before the worklog is sent
        bool held;        // the read after holds a new worklog on the issue
        const char *message;
    } cases[] = {
        {"Cloud holds it", true, 200, true, "The site did not answer, but it holds your work log."},
        {"Cloud does not", true, 200, false,
         "The site did not answer, and it does not hold your work log. Log it again."},
        {"Data Center holds it", false, 200, true, "The site did not answer, but it holds your work log."},
        {"the worklogs before are not known", false, 503, true,
         "The site did not answer, and what it now holds could not be read. Look again before you try again."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useAccount(c.cloud);
        const QString list = c.cloud ? u"/tempo-api/4/worklogs/user/5b10a2844c20165700ede21g"_s : u"/rest/tempo-timesheets/3/worklogs"_s;
        const QString post = c.cloud ? u"/tempo-api/4/worklogs"_s : u"/rest/tempo-timesheets/4/worklogs"_s;
        // Entry 9102 belongs to another issue. Cloud wraps the list in "results" while Data Center
        // sends the bare list, so the same entries are packed to suit the case.
        const auto worklogs = [&](bool withNew) {
            QJsonArray items{QJsonObject{{"tempoWorklogId", 9101}, {"issue", QJsonObject{{"id", 10001}}}, {"timeSpentSeconds", 3600}},
                             QJsonObject{{"tempoWorklogId", 9102}, {"issue", QJsonObject{{"id", 10002}}}, {"timeSpentSeconds", 3600}}};
            if (withNew)
                items.append(QJsonObject{{"tempoWorklogId", 9103}, {"issue", QJsonObject{{"id", 10001}}}, {"timeSpentSeconds", 3600}});
            const QJsonDocument doc = c.cloud ? QJsonDocument(QJsonObject{{"results", items}}) : QJsonDocument(items);
            return doc.toJson(QJsonDocument::Compact);
        };
        // The write reaches the site, which closes the connection a moment later.
        Route lost = Route::json(u"POST"_s, post, 200, "{}");
        lost.drop = true;
        // The delay leaves time to swap the list after the POST has been recorded and before the
        // form reads again. Without it the second read could still find the old list and report a
        // held worklog as missing.
        lost.delayMs = 800;
        jira.setRoutes({lost, Route::json(u"GET"_s, list, c.beforeStatus, c.beforeStatus == 200 ? worklogs(false) : "{}")});
        // The wait below looks for a recorded POST. One left from the case before, which may have
        // the same path, would end that wait before this worklog is sent.
        jira.clearRequests();
        LogTempoTimeForm form;
        form.setUp({{u"key"_s, u"DEMO-1"_s}, {u"id"_s, u"10001"_s}}, {}, {}, {});
        form.commitWorked(u"1h"_s);
        QSignalSpy saved(&form, &LogTempoTimeForm::saved);
        QStringList messages;
        QObject::connect(&form, &LogTempoTimeForm::message, &form, [&](const QString &m) { messages << m; });
        // The save is started directly and not through saveOnce, because the routes have to change
        // while it is still running.
        form.save();
        // Once the worklog is sent (after the worklogs before were read and answered), Tempo holds what the
        // case says. (Waiting for the read's arrival alone, the read could be answered with the new list.)
        ASSERT_TRUE(waitUntil([&] {
            for (const auto &r : jira.requests())
                if (r.method == u"POST"_s && r.path == post)
                    return true;
            return false;
        }, std::chrono::seconds(10)));
        // From here on the list is answered with 200 and holds 9103 only if the case says so. For
        // the case with the failed first read, this shows that a good second read alone is not
        // enough.
        jira.setRoutes({lost, Route::json(u"GET"_s, list, 200, worklogs(c.held))});
        ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty() && !form.busy(); }, std::chrono::seconds(20)));
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(saved.count(), QString::fromUtf8(c.message).contains(u"but it holds"_s) ? 1 : 0);
        int posts = 0;
        for (const auto &r : jira.requests())
            posts += r.method == u"POST"_s;
        EXPECT_EQ(posts, 1) << "one press, one write";
    }
}

// A save the user stops waiting for: the form keeps its values and says
// what Tempo holds then (one not holding it yet may still take it); Tempo's
// answer after the stop is told (unless the read-back told it already) and
// makes the values the site's. One write each time.
TEST_F(TempoLogTimeTest, aSaveWhoseWaitIsStoppedIsToldByWhatTempoHoldsAndThenByItsLateAnswer)
{
    const QString stoppedNotYet = u"You stopped waiting, and the site does not hold the change yet. It may still take it: "
                                  "look again in a moment before you try again."_s;
    const QString late = u"The site has answered now: it holds your change."_s;
    const QString list = u"/rest/tempo-timesheets/3/worklogs"_s;
    // The list is the same before and after the POST, so the comparison finds no new worklog and
    // the form reports it as not held yet.
    const QByteArray before = R"([{"tempoWorklogId":9101,"issue":{"id":10001},"timeSpentSeconds":3600}])";
    const struct {
        const char *name;
        bool edit;
        QByteArray held; // what the read-back finds
        QStringList told;
    } cases[] = {
        {"edit not yet held, then answered", true,
         R"({"tempoWorklogId":901,"timeSpentSeconds":3600,"started":"2024-05-06 10:00:00.000","comment":""})",
         {stoppedNotYet, late}},
        {"edit held at once", true,
         R"({"tempoWorklogId":901,"timeSpentSeconds":7200,"started":"2024-05-06 10:00:00.000","comment":""})",
         {u"The site did not answer, but it holds your change to the work log."_s}},
        {"new worklog not yet held, then answered", false, before, {stoppedNotYet, late}},
    };
    useAccount(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString write = c.edit ? u"/rest/tempo-timesheets/4/worklogs/901/"_s : u"/rest/tempo-timesheets/4/worklogs"_s;
        Route slow = Route::json(c.edit ? u"PUT"_s : u"POST"_s, write, 200, c.edit ? "{}" : "[{}]");
        // Long enough for the test to stop the wait and for the read-back to finish before the
        // answer to the write arrives.
        slow.delayMs = 1500;
        jira.setRoutes({slow, Route::json(u"GET"_s, c.edit ? u"/rest/tempo-timesheets/4/worklogs/901"_s : list, 200, c.held)});
        jira.clearRequests();
        LogTempoTimeForm form;
        if (c.edit)
            form.setUp({}, {}, {{u"tempoWorklogId"_s, 901}, {u"timeSpentSeconds"_s, 3600}, {u"started"_s, u"2024-05-06 10:00:00.000"_s},
                                {u"issue"_s, QVariantMap{{u"key"_s, u"DEMO-1"_s}, {u"id"_s, 10001}}}}, {});
        else
            form.setUp({{u"key"_s, u"DEMO-1"_s}, {u"id"_s, u"10001"_s}}, {}, {}, u"2024-05-06"_s);
        form.commitWorked(u"2h"_s);
        QSignalSpy saved(&form, &LogTempoTimeForm::saved);
        QStringList told;
        QObject::connect(&form, &LogTempoTimeForm::message, &form, [&](const QString &m) { told << m; });
        const QString method = c.edit ? u"PUT"_s : u"POST"_s;
        // Counts only the writes of this case's method, so the reads before and after do not
        // disturb the check for a single write.
        const auto writes = [&] {
            int n = 0;
            for (const auto &r : jira.requests())
                n += r.method == method;
            return n;
        };
        form.save();
        // Both are awaited: the form must be in its waiting state, and the write must have reached
        // the site. Stopping any earlier would test a save that was never sent.
        ASSERT_TRUE(waitUntil([&] { return form.waiting() && writes() == 1; }, std::chrono::seconds(10)));
        form.save(); // a second press while it waits sends nothing
        form.stopWaiting();
        ASSERT_TRUE(waitUntil([&] { return !told.isEmpty() && !form.busy(); }, std::chrono::seconds(10)));
        EXPECT_EQ(told.first(), c.told.first());
        // One expected message means the read-back found the change, so the form counts as saved
        // at once. With two expected, the signal has to wait for the late answer.
        EXPECT_EQ(saved.count(), c.told.size() == 1 ? 1 : 0) << "not saved while Tempo does not hold it";
        EXPECT_EQ(form.worked(), u"2h"_s) << "the form keeps its values";
        ASSERT_TRUE(waitUntil([&] { return told.size() == c.told.size(); }, std::chrono::seconds(10)));
        // When the change was already told, 1800 ms outlasts the 1500 ms delay, so the late answer
        // has arrived and would show as a second message. In the other cases it has already been
        // told, and a short pause is enough.
        spin(c.told.size() == 1 ? 1800 : 100); // a late answer of a told save adds nothing
        EXPECT_EQ(told, c.told);
        // Each case ends with exactly one signal, whether the read-back or the late answer brought
        // it. A held edit must not be announced again when its answer arrives.
        EXPECT_EQ(saved.count(), 1);
        EXPECT_FALSE(form.waiting());
        EXPECT_EQ(writes(), 1) << "one press, one write";
    }
}

// On the page: an edit still waiting after 3 s offers Cancel below the form;
// a click on it says what Tempo holds and the page stays with the typed time.
TEST_F(TempoLogTimeTest, theFormsCancelOnAWaitingSaveKeepsThePageAndItsValues)
{
    useAccount(false);
    Route slow = Route::json(u"PUT"_s, u"/rest/tempo-timesheets/4/worklogs/901/"_s, 200, "{}");
    // Twice the 3 s after which the wait is shown, so Cancel can be clicked while the answer is
    // still outstanding.
    slow.delayMs = 6000;
    // The first five routes serve the page's load chain, which gets through with a missing
    // configuration and no groups. The last is the read-back: it still holds 3600 seconds against
    // the 7200 typed.
    jira.setRoutes({
        Route::json(u"GET"_s, u"/rest/tempo-core/1/globalconfiguration/"_s, 404, "{}"),
        favorites("[]"),
        preference("{}", 500),
        Route::json(u"GET"_s, u"/rest/tempo-core/1/work-attribute"_s, 200, "[]"),
        Route::json(u"GET"_s, u"/rest/api/2/mypermissions/"_s, 500, "{}"),
        slow,
        Route::json(u"GET"_s, u"/rest/tempo-timesheets/4/worklogs/901"_s, 200,
                    R"({"tempoWorklogId":901,"timeSpentSeconds":3600,"started":"2024-05-06 10:00:00.000","comment":""})"),
    });
    // Created after the routes and the account are set, because the page starts asking the site as
    // soon as it is opened.
    NavigatorHarness h(QSize(900, 800));
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    const QVariantMap workLog{{u"tempoWorklogId"_s, 901}, {u"timeSpentSeconds"_s, 3600}, {u"started"_s, u"2024-05-06 10:00:00.000"_s},
                              {u"issue"_s, QVariantMap{{u"key"_s, u"DEMO-1"_s}, {u"id"_s, 10001}}}};
    h.navigator()->pushRoute(QUrl(u"qrc:/Orvane/screens/tempo_time_sheets_screen/log_time/view/LogTempoTimeScreen.qml"_s),
                             {{u"workLog"_s, workLog}});
    ASSERT_TRUE(h.waitForItem(u"logTempoTimeForm"_s));
    h.waitIdle();
    QQuickItem *screen = h.item(u"logTempoTimeScreen"_s);
    ASSERT_TRUE(screen);
    // The form belongs to the screen and is reached through its property. The test sets the time
    // on it directly but saves and cancels by clicks, as those are what it checks on the page.
    auto *form = qobject_cast<LogTempoTimeForm *>(screen->property("form").value<QObject *>());
    ASSERT_TRUE(form);
    form->commitWorked(u"2h"_s);
    ASSERT_TRUE(h.waitForItem(u"pageAction"_s));
    h.click(h.item(u"pageAction"_s));
    ASSERT_TRUE(h.waitForItem(u"logTempoTimeWaiting"_s)) << "the wait is shown after 3 s";
    EXPECT_EQ(h.item(u"pageAction"_s), nullptr) << "no second save while it waits";
    h.save(u"tempo_log_time_waiting"_s);
    ASSERT_TRUE(h.item(u"logTempoTimeWaitCancel"_s));
    h.click(h.item(u"logTempoTimeWaitCancel"_s));
    ASSERT_TRUE(waitUntil([&] { return !form->busy(); }));
    // The text is read from the screen and not from the form, which shows that the message got
    // through to the page.
    EXPECT_EQ(screen->property("lastMessage").toString(),
              u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a "
              "moment before you try again."_s);
    EXPECT_EQ(h.item(u"logTempoTimeWaiting"_s), nullptr);
    EXPECT_NE(h.item(u"logTempoTimeWorked"_s), nullptr) << "the page stays";
    EXPECT_EQ(form->worked(), u"2h"_s);
    h.save(u"tempo_log_time_wait_stopped"_s);
    int puts = 0;
    for (const auto &r : jira.requests())
        puts += r.method == u"PUT"_s;
    EXPECT_EQ(puts, 1) << "one press, one write";
}

// The order of calls matters here: the search is request one, and the two favourite changes follow
// as requests two and three.
TEST_F(TempoLogTimeTest, thePickerSearchesAndStarsFavourites)
{
    useAccount(false);
    jira.setRoutes({
        Route::json(u"GET"_s, u"/rest/api/2/issue/picker"_s, 200,
                    R"({"sections":[{"id":"cs","issues":[{"key":"DEMO-3","summaryText":"Three","img":"/i/3.png"}]},{"id":"hs","issues":[{"key":"DEMO-1","summaryText":"One","img":"/i/1.png"}]}]})"),
        Route::json(u"PUT"_s, u"/rest/tempo-core/1/favorites/issue/DEMO-2"_s, 200, ""),
        Route::json(u"DELETE"_s, u"/rest/tempo-core/1/favorites/issue/DEMO-2"_s, 204, ""),
    });
    TempoLogTimeFilter recent{{TempoLogTimeIssue{u"DEMO-2"_s, u"Two"_s, {}, u"10002"_s, false}}, u"Recent"_s};
    TempoLogTimeFilter favorite{{}, u"Favorite"_s};
    // The last argument is the index of the favourites group, here 1. Starring an issue changes
    // that group and leaves Recent as it is.
    TempoIssueGroups groups({recent, favorite}, {}, 1);
    IssuePickerController picker;
    picker.setGroups(&groups);
    picker.openSheet();
    EXPECT_EQ(picker.body(), u"group"_s);
    picker.search(u"DEM"_s);
    EXPECT_TRUE(picker.busy());
    waitUntil([&] { return !picker.busy(); }, std::chrono::seconds(10));
    // The "hs" section of the answer becomes the history results and "cs" the current ones,
    // whatever their order in the reply. The image paths have no host and get the site's address
    // in front.
    ASSERT_EQ(picker.historyResults().size(), 1);
    EXPECT_EQ(picker.historyResults().at(0).toMap().value(u"iconUrl"_s).toString(), jira.httpUrl() + u"/i/1.png"_s);
    EXPECT_EQ(picker.currentResults().at(0).toMap().value(u"key"_s).toString(), u"DEMO-3"_s);
    EXPECT_EQ(jira.requests().first().queryValue(u"query"_s), u"DEM"_s);

    // Marking joins the favourites group; unmarking leaves it. PUT, then DELETE.
    picker.toggleFavorite(recent.issues.first().toMap());
    // Checked without waiting: the group changes as soon as the star is pressed, before the site
    // has answered.
    EXPECT_EQ(groups.issuesOf(1).size(), 1);
    EXPECT_TRUE(picker.isFavorite(u"DEMO-2"_s));
    picker.toggleFavorite(recent.issues.first().toMap());
    EXPECT_TRUE(groups.issuesOf(1).isEmpty());
    // Three requests are the search, the PUT and the DELETE. The second press came without waiting
    // for the first answer, so the order of the two methods is worth checking.
    waitUntil([&] { return jira.requests().size() >= 3; }, std::chrono::seconds(10));
    QStringList methods;
    for (const auto &r : jira.requests())
        if (r.path.contains(u"favorites"_s))
            methods << r.method;
    EXPECT_EQ(methods, (QStringList{u"PUT"_s, u"DELETE"_s}));

    // An empty group list: an empty bar and "No issues".
    TempoIssueGroups none({}, {}, -1);
    picker.setGroups(&none);
    picker.openSheet();
    EXPECT_EQ(picker.body(), u"empty"_s);
    EXPECT_TRUE(picker.groupNames().isEmpty());
}
