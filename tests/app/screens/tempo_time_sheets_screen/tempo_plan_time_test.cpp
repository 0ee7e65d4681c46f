// The Tempo plan form against the local fake site: the load of its bloc (the
// picker groups, then the projects), the form's set-up from a day, an issue
// or a plan, the planned-time and period arithmetic, and the save with its
// checks, bodies and answers.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/screens/tempo_time_sheets_screen/plan_time/bloc/tempo_plantime_bloc.h"
#include "app/screens/tempo_time_sheets_screen/plan_time/project_picker/project_picker_controller.h"
#include "app/screens/tempo_time_sheets_screen/plan_time/view/plan_tempo_time_form.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <cstdlib>
#include <ctime>
#include <time.h>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::tempo;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

// Ids count up from 10001 and keys from P1. The total stays at 80 whatever the count, so a page of
// 50 tells its reader that 30 more projects exist.
QByteArray projectValues(int count)
{
    QJsonArray values;
    for (int i = 1; i <= count; ++i)
        values.append(QJsonObject{{"id", QString::number(10000 + i)},
                                  {"key", QString(u"P%1"_s.arg(i))},
                                  {"name", QString(u"Project %1"_s.arg(i))},
                                  {"avatarUrls", QJsonObject{{"48x48", QString(u"http://avatars/p%1.png"_s.arg(i))}}}});
    return QJsonDocument(QJsonObject{{"startAt", 0}, {"maxResults", 50}, {"total", 80}, {"values", values}})
        .toJson(QJsonDocument::Compact);
}

Route tempoPlanTimeRoute(const QString &method, const QString &path, QByteArray body, int status = 200)
{
    return Route::json(method, path, status, std::move(body));
}

// Data Center searches all post to one path, so only the jql in the body can tell two of these
// routes apart. A test that needs different answers for two groups gives each its exact jql text,
// order clause included.
Route tempoPlanTimeDcSearch(const QString &jql, QByteArray body, int status = 200)
{
    Route r = Route::json(u"POST"_s, u"/rest/api/2/search"_s, status, std::move(body));
    r.bodyMatch = QJsonObject{{"jql", jql}};
    return r;
}

const QByteArray kOneHit =
    R"({"startAt":0,"maxResults":20,"total":1,"issues":[{"id":"10001","key":"DEMO-1","fields":{"summary":"One","issuetype":{"iconUrl":"http://icons/task.png"}}}]})";

// A missing or foreign groups object gives a marker name instead of a null dereference, so the
// caller's comparison fails with readable text.
QStringList groupNames(const QVariantMap &state)
{
    auto *groups = qobject_cast<TempoIssueGroups *>(state.value(u"groups"_s).value<QObject *>());
    return groups ? groups->names() : QStringList{u"<no groups>"_s};
}

class TempoPlanTimeTest : public RequestPinTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first; the recorder is then put into the shared router, so each
        // test starts with a new one rather than the one the test before left there.
        RequestPinTest::SetUp();
        ResponseRouter::instance().setRecoveryUi(std::make_shared<RecordingRecoveryUi>());
    }

    // Runs one whole load against the given routes and returns the end state as plain values.
    // Requests are cleared and routes set before the bloc exists, so what the fake site has
    // recorded afterwards belongs to this load alone.
    QVariantMap load(const QList<Route> &routes, bool cloud)
    {
        jira.clearRequests();
        jira.setRoutes(routes);
        useAccount(cloud);
        TempoPlantimeBloc bloc;
        bloc.load();
        // The load is asynchronous, and "loaded" is also the kind it ends with when a request
        // fails, so this wait suits the failure tests as well.
        waitUntil([&] { return bloc.stateMap().value(u"kind"_s) == u"loaded"_s; }, std::chrono::seconds(30));
        QVariantMap state = bloc.stateMap();
        // The groups object belongs to the bloc: keep its names while it lives.
        state.insert(u"groupNames"_s, groupNames(state));
        // The map holds a bare object pointer, and the bloc is destroyed when this method returns.
        // Left in the map, the pointer would dangle in the caller's copy; groupNames carries the
        // names out instead.
        state.remove(u"groups"_s);
        return state;
    }

    // Method and path in the order of arrival, such as "GET /rest/api/2/project". The query is
    // left out, so a test that cares about parameters reads the request itself.
    QStringList paths() const
    {
        QStringList out;
        for (const auto &r : jira.requests())
            out << r.method + u' ' + r.path;
        return out;
    }
};

} // namespace

// The preferences name two sections, RECENT and FAVORITE. RECENT's search gets one hit, while
// FAVORITE's search for the favourite key DEMO-2 is answered with 400. The failed section must
// vanish without stopping the load, which still goes on to the projects.
TEST_F(TempoPlanTimeTest, dataCenterLoadsTheGroupsThenEveryProjectAndAFailedFavoritesSectionAddsNothing)
{
    const auto state = load(
        {tempoPlanTimeRoute(u"GET"_s, u"/rest/tempo-core/1/favorites/issue/"_s, R"(["DEMO-2"])"),
         tempoPlanTimeRoute(u"GET"_s, u"/rest/api/2/mypreferences"_s, R"({"key":"issuePickerSections","value":{"sections":["RECENT","FAVORITE"]}})"),
         tempoPlanTimeDcSearch(u"issuekey in issueHistory() order by lastViewed DESC"_s, kOneHit),
         tempoPlanTimeDcSearch(u"key in (\"DEMO-2\")"_s, R"({"errorMessages":["bad"]})", 400),
         tempoPlanTimeRoute(u"GET"_s, u"/rest/api/2/project"_s,
               R"([{"id":"10000","key":"DEMO","name":"Demo","avatarUrls":{"48x48":"http://a/demo.png"}},{"id":"10001","key":"OPS","name":"Operations"}])")},
        false);
    // The log form would put an empty "FAVORITE" group in the failed section's place.
    EXPECT_EQ(state.value(u"groupNames"_s).toStringList(), QStringList{u"RECENT"_s});
    // A project's name arrives as "summary" and its 48x48 avatar as "iconUrl", the same keys an
    // issue uses in the form.
    const QVariantList projects = state.value(u"projects"_s).toList();
    ASSERT_EQ(projects.size(), 2);
    EXPECT_EQ(projects.at(0).toMap(), (QVariantMap{{u"key"_s, u"DEMO"_s}, {u"summary"_s, u"Demo"_s},
                                                   {u"iconUrl"_s, u"http://a/demo.png"_s}, {u"id"_s, u"10000"_s}}));
    EXPECT_FALSE(projects.at(1).toMap().contains(u"iconUrl"_s)) << "no avatar, no icon";
    // Groups first, the projects last.
    const QStringList sent = paths();
    // An assertion that ends the test, because last() must not be called on an empty list.
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.last(), u"GET /rest/api/2/project"_s);
    EXPECT_EQ(sent.count(u"GET /rest/api/2/project"_s), 1);
    EXPECT_EQ(jira.requests().last().queryValue(u"expand"_s), u"description,lead,url,projectKeys"_s);
}

// The project search is the only route given, so the four groups have no prepared answers here.
// Their names must still be listed, and the project request must still follow them.
TEST_F(TempoPlanTimeTest, cloudOffersTheFirstFiftyProjectsByNameAfterTheFourGroups)
{
    const auto state = load({tempoPlanTimeRoute(u"GET"_s, u"/rest/api/3/project/search"_s, projectValues(50))}, true);
    EXPECT_EQ(state.value(u"groupNames"_s).toStringList(),
              (QStringList{u"Recent"_s, u"Internal"_s, u"Assigned"_s, u"Watched"_s}));
    EXPECT_EQ(state.value(u"projects"_s).toList().size(), 50);
    const auto last = jira.requests().last();
    EXPECT_EQ(last.path, u"/rest/api/3/project/search"_s);
    // The answer claims 80 projects but the form takes the first page only. Were a second page
    // fetched, the last query would start at 50 instead of 0.
    EXPECT_EQ(decodedQuery(last.query), u"maxResults=50&orderBy=name&startAt=0"_s);
    // Counts the group searches, one for each of the four names. The project search also has
    // "/search" in its path, so it is excluded by comparing with the last request.
    int searches = 0;
    for (const auto &r : jira.requests())
        searches += r.path.contains(u"/search"_s) && r.path != last.path;
    EXPECT_EQ(searches, 4);
}

// A 500 on the projects is not an error state of the bloc: the kind still becomes "loaded" and the
// list is empty. Both site types are run because they use different paths.
TEST_F(TempoPlanTimeTest, aFailedProjectRequestEndsTheLoadWithNoProjects)
{
    for (const bool cloud : {false, true}) {
        SCOPED_TRACE(cloud ? "Cloud" : "Data Center");
        const QString path = cloud ? u"/rest/api/3/project/search"_s : u"/rest/api/2/project"_s;
        const auto state = load({tempoPlanTimeRoute(u"GET"_s, path, R"({"errorMessages":["down"]})", 500)}, cloud);
        EXPECT_EQ(state.value(u"kind"_s).toString(), u"loaded"_s);
        EXPECT_TRUE(state.value(u"projects"_s).toList().isEmpty());
    }
}

// setUp takes an issue, a plan and a day, in that order, and empty arguments stand for "not
// given". The three parts below fill one argument at a time.
TEST_F(TempoPlanTimeTest, theSetUpFromADayAnIssueOrAPlan)
{
    useAccount(false);
    const QString base = jira.httpUrl();
    {
        PlanTempoTimeForm form;
        // The day comes in as a full date and time and is cut to its date. It goes into the issue
        // set and the project set alike, so changing the tab keeps the day.
        form.setUp({}, {}, u"2024-05-06T00:00:00.000"_s);
        EXPECT_FALSE(form.editMode());
        EXPECT_EQ(form.tab(), 0);
        EXPECT_EQ(form.values(PlanTempoTimeForm::IssueSet).startDay, u"2024-05-06"_s);
        EXPECT_EQ(form.values(PlanTempoTimeForm::ProjectSet).startDay, u"2024-05-06"_s);
    }
    // An icon path relative to the site gets the site's address in front, while an address that is
    // already absolute must not get it twice.
    const struct {
        const char *name;
        QString icon;
        QString shown;
    } icons[] = {
        {"relative to the site", u"/images/icons/issuetypes/task.png"_s, base + u"/images/icons/issuetypes/task.png"_s},
        {"already absolute", base + u"/images/bug.png"_s, base + u"/images/bug.png"_s},
    };
    for (const auto &c : icons) {
        SCOPED_TRACE(c.name);
        PlanTempoTimeForm form;
        // isFavorite belongs to the picker's rows and must not survive into the form's selection,
        // whereas the id must, since a save sends it.
        form.setUp({{u"key"_s, u"DEMO-1"_s}, {u"summary"_s, u"One"_s}, {u"iconUrl"_s, c.icon}, {u"id"_s, u"10001"_s},
                    {u"isFavorite"_s, true}},
                   {}, {});
        const QVariantMap issue = form.selectedIssue();
        EXPECT_EQ(issue.value(u"iconUrl"_s).toString(), c.shown);
        EXPECT_EQ(issue.value(u"id"_s).toString(), u"10001"_s);
        EXPECT_FALSE(issue.contains(u"isFavorite"_s));
    }
    // The two plans name the same facts differently: the type is in planItemType or in
    // planItem.type, the time in plannedSecondsPerDay or timePlannedSeconds. 27000 s is 7 hours
    // and 1800 s, so "7h 30m"; 28800 s is a full 8 hours and keeps the blank after the "h". The
    // period is on only where the end day differs from the start day.
    const struct {
        const char *name;
        QVariantMap plan;
        bool periodOn;
        QString endDay;
        QString plannedTime;
        QString issueKey, projectKey;
    } plans[] = {
        {"one day, 27000 s", {{u"id"_s, 7}, {u"planItemType"_s, u"ISSUE"_s}, {u"plannedSecondsPerDay"_s, 27000},
                              {u"startDate"_s, u"2024-05-06"_s}, {u"endDate"_s, u"2024-05-06"_s},
                              {u"planItemInfo"_s, QVariantMap{{u"key"_s, u"DEMO-1"_s}, {u"id"_s, 10001}, {u"iconUrl"_s, u"/t.png"_s}}}},
         false, u"2024-05-06"_s, u"7h 30m"_s, u"DEMO-1"_s, {}},
        {"three days of a project", {{u"id"_s, 8}, {u"planItem"_s, QVariantMap{{u"type"_s, u"PROJECT"_s}}},
                                     {u"timePlannedSeconds"_s, 28800}, {u"startDate"_s, u"2024-05-06"_s},
                                     {u"endDate"_s, u"2024-05-08"_s},
                                     {u"planItemInfo"_s, QVariantMap{{u"key"_s, u"OPS"_s}, {u"id"_s, 10001}, {u"name"_s, u"Operations"_s}}}},
         true, u"2024-05-08"_s, u"8h "_s, {}, u"OPS"_s},
    };
    for (const auto &c : plans) {
        SCOPED_TRACE(c.name);
        PlanTempoTimeForm form;
        form.setUp({}, c.plan, {});
        EXPECT_TRUE(form.editMode());
        const PlanTimeValues &v = form.values(PlanTempoTimeForm::EditSet);
        EXPECT_EQ(v.periodOn, c.periodOn);
        EXPECT_EQ(v.endDay, c.endDay);
        EXPECT_EQ(v.plannedTime, c.plannedTime);
        // The type decides which selection is filled; the other stays empty, and its missing key
        // reads as an empty string.
        EXPECT_EQ(form.selectedIssue().value(u"key"_s).toString(), c.issueKey);
        EXPECT_EQ(form.selectedProject().value(u"key"_s).toString(), c.projectKey);
    }
}

TEST(PlanTempoTimeForm, plannedTimeAndPeriodArithmetic)
{
    // Typed, a bare number of hours is written as hours and minutes.
    EXPECT_EQ(PlanTempoTimeForm::normalisedPlannedTime(u"1.5"_s), u"1h 30m"_s);
    // With no minutes to write, the text ends in a blank after the "h". Text that already has
    // units is left as typed.
    EXPECT_EQ(PlanTempoTimeForm::normalisedPlannedTime(u"2"_s), u"2h "_s);
    EXPECT_EQ(PlanTempoTimeForm::normalisedPlannedTime(u"2h 15m"_s), u"2h 15m"_s);

    // The period is counted in calendar days, also across a daylight-saving change.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library reads TZ again here; setting the variable alone need not change the zone it
    // already uses.
    tzset();
    // A day counts as 8 hours and a week as 5 days, so "1d 4h" is 28800 + 14400 = 43200 and "2w"
    // is 2 x 5 x 28800 = 288000. Both end days count: 1 to 3 May is three days, and 10h in total
    // is 36000 / 3 = 12000 a day. From 30 March to 1 April midnight to midnight is 47 hours;
    // dividing by 24 would find one whole day fewer and give 18000.
    const struct {
        const char *name;
        QString planned, start, end;
        bool periodOn;
        QString perDayOrTotal;
        qint64 seconds;
        QString endSent;
        QString refusal;
    } cases[] = {
        {"1d 4h", u"1d 4h"_s, u"2024-05-06"_s, {}, false, u"Per day"_s, 43200, u"2024-05-06"_s, {}},
        {"2w", u"2w"_s, u"2024-05-06"_s, {}, false, u"Per day"_s, 288000, u"2024-05-06"_s, {}},
        {"1.5h", u"1.5h"_s, u"2024-05-06"_s, {}, false, u"Per day"_s, 5400, u"2024-05-06"_s, {}},
        {"10h total over three days", u"10h"_s, u"2024-05-01"_s, u"2024-05-03"_s, true, u"Total"_s, 12000, u"2024-05-03"_s, {}},
        {"10h per day over three days", u"10h"_s, u"2024-05-01"_s, u"2024-05-03"_s, true, u"Per day"_s, 36000, u"2024-05-03"_s, {}},
        {"10h total across the clock change", u"10h"_s, u"2024-03-30"_s, u"2024-04-01"_s, true, u"Total"_s, 12000, u"2024-04-01"_s, {}},
        {"a hidden end date does not count", u"10h"_s, u"2024-05-01"_s, u"2024-05-03"_s, false, u"Total"_s, 36000, u"2024-05-01"_s, {}},
        {"the end before the start", u"2h"_s, u"2024-05-03"_s, u"2024-05-01"_s, true, u"Per day"_s, 0, {}, u"endDateCantBeBeforeStartDate"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlanTimeValues v;
        v.plannedTime = c.planned;
        v.startDay = c.start;
        // The end day is set even where the period is off. That row must then send the start day
        // as the end and leave the 10h undivided, although "Total" is chosen.
        if (!c.end.isEmpty())
            v.endDay = c.end;
        v.periodOn = c.periodOn;
        v.perDayOrTotal = c.perDayOrTotal;
        const PlanPeriod p = PlanTempoTimeForm::period(v);
        EXPECT_EQ(p.refusal, c.refusal);
        // A refused period is judged by its refusal alone; the 0 seconds and the empty end in that
        // row are never compared.
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(p.secondsPerDay, c.seconds);
            EXPECT_EQ(p.end, c.endSent);
            EXPECT_EQ(p.start, c.start);
        }
    }
    // The checks above are EXPECTs, which go on after a failure, so this restoring code is still
    // reached. An ASSERT there would return early and leave later tests in Berlin time.
    if (oldTz.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

namespace {

// Runs one save of the form and returns the messages it showed.
QStringList tempoPlanTimeSaveOnce(PlanTempoTimeForm &form)
{
    QStringList messages;
    // Connected before save(), so a message sent while save() is still running is caught too.
    auto c = QObject::connect(&form, &PlanTempoTimeForm::message, [&](const QString &m) { messages << m; });
    form.save();
    // Both conditions are needed. The message alone could come while the form still counts as
    // saving, and a next save would then start too early; the flag alone could be read before
    // anything was shown.
    waitUntil([&] { return !messages.isEmpty() && !form.isSaving(); }, std::chrono::seconds(20));
    // The lambda refers to the local list, so the connection must end before this function
    // returns. The form lives on and may be saved again, which would otherwise write into a dead
    // list.
    QObject::disconnect(c);
    return messages;
}

const QString kChooseIssue = u"Please choose an issue"_s;
const QString kChooseProject = u"Please select a project"_s;
const QString kInvalid = u"Please enter the time spent as a duration, for example 3w 4d 12h"_s;
const QString kChooseDate = u"Please select a date"_s;
const QString kFailed = u"Something went wrong"_s;

// Three days of one issue at 7h 30m a day. includeNonWorkingDays is true here while a new plan
// sends false, so an edit that dropped the plan's own value would show in the bodies.
const QVariantMap kIssuePlan{{u"id"_s, 77},
                             {u"planItemType"_s, u"ISSUE"_s},
                             {u"planItem"_s, QVariantMap{{u"id"_s, u"10001"_s}, {u"type"_s, u"ISSUE"_s}}},
                             {u"planItemInfo"_s, QVariantMap{{u"key"_s, u"DEMO-1"_s}, {u"id"_s, 10001}, {u"summary"_s, u"One"_s},
                                                             {u"iconUrl"_s, u"/t.png"_s}}},
                             {u"description"_s, u"Review"_s},
                             {u"plannedSecondsPerDay"_s, 27000},
                             {u"includeNonWorkingDays"_s, true},
                             {u"startDate"_s, u"2024-05-06"_s},
                             {u"endDate"_s, u"2024-05-08"_s}};

} // namespace

// Each step mends just the fault reported before it, so the next message proves the order of the
// checks. On the issue tab that is issue, planned time, start date, then end date; on the project
// tab the planned time comes before the project.
TEST_F(TempoPlanTimeTest, theChecksOfTheActiveSetComeInOrderAndSendNothing)
{
    useAccount(false);
    jira.setRoutes({});
    {
        SCOPED_TRACE("Issue tab");
        PlanTempoTimeForm form;
        EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{kChooseIssue});
        form.chooseIssue({{u"key"_s, u"DEMO-1"_s}, {u"id"_s, u"10001"_s}});
        EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{kInvalid}) << "no planned time";
        // Zero durations and unreadable text get the same refusal, so a plan of no length cannot
        // be sent.
        for (const QString &typed : {u"0h"_s, u"0"_s, u"3x"_s, u"0m"_s}) {
            SCOPED_TRACE(typed.toStdString());
            form.editPlannedTime(PlanTempoTimeForm::IssueSet, typed);
            EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{kInvalid});
        }
        // Stored as "2h ", with its blank, and yet accepted: the next refusal is about the date,
        // not the time.
        form.editPlannedTime(PlanTempoTimeForm::IssueSet, u"2"_s);
        // A new form already has a start day, so it must be cleared to reach the date check.
        form.clearStartDay(PlanTempoTimeForm::IssueSet);
        EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{kChooseDate});
        // A value on the other tab does not hold this tab up.
        form.editPlannedTime(PlanTempoTimeForm::ProjectSet, u"3x"_s);
        form.pickStartDay(PlanTempoTimeForm::IssueSet, u"2024-05-06"_s);
        // The end day counts only while the period is on, so without this the earlier end day
        // would be ignored and the save would go out.
        form.togglePeriod(PlanTempoTimeForm::IssueSet);
        form.pickEndDay(PlanTempoTimeForm::IssueSet, u"2024-05-01"_s);
        EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{u"The end date cannot be before the start date"_s});
    }
    {
        SCOPED_TRACE("Project tab");
        PlanTempoTimeForm form;
        form.setTab(1);
        EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{kInvalid}) << "the planned time is checked before the project";
        form.editPlannedTime(PlanTempoTimeForm::ProjectSet, u"2h"_s);
        EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{kChooseProject});
    }
    {
        SCOPED_TRACE("edit");
        PlanTempoTimeForm form;
        form.setUp({}, kIssuePlan, {});
        form.clearIssue();
        EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{kChooseIssue});
        form.chooseIssue({{u"key"_s, u"DEMO-1"_s}, {u"id"_s, u"10001"_s}});
        form.clearPlannedTime(PlanTempoTimeForm::EditSet);
        EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{kInvalid});
        // The plan has its time, 27000 s, so the missing project is the first thing left to
        // refuse.
        PlanTempoTimeForm project;
        QVariantMap plan = kIssuePlan;
        // planItem.type still says "ISSUE" in this copy. The refusal asks for a project, so
        // planItemType wins when both are present.
        plan.insert(u"planItemType"_s, u"PROJECT"_s);
        plan.remove(u"planItemInfo"_s);
        project.setUp({}, plan, {});
        EXPECT_EQ(tempoPlanTimeSaveOnce(project), QStringList{kChooseProject});
    }
    // Holds for all three blocks together, as nothing clears the recorded requests between them.
    EXPECT_TRUE(jira.requests().isEmpty());
}

// Compares each sent body as exact text. The expected keys are in alphabetical order, so a new
// field has to be put into its sorted place in these rows.
TEST_F(TempoPlanTimeTest, goldenBodiesOfCreatesAndEdits)
{
    // Data Center names the plan in the body as allocationId, null for a create, and uses one path
    // for both methods; Cloud puts the id 77 into the path of an edit. The typed "2" becomes 7200
    // s a day, and 10h in total over 6 to 8 May becomes 36000 / 3 = 12000.
    const struct {
        const char *name;
        bool cloud, edit, projectTab;
        const char *method;
        const char *path;
        const char *body;
        const char *message;
    } cases[] = {
        {"Data Center issue plan", false, false, false, "POST", "/rest/tempo-planning/1/plan",
         R"({"allocationId":null,"assigneeKey":"user","day":"2024-05-06","description":null,"end":"2024-05-06","includeNonWorkingDays":false,"planApproval":null,"planItemId":"10001","planItemType":"ISSUE","secondsPerDay":7200,"start":"2024-05-06"})",
         "Plan added successfully."},
        {"Cloud project plan, 10h in total over three days", true, false, true, "POST", "/tempo-api/4/plans",
         R"({"assigneeId":"5b10a2844c20165700ede21g","assigneeType":"USER","description":"Kick-off","endDate":"2024-05-08","includeNonWorkingDays":false,"planItemId":"10000","planItemType":"PROJECT","plannedSecondsPerDay":12000,"startDate":"2024-05-06"})",
         "Plan added successfully."},
        {"Data Center edit", false, true, false, "PUT", "/rest/tempo-planning/1/plan",
         R"({"allocationId":77,"assigneeKey":"user","day":"2024-05-06","description":"Review","end":"2024-05-08","includeNonWorkingDays":true,"planApproval":null,"planItemId":"10001","planItemType":"ISSUE","secondsPerDay":27000,"start":"2024-05-06"})",
         "Plan edited successfully."},
        {"Cloud edit", true, true, false, "PUT", "/tempo-api/4/plans/77",
         R"({"assigneeId":"5b10a2844c20165700ede21g","assigneeType":"USER","description":"Review","endDate":"2024-05-08","includeNonWorkingDays":true,"planItemId":"10001","planItemType":"ISSUE","plannedSecondsPerDay":27000,"startDate":"2024-05-06"})",
         "Plan edited successfully."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira.clearRequests();
        // A Data Center edit is answered with a list, the other cases with a single object; the
        // form must take both as success.
        jira.setRoutes({tempoPlanTimeRoute(QString::fromUtf8(c.method), QString::fromUtf8(c.path), c.edit && !c.cloud ? "[{}]" : "{}")});
        useAccount(c.cloud);
        PlanTempoTimeForm form;
        if (c.edit) {
            form.setUp({}, kIssuePlan, {});
        } else if (c.projectTab) {
            form.setUp({}, {}, u"2024-05-06"_s);
            form.setTab(1);
            form.chooseProject({{u"key"_s, u"EX"_s}, {u"summary"_s, u"Example"_s}, {u"id"_s, u"10000"_s}});
            form.editDescription(PlanTempoTimeForm::ProjectSet, u"Kick-off"_s);
            // Turns the period on, as a new form starts with it off. Otherwise the end day and
            // "Total" would not count, and the body would carry 36000 s for a single day.
            form.togglePeriod(PlanTempoTimeForm::ProjectSet);
            form.pickEndDay(PlanTempoTimeForm::ProjectSet, u"2024-05-08"_s);
            form.choosePerDayOrTotal(PlanTempoTimeForm::ProjectSet, u"Total"_s);
            form.editPlannedTime(PlanTempoTimeForm::ProjectSet, u"10h"_s);
        } else {
            form.setUp({{u"key"_s, u"DEMO-1"_s}, {u"id"_s, u"10001"_s}}, {}, u"2024-05-06"_s);
            form.editPlannedTime(PlanTempoTimeForm::IssueSet, u"2"_s); // "2h ", sent without the blank
        }
        // The spy has to exist before the save, or it would miss the signal.
        QSignalSpy saved(&form, &PlanTempoTimeForm::saved);
        EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(saved.count(), 1) << "the page's values are the site's once Tempo took them";
        ASSERT_EQ(jira.requests().size(), 1);
        const auto sent = jira.requests().first();
        EXPECT_EQ(sent.method.toStdString(), c.method);
        EXPECT_EQ(sent.path.toStdString(), c.path);
        // The text compares key order too.
        EXPECT_EQ(sent.body.toStdString(), c.body);
        if (c.cloud) {
            // A missing header becomes an empty string, so it fails the comparison instead of
            // reading an empty optional.
            EXPECT_EQ(sent.header(u"authorization"_s).value_or(QString()), u"Bearer tempo-token-1"_s);
        }
        EXPECT_FALSE(form.isSaving());
    }
}

// Tempo is sent the issue's id, not its key. When the chosen issue has no id, the form first asks
// the site for it by key, and the plan is posted only if that answer arrives.
TEST_F(TempoPlanTimeTest, anIssueWithoutIdIsLookedUpAndAFailedLookUpSendsNothing)
{
    jira.setRoutes({tempoPlanTimeRoute(u"GET"_s, u"/rest/api/2/issue/DEMO-2"_s, R"({"id":"10002","key":"DEMO-2"})"),
                    tempoPlanTimeRoute(u"GET"_s, u"/rest/api/2/issue/NOPE-1"_s, R"({"errorMessages":["Issue does not exist"]})", 404),
                    tempoPlanTimeRoute(u"POST"_s, u"/rest/tempo-planning/1/plan"_s, "[{}]")});
    useAccount(false);
    PlanTempoTimeForm form;
    form.chooseIssue({{u"key"_s, u"DEMO-2"_s}, {u"summary"_s, u"Two"_s}});
    form.editPlannedTime(PlanTempoTimeForm::IssueSet, u"1h"_s);
    EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{u"Plan added successfully."_s});
    const QJsonObject body = QJsonDocument::fromJson(jira.requests().last().body).object();
    EXPECT_EQ(body.value("planItemId").toString(), u"10002"_s);
    // The id found by the look-up is also written into the form's selection, not just into the
    // body.
    EXPECT_EQ(form.selectedIssue().value(u"id"_s).toString(), u"10002"_s);

    jira.clearRequests();
    // Choosing another issue replaces the whole selection, so the id 10002 does not stay behind
    // and the look-up runs again. The planned time "1h" is still there from the first save, so the
    // checks pass.
    form.chooseIssue({{u"key"_s, u"NOPE-1"_s}});
    EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{kFailed});
    ASSERT_EQ(jira.requests().size(), 1) << "the look-up only";
    EXPECT_EQ(jira.requests().first().method, u"GET"_s);
}

// Only a refused create shows the site's own text from "errors"; the same answer to an edit gives
// the general message, as does a create's answer without "errors".
TEST_F(TempoPlanTimeTest, refusedAnswers)
{
    const struct {
        const char *name;
        bool edit;
        int status;
        const char *reply;
        const char *message;
    } cases[] = {
        {"a create refused with errors", false, 400, R"({"errors":{"planItemId":"Issue is closed"}})", "Issue is closed"},
        {"a create refused without errors", false, 500, R"({"message":"x"})", "Something went wrong"},
        {"an edit refused with errors", true, 400, R"({"errors":{"planItemId":"Issue is closed"}})", "Something went wrong"},
        {"a 401", false, 401, "{}", "Something went wrong"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira.clearRequests();
        jira.setRoutes({tempoPlanTimeRoute(c.edit ? u"PUT"_s : u"POST"_s, u"/rest/tempo-planning/1/plan"_s, QByteArray(c.reply), c.status)});
        useAccount(false);
        PlanTempoTimeForm form;
        if (c.edit) {
            form.setUp({}, kIssuePlan, {});
        } else {
            form.setUp({{u"key"_s, u"DEMO-1"_s}, {u"id"_s, u"10001"_s}}, {}, {});
            form.editPlannedTime(PlanTempoTimeForm::IssueSet, u"1h"_s);
        }
        EXPECT_EQ(tempoPlanTimeSaveOnce(form), QStringList{QString::fromUtf8(c.message)});
        // One request in each case, the 401 included: a refused save is not sent again.
        EXPECT_EQ(jira.requests().size(), 1);
        EXPECT_FALSE(form.isSaving());
    }
}

// redraws() counts changes the page must repaint for. Repainting on a keystroke would replace the
// text under the cursor: "1.5" is stored as "1h 30m" while the field goes on showing "1.5".
TEST(PlanTempoTimeForm, onlyItsOwnValueChangesRedrawIt)
{
    PlanTempoTimeForm form;
    const int before = form.redraws();
    // Typing into Description and Planned Time keeps the field as typed.
    form.editDescription(PlanTempoTimeForm::IssueSet, u"abc"_s);
    form.editPlannedTime(PlanTempoTimeForm::IssueSet, u"1.5"_s);
    EXPECT_EQ(form.redraws(), before);
    EXPECT_EQ(form.values(PlanTempoTimeForm::IssueSet).plannedTime, u"1h 30m"_s);
    form.takeLoaded({{u"kind"_s, u"loaded"_s}, {u"projects"_s, QVariantList{}}});
    EXPECT_EQ(form.redraws(), before) << "a new bloc state is not the page's own change";
    form.togglePeriod(PlanTempoTimeForm::IssueSet);
    EXPECT_EQ(form.redraws(), before + 1);
    // The next redraw, here caused by the period switch, hands the page the stored text in place
    // of the typed one.
    EXPECT_EQ(form.issueSet().value(u"plannedTime"_s).toString(), u"1h 30m"_s);
}

TEST(ProjectPickerController, searchPickClearAndTheSameKeyRule)
{
    // The last project has no summary, so the search also has to cope with a missing text.
    const QVariantList projects{
        QVariantMap{{u"key"_s, u"OPS"_s}, {u"summary"_s, u"DevOps"_s}, {u"id"_s, u"1"_s}},
        QVariantMap{{u"key"_s, u"MOB"_s}, {u"summary"_s, u"Mobile"_s}, {u"id"_s, u"2"_s}},
        QVariantMap{{u"key"_s, u"SEC"_s}, {u"summary"_s, u"Ops Security"_s}, {u"id"_s, u"3"_s}},
        QVariantMap{{u"key"_s, u"NON"_s}, {u"id"_s, u"4"_s}},
    };
    const auto keys = [](const QVariantList &list) {
        QStringList out;
        for (const QVariant &p : list)
            out << p.toMap().value(u"key"_s).toString();
        return out;
    };
    ProjectPickerController picker;
    picker.setProjects(projects);
    picker.openSheet();
    EXPECT_EQ(keys(picker.shownProjects()).size(), 4);
    // "SEC" can match only through its summary "Ops Security", and "DevOps" contains the text too.
    // "MOB" and "NON" contain it in neither key nor summary.
    picker.search(u"oPS"_s);
    EXPECT_EQ(keys(picker.shownProjects()), (QStringList{u"OPS"_s, u"SEC"_s})) << "any case, in the list's order";
    picker.clearSearch();
    EXPECT_EQ(keys(picker.shownProjects()), (QStringList{u"OPS"_s, u"SEC"_s})) << "rows stay until the next edit";
    picker.search(QString());
    EXPECT_EQ(keys(picker.shownProjects()).size(), 4);

    QList<QVariantMap> picked;
    QObject::connect(&picker, &ProjectPickerController::picked, [&](const QVariantMap &p) { picked << p; });
    // A pick both sends the signal and becomes the shown project at once, without waiting for the
    // owner to hand it back.
    picker.pick(projects.at(1).toMap());
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first().value(u"key"_s).toString(), u"MOB"_s);
    EXPECT_EQ(picker.shownProject().value(u"summary"_s).toString(), u"Mobile"_s);

    // The owner's selection: another key replaces the shown one, the same key does not.
    picker.setOwnerProject({{u"key"_s, u"OPS"_s}, {u"summary"_s, u"DevOps"_s}});
    EXPECT_EQ(picker.shownProject().value(u"key"_s).toString(), u"OPS"_s);
    // Equal keys mean the same project, so the shown map is kept as it is, old summary included.
    // An owner that wants a new name shown cannot get it by passing the same key.
    picker.setOwnerProject({{u"key"_s, u"OPS"_s}, {u"summary"_s, u"Renamed"_s}});
    EXPECT_EQ(picker.shownProject().value(u"summary"_s).toString(), u"DevOps"_s);

    int cleared = 0;
    QObject::connect(&picker, &ProjectPickerController::cleared, [&] { ++cleared; });
    picker.clear();
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(picker.hasShownProject());
}
