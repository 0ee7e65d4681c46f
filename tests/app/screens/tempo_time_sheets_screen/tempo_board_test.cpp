// The timesheet board: its week rule and header, the load against the local
// fake site (configuration once, columns and totals), a card dropped on
// another day: the update bodies on Cloud and Data Center, the move on 200
// without a reload, and refusals that keep the card; and a worklog or plan
// deleted from the board or the list, or kept when Tempo refuses.

#include "tests/app/network/repositories/request_pin_support.h"
#include "tests/app/app_util/navigation/navigator_harness.h"

#include "app/network/app_service/current_user_key.h"
#include "app/screens/tempo_time_sheets_screen/board_mode/timesheet_board.h"
#include "app/screens/tempo_time_sheets_screen/board_mode/timesheet_board_drop.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_entry_delete.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cstdlib>
#include <ctime>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::tempo;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixes the process time zone to one with summer time, so the date cases do not depend on the
// machine. The static object below runs this constructor before the tests start, and tzset() makes
// the C library take up the new value.
struct BoardZone {
    BoardZone()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
};
const BoardZone boardZone;

QDate day(const char *text) { return QDate::fromString(QString::fromLatin1(text), u"yyyy-MM-dd"_s); }

// A value that is neither an array nor an object comes out as {}, because toObject() gives an
// empty object for it.
QByteArray tempoBoardCompact(const QJsonValue &v)
{
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// Goes through text into Qt's own JSON type, so expected and actual bodies compare by content,
// whatever their key order or spacing.
QJsonObject tempoBoardParsed(const json::JsonValue &v) { return QJsonDocument::fromJson(v.serialize()).object(); }

// Part of the Cloud route paths and of the worklog's author. The expected bodies below spell the
// same id out inside raw strings, so a change here has to be repeated there.
const QString kAccount = u"5b10a2844c20165700ede21g"_s;

} // namespace

TEST(TimesheetBoardWeekTest, weeksBeginOnTempoWeekStartOnCalendarDatesAndTheHeaderNamesThem)
{
    struct Case {
        const char *day;
        int weekStart;
        const char *first;
    };
    // weekStart counts as Qt does, 1 for Monday to 7 for Sunday. Wednesday is 3, so with weeks
    // from Sunday the step back is (3 - 7 + 7) % 7 = 3 days, from the 17th to the 14th. The
    // October case takes the same three days back to the day the clocks change, where counting in
    // hours could miss the date.
    const Case cases[] = {
        {"2024-01-17", 1, "2024-01-15"}, // Wednesday, weeks from Monday
        {"2024-01-17", 7, "2024-01-14"}, // weeks from Sunday: the Sunday before
        {"2024-01-21", 7, "2024-01-21"}, // a Sunday begins its own week
        {"2024-01-20", 7, "2024-01-14"}, // a picked Saturday
        {"2024-10-30", 7, "2024-10-27"}, // across the autumn change
        {"2024-01-17", 0, "2024-01-15"}, // an unknown weekStart: Monday
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(TimesheetBoard::weekStartOf(day(c.day), c.weekStart), day(c.first));
    }
    // A default-constructed QLocale copies the current default. It is put back after the check,
    // because the default is shared by the whole process and month names in other tests would
    // change with it.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(TimesheetBoard::rangeTextOf(day("2024-01-15"), day("2024-01-21")), u"Jan 15 -  Jan 21, 2024"_s);
    QLocale::setDefault(saved);

    // Dragging near an edge scrolls 7 pixels, never past either end.
    EXPECT_EQ(TimesheetBoard::autoScrollStep(50, 0, 800, 100, 1000), 93);
    EXPECT_EQ(TimesheetBoard::autoScrollStep(50, 0, 800, 3, 1000), 0);
    EXPECT_EQ(TimesheetBoard::autoScrollStep(750, 0, 800, 100, 1000), 107);
    EXPECT_EQ(TimesheetBoard::autoScrollStep(750, 0, 800, 998, 1000), 1000);
    EXPECT_EQ(TimesheetBoard::autoScrollStep(400, 0, 800, 100, 1000), 100);
}

TEST(TimesheetBoardDropTest, updateBodiesKeepTheWorklogsTimeAndValuesAndThePlansLength)
{
    const QDate friday = day("2024-01-19");
    // An account is named by its account id on Cloud and by its user key on Data Center. Each
    // value leaves the other field empty, so a body built from the wrong one would show.
    const DropAccount cloud{true, kAccount, {}};
    const DropAccount dc{false, {}, u"JIRAUSER10000"_s};

    // Logged and billable seconds differ on purpose, so a body that mixed them up would not match.
    // Only the date moves, from the 15th to the 19th; the start time is a separate field here and
    // is passed on.
    const QVariantMap cloudWorklog{{u"tempoWorklogId"_s, 9101}, {u"timeSpentSeconds"_s, 5400},
                                   {u"billableSeconds"_s, 3600}, {u"startDate"_s, u"2024-01-15"_s},
                                   {u"startTime"_s, u"09:00:00"_s}, {u"description"_s, u"Review"_s},
                                   {u"author"_s, QVariantMap{{u"accountId"_s, kAccount}}}};
    EXPECT_EQ(tempoBoardParsed(TimesheetBoardDrop::worklogBody(cloudWorklog, friday, cloud)),
              QJsonDocument::fromJson(R"({"authorAccountId":"5b10a2844c20165700ede21g","billableSeconds":3600,
                  "description":"Review","remainingEstimateSeconds":null,"startDate":"2024-01-19",
                  "startTime":"09:00:00","timeSpentSeconds":5400})").object());

    // Data Center keeps date and time in one string, so just the date part may be replaced and
    // T09:00:00.000 has to survive. The field names change on the way out too: tempoWorklogId is
    // sent as originId and billedSeconds as billableSeconds.
    const QVariantMap dcWorklog{{u"tempoWorklogId"_s, 501}, {u"timeSpentSeconds"_s, 5400}, {u"billedSeconds"_s, 5400},
                                {u"dateStarted"_s, u"2024-01-15T09:00:00.000"_s}, {u"comment"_s, u"Set-up"_s},
                                {u"originTaskId"_s, 10100},
                                {u"attributes"_s, QVariantMap{{u"_Account_"_s, QVariantMap{{u"value"_s, u"ACME"_s}}}}},
                                {u"issue"_s, QVariantMap{{u"id"_s, 10100}, {u"key"_s, u"DEMO-1"_s}}}};
    EXPECT_EQ(tempoBoardParsed(TimesheetBoardDrop::worklogBody(dcWorklog, friday, dc)),
              QJsonDocument::fromJson(R"({"originId":501,"originTaskId":10100,"started":"2024-01-19T09:00:00.000",
                  "worker":"JIRAUSER10000","timeSpentSeconds":5400,"billableSeconds":5400,"comment":"Set-up",
                  "attributes":{"_Account_":{"value":"ACME"}}})").object())
        << "the time of day and the values stay";

    // Monday to Wednesday dropped on Friday runs Friday to Sunday.
    const QVariantMap cloudPlan{{u"id"_s, 802}, {u"startDate"_s, u"2024-01-15"_s}, {u"endDate"_s, u"2024-01-17"_s},
                                {u"plannedSecondsPerDay"_s, 3600.9}, {u"description"_s, u"Notes"_s},
                                {u"includeNonWorkingDays"_s, false},
                                {u"planItem"_s, QVariantMap{{u"id"_s, u"10101"_s}, {u"type"_s, u"ISSUE"_s}}}};
    EXPECT_EQ(tempoBoardParsed(TimesheetBoardDrop::planBody(cloudPlan, friday, cloud)),
              QJsonDocument::fromJson(R"({"assigneeId":"5b10a2844c20165700ede21g","assigneeType":"USER",
                  "description":"Notes","endDate":"2024-01-21","includeNonWorkingDays":false,"planItemId":"10101",
                  "planItemType":"ISSUE","plannedSecondsPerDay":3600,"startDate":"2024-01-19"})").object());
    EXPECT_EQ(TimesheetBoardDrop::planId(cloudPlan), u"802"_s);

    // A one-day plan, so day, start and end all become the 19th. The numeric plan item id has to
    // be sent as the string "10101".
    const QVariantMap dcPlan{{u"allocationId"_s, 701}, {u"planItemType"_s, u"ISSUE"_s},
                             {u"planItem"_s, QVariantMap{{u"id"_s, 10101}}}, {u"start"_s, u"2024-01-15"_s},
                             {u"end"_s, u"2024-01-15"_s}, {u"secondsPerDay"_s, 7200},
                             {u"planDescription"_s, u"Release notes"_s}, {u"includeNonWorkingDays"_s, false}};
    EXPECT_EQ(tempoBoardParsed(TimesheetBoardDrop::planBody(dcPlan, friday, dc)),
              QJsonDocument::fromJson(R"({"allocationId":701,"assigneeKey":"JIRAUSER10000","day":"2024-01-19",
                  "description":"Release notes","end":"2024-01-19","includeNonWorkingDays":false,"planApproval":null,
                  "planItemId":"10101","planItemType":"ISSUE","secondsPerDay":7200,"start":"2024-01-19"})").object());

    // Refusals: a worklog shows Tempo's "errors", a plan its own text.
    EXPECT_EQ(TimesheetBoardDrop::refusalText(false, 404, R"({"errors":"Worklog 9 is gone"})"), u"Worklog 9 is gone"_s);
    EXPECT_EQ(TimesheetBoardDrop::refusalText(false, 400, "{}"), u"Worklog cannot be updated for some reasons"_s);
    EXPECT_EQ(TimesheetBoardDrop::refusalText(false, 500, "oops"), u"Oops! Something went wrong."_s);
    EXPECT_EQ(TimesheetBoardDrop::refusalText(true, 404, R"({"errors":"x"})"), u"The plan cannot be found"_s);
}

namespace {

// Runs the board and the week loader against the fake site. Tests load a known week, change the
// routes, clear the recorded requests and then act, so that sent() lists just what the action
// caused.
class TimesheetBoardTest : public RequestPinTest
{
protected:
    void TearDown() override
    {
        // The provider is process-wide, so a key set by a Data Center test is removed before the
        // next test runs.
        CurrentUserKey::setProvider({});
        RequestPinTest::TearDown();
    }

    // Method and path in order of arrival, without the query, so whole sequences can be compared
    // in one check.
    QStringList sent() const
    {
        QStringList out;
        for (const auto &r : jira.requests())
            out << r.method + u' ' + r.path;
        return out;
    }

    // Monday to Friday require 28800 seconds each, Friday included although it is marked as a
    // holiday, so the week adds up to 5 x 8h = 40h. Saturday and Sunday require nothing, which
    // gives the progress calculation a zero to deal with.
    static QJsonArray scheduleDays(const QDate &first)
    {
        QJsonArray days;
        for (int i = 0; i < 7; ++i) {
            const QDate d = first.addDays(i);
            days.append(QJsonObject{{"date", d.toString(u"yyyy-MM-dd"_s)},
                                    {"requiredSeconds", d.dayOfWeek() <= 5 ? 28800 : 0},
                                    {"type", d.dayOfWeek() == 5 ? "HOLIDAY" : "WORKING_DAY"}});
        }
        return days;
    }

    // A Cloud week from Monday 15 January 2024: 1h 30m logged on Wednesday,
    // one plan of 3600.9 seconds a day on Wednesday.
    QList<Route> cloudWeek()
    {
        // The worklog knows its issue by number only. The key EX-1 and the title that cards show
        // have to be joined in from the issue search reply at the end of the route list.
        const QJsonArray worklogs{QJsonObject{{"tempoWorklogId", 9101}, {"issue", QJsonObject{{"id", 10100}}},
                                              {"timeSpentSeconds", 5400}, {"billableSeconds", 5400},
                                              {"startDate", "2024-01-17"}, {"startTime", "09:00:00"},
                                              {"description", "Review"}, {"author", QJsonObject{{"accountId", kAccount}}}}};
        const QJsonArray plans{QJsonObject{{"id", 802}, {"startDate", "2024-01-17"}, {"endDate", "2024-01-17"},
                                           {"plannedSecondsPerDay", 3600.9}, {"includeNonWorkingDays", false},
                                           {"planItem", QJsonObject{{"id", "10100"}, {"type", "ISSUE"}}}}};
        return {Route::json(u"GET"_s, u"/tempo-api/4/globalconfiguration"_s, 200, R"({"weekStart":1})"),
                Route::json(u"GET"_s, u"/tempo-api/4/user-schedule/"_s + kAccount, 200,
                            tempoBoardCompact(QJsonObject{{"results", scheduleDays(day("2024-01-15"))}})),
                Route::json(u"GET"_s, u"/tempo-api/4/worklogs/user/"_s + kAccount, 200,
                            tempoBoardCompact(QJsonObject{{"results", worklogs}})),
                Route::json(u"GET"_s, u"/tempo-api/4/plans/user/"_s + kAccount, 200,
                            tempoBoardCompact(QJsonObject{{"results", plans}})),
                Route::json(u"POST"_s, u"/rest/api/3/search/jql"_s, 200,
                            R"({"issues":[{"id":"10100","key":"EX-1","fields":{"summary":"Set up","issuetype":{"iconUrl":"http://icons/task.png"}}}]})")};
    }

    // The usual starting point for Cloud tests. Today is pinned before the load because it decides
    // which week is shown; with the real date the columns would not cover the entries of January
    // 2024.
    void loadCloud(TimesheetBoard &board)
    {
        jira.setRoutes(cloudWeek());
        useAccount(true);
        board.loader().setToday(day("2024-01-17"));
        runTask(board.load({}, {}, true), std::chrono::seconds(20));
        ASSERT_FALSE(board.error());
        ASSERT_EQ(board.columns().size(), 7);
    }
    // Weeks begin on Monday in these tests, so index 0 is Monday, 2 is Wednesday and 4 is Friday.
    static QVariantMap column(const TimesheetBoard &board, int i) { return board.columns().at(i).toMap(); }
};

} // namespace

TEST_F(TimesheetBoardTest, theWeekShowsDayColumnsAndTheArrowsReloadWithoutTheConfiguration)
{
    TimesheetBoard board;
    loadCloud(board);
    const QVariantMap wednesday = column(board, 2);
    // 5400 logged seconds of 28800 required ones give 1h 30m of 8h and a progress of 5400 / 28800
    // = 0.1875.
    EXPECT_EQ(wednesday.value(u"timeText"_s), u"1h 30m of 8h"_s);
    EXPECT_DOUBLE_EQ(wednesday.value(u"progress"_s).toDouble(), 0.1875);
    const QVariantList worklogs = wednesday.value(u"worklogs"_s).toList();
    ASSERT_EQ(worklogs.size(), 1);
    EXPECT_EQ(worklogs.first().toMap().value(u"key"_s), u"EX-1"_s);
    EXPECT_EQ(worklogs.first().toMap().value(u"title"_s), u"Set up"_s);
    const QVariantList plans = wednesday.value(u"plans"_s).toList();
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans.first().toMap().value(u"duration"_s), u"1h"_s) << "the fraction of a second is dropped";
    EXPECT_TRUE(column(board, 4).value(u"holiday"_s).toBool());
    // Saturday has no required time, so its progress has to be a plain 0 and not the result of a
    // division by zero.
    EXPECT_DOUBLE_EQ(column(board, 5).value(u"progress"_s).toDouble(), 0.0);
    EXPECT_EQ(board.totalsText(), u"1h 30m / 40h"_s);

    // Each arrow reloads the schedule, worklogs and plans, not the configuration.
    jira.clearRequests();
    board.nextWeek();
    // Both conditions are needed: the count shows that the reload has really begun, and the
    // loading flag that its replies have been worked in. The second arrow raises the count to 6
    // because the list is not cleared in between.
    ASSERT_TRUE(waitUntil([&] { return jira.requests().size() >= 3 && !board.loading(); }, std::chrono::seconds(20)));
    EXPECT_EQ(board.weekFirst(), u"2024-01-22"_s);
    board.previousWeek();
    ASSERT_TRUE(waitUntil([&] { return jira.requests().size() >= 6 && !board.loading(); }, std::chrono::seconds(20)));
    EXPECT_EQ(board.weekFirst(), u"2024-01-15"_s);
    const QStringList week{u"GET /tempo-api/4/user-schedule/"_s + kAccount, u"GET /tempo-api/4/worklogs/user/"_s + kAccount,
                           u"GET /tempo-api/4/plans/user/"_s + kAccount};
    // The filter leaves out issue searches, which go to Jira's own API, so the order of the three
    // Tempo requests can be compared exactly for both weeks.
    EXPECT_EQ(sent().filter(u"/tempo-api/"_s), week + week);
    // The first recorded request belongs to the next week. Both ends of its range are included, so
    // seven days run from the 22nd to the 28th.
    EXPECT_EQ(decodedQuery(jira.requests().at(0).query).contains(u"from=2024-01-22&to=2024-01-28"_s), true);
}

TEST_F(TimesheetBoardTest, aDroppedWorklogMovesOn200AndStaysWhenTempoRefuses)
{
    TimesheetBoard board;
    loadCloud(board);
    // Tempo refuses first: the card and the totals stay, no reload.
    QList<Route> routes = cloudWeek();
    // Placed at index 0 so that the accepted reply can later take its place by assignment to
    // routes[0].
    routes.prepend(Route::json(u"PUT"_s, u"/tempo-api/4/worklogs/9101"_s, 404, R"({"errors":"Worklog is gone"})"));
    jira.setRoutes(routes);
    jira.clearRequests();
    // The drop is first run by itself on the board's days, because its result gives the outcome
    // and the toast to check. The board's own runDrop follows with the same values, and there the
    // columns tell the result. The last number is the target column, 0 for Monday.
    auto outcome = runTask(TimesheetBoardDrop::run(board.days(), u"2024-01-17"_s, u"worklog"_s, u"9101"_s, 0,
                                                   DropAccount{true, kAccount, {}}),
                           std::chrono::seconds(20));
    EXPECT_EQ(outcome.outcome, TimesheetBoardDrop::Outcome::Refused);
    EXPECT_EQ(outcome.toast, u"Worklog is gone"_s);
    runTask(board.runDrop(u"2024-01-17"_s, u"worklog"_s, u"9101"_s, 0), std::chrono::seconds(20));
    EXPECT_EQ(column(board, 2).value(u"worklogs"_s).toList().size(), 1);
    EXPECT_FALSE(board.dragging());
    EXPECT_EQ(board.hoveredColumn(), -1);

    // Accepted: the card and the day totals move, with no other request.
    routes[0] = Route::json(u"PUT"_s, u"/tempo-api/4/worklogs/9101"_s, 200,
                            R"({"tempoWorklogId":9101,"issue":{"id":10100},"timeSpentSeconds":5400,"startDate":"2024-01-15","startTime":"09:00:00","description":"Review","author":{"accountId":"5b10a2844c20165700ede21g"}})");
    jira.setRoutes(routes);
    jira.clearRequests();
    // Puts the board into the state of a drag in progress. Without these two calls the checks at
    // the end, that dragging and hovering are over, would hold without the drop having reset
    // anything.
    board.dragStarted();
    board.setHoveredColumn(0);
    runTask(board.runDrop(u"2024-01-17"_s, u"worklog"_s, u"9101"_s, 0), std::chrono::seconds(20));
    EXPECT_EQ(sent(), QStringList{u"PUT /tempo-api/4/worklogs/9101"_s});
    const QJsonObject body = QJsonDocument::fromJson(jira.requests().first().body).object();
    EXPECT_EQ(body.value("startDate").toString(), u"2024-01-15"_s);
    EXPECT_EQ(body.value("startTime").toString(), u"09:00:00"_s);
    EXPECT_EQ(jira.requests().first().header(u"authorization"_s), u"Bearer tempo-token-1"_s);
    EXPECT_TRUE(column(board, 2).value(u"worklogs"_s).toList().isEmpty());
    // Wednesday loses the 5400 seconds and Monday gains them, while both keep their 8 required
    // hours. No schedule was fetched again, so these texts come from the days the board already
    // held.
    EXPECT_EQ(column(board, 2).value(u"timeText"_s), u"0h of 8h"_s);
    const QVariantList monday = column(board, 0).value(u"worklogs"_s).toList();
    ASSERT_EQ(monday.size(), 1);
    EXPECT_EQ(monday.first().toMap().value(u"key"_s), u"EX-1"_s) << "the moved card keeps its issue";
    EXPECT_EQ(column(board, 0).value(u"timeText"_s), u"1h 30m of 8h"_s);
    EXPECT_FALSE(board.dragging());
    EXPECT_EQ(board.hoveredColumn(), -1);
}

TEST_F(TimesheetBoardTest, aDataCenterPlanDropPutsThePlanAndMovesItUnderItsNewDay)
{
    // The update body names the assignee by this key, so the provider has to be in place before
    // the drop.
    CurrentUserKey::setProvider([] { return u"JIRAUSER10000"_s; });
    // The plan covers two days, and its key and summary come in planItemInfo. The reply to the
    // update further down lacks that part, so the key checked at the end can only stem from this
    // load.
    const QByteArray plans =
        R"([{"allocationId":701,"planItemType":"ISSUE","planItem":{"id":10101},"start":"2024-01-17","end":"2024-01-18","planStart":"2024-01-17","secondsPerDay":7200,"planDescription":"Notes","includeNonWorkingDays":false,"planItemInfo":{"key":"DEMO-2","summary":"Two"}}])";
    QList<Route> routes{
        Route::json(u"GET"_s, u"/rest/tempo-core/1/globalconfiguration/"_s, 200, R"({"weekStart":1})"),
        Route::json(u"POST"_s, u"/rest/tempo-timesheets/4/private/days/search"_s, 200,
                    tempoBoardCompact(QJsonArray{QJsonObject{{"days", scheduleDays(day("2024-01-15"))}}})),
        Route::json(u"GET"_s, u"/rest/tempo-timesheets/3/worklogs"_s, 200, "[]"),
        Route::json(u"POST"_s, u"/rest/tempo-planning/1/plan/search"_s, 200, plans),
        Route::json(u"PUT"_s, u"/rest/tempo-planning/1/plan"_s, 200,
                    R"([{"allocationId":701,"planItemType":"ISSUE","start":"2024-01-19","end":"2024-01-20","secondsPerDay":7200}])")};
    jira.setRoutes(routes);
    activate(pinAccount(jira.httpUrl(), false));
    TimesheetBoard board;
    board.loader().setToday(day("2024-01-17"));
    runTask(board.load({}, {}, true), std::chrono::seconds(20));
    ASSERT_EQ(column(board, 2).value(u"plans"_s).toList().size(), 1);
    jira.clearRequests();
    // Column 4 is Friday the 19th. The old plan ran from the 17th to the 18th, one day apart, so
    // the new one has to end on the 20th.
    runTask(board.runDrop(u"2024-01-17"_s, u"plan"_s, u"701"_s, 4), std::chrono::seconds(20));
    ASSERT_EQ(sent(), QStringList{u"PUT /rest/tempo-planning/1/plan"_s});
    const QJsonObject body = QJsonDocument::fromJson(jira.requests().first().body).object();
    EXPECT_EQ(body.value("start").toString(), u"2024-01-19"_s);
    EXPECT_EQ(body.value("end").toString(), u"2024-01-20"_s) << "the two-day plan keeps its length";
    EXPECT_EQ(body.value("assigneeKey").toString(), u"JIRAUSER10000"_s);
    EXPECT_TRUE(jira.requests().first().header(u"authorization"_s).value_or(QString()).startsWith(u"Basic"_s));
    EXPECT_TRUE(column(board, 2).value(u"plans"_s).toList().isEmpty());
    const QVariantList friday = column(board, 4).value(u"plans"_s).toList();
    ASSERT_EQ(friday.size(), 1);
    EXPECT_EQ(friday.first().toMap().value(u"key"_s), u"DEMO-2"_s) << "the reply keeps the shown plan item";
}

TEST(TimesheetEntryDeleteTest, theDeletedItemLeavesItsDayAndARefusalNamesTempoReason)
{
    // The first day holds 5400 + 3600 = 9000 seconds, with one entry known by tempoWorklogId and
    // the other by plain id, and one duration stored as a real number. The plans use allocationId
    // and id in the same way, so the lookup has to cope with each form.
    const QVariantList days{
        QVariantMap{{u"dateFormatted"_s, u"2024-01-15"_s}, {u"timeSpent"_s, 9000},
                    {u"issues"_s, QVariantList{QVariantMap{{u"tempoWorklogId"_s, 9101}, {u"timeSpentSeconds"_s, 5400}},
                                               QVariantMap{{u"id"_s, 9102}, {u"timeSpentSeconds"_s, 3600.0}}}},
                    {u"plans"_s, QVariantList{QVariantMap{{u"allocationId"_s, 701}}}}},
        QVariantMap{{u"dateFormatted"_s, u"2024-01-16"_s}, {u"timeSpent"_s, 0}, {u"issues"_s, QVariantList()},
                    {u"plans"_s, QVariantList{QVariantMap{{u"id"_s, 802}}}}}};
    struct Case {
        const char *kind;
        const char *id;
        int day;            // the day that changes, -1: not found
        qint64 timeSpent;   // that day's logged seconds afterwards
        int worklogsLeft;
        int plansLeft;
    };
    // Deleting 9101 leaves 9000 - 5400 = 3600 seconds, deleting 9102 leaves 9000 - 3600 = 5400.
    // The last two rows expect no result: the kind decides which list is searched, and an empty id
    // must not match an entry for lack of a value.
    const Case cases[] = {
        {"worklog", "9101", 0, 3600, 1, 1},
        {"worklog", "9102", 0, 5400, 1, 1}, // an id under "id", seconds as a real
        {"plan", "701", 0, 9000, 2, 0},     // a plan leaves the logged time alone
        {"plan", "802", 1, 0, 0, 0},
        {"worklog", "701", -1, 0, 0, 0},    // a plan's id is no worklog's
        {"plan", "", -1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.id);
        const auto after = TimesheetEntryDelete::without(days, QString::fromLatin1(c.kind), QString::fromLatin1(c.id));
        // An absent result means that nothing was found, which is different from a list without
        // changes. The check is fatal because the code below reads the result.
        ASSERT_EQ(after.has_value(), c.day >= 0);
        if (!after)
            continue;
        const QVariantMap changed = after->at(c.day).toMap();
        EXPECT_EQ(changed.value(u"timeSpent"_s).toLongLong(), c.timeSpent);
        EXPECT_EQ(changed.value(u"issues"_s).toList().size(), c.worklogsLeft);
        EXPECT_EQ(changed.value(u"plans"_s).toList().size(), c.plansLeft);
        // There are two days, so 1 - c.day is the index of the one that must be equal to its
        // original.
        EXPECT_EQ(after->at(1 - c.day), days.at(1 - c.day)) << "the other day is untouched";
    }

    // Tempo's reason in its Cloud and Data Center shapes, else a text for the status.
    struct Refusal {
        bool plan;
        int status;
        const char *body;
        const char *text;
    };
    // The reason may sit in an array of messages, in errorMessages, in an object keyed by field or
    // in a single message. Empty containers count as no reason: the 403 row passes over its empty
    // errors object, and the plan's 404 with an empty array falls back to the status text.
    const Refusal refusals[] = {
        {false, 400, R"({"errors":[{"message":"Worklog belongs to an approved timesheet"}]})",
         "Worklog belongs to an approved timesheet"},
        {false, 403, R"({"errorMessages":["No permission"],"errors":{}})", "No permission"},
        {true, 400, R"({"errors":{"planItemId":"Plan is locked"}})", "Plan is locked"},
        {false, 500, R"({"message":"Internal error"})", "Internal error"},
        {false, 404, "", "Worklog cannot be found in the system"},
        {true, 404, R"({"errors":[]})", "The plan cannot be found"},
        {true, 500, "<html>down</html>", "Oops! Something went wrong."},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.body);
        EXPECT_EQ(TimesheetEntryDelete::refusalText(r.plan, r.status, QByteArray(r.body)), QString::fromUtf8(r.text));
    }
}

TEST_F(TimesheetBoardTest, aDeletedCardLeavesTheBoardWithItsTimeAndARefusedOneStays)
{
    TimesheetBoard board;
    loadCloud(board);
    QList<Route> routes = cloudWeek();
    routes.prepend(Route::json(u"DELETE"_s, u"/tempo-api/4/worklogs/9101"_s, 400,
                               R"({"errors":[{"message":"Worklog is in an approved timesheet"}]})"));
    jira.setRoutes(routes);
    // Run by itself, the deletion works on the days passed in and leaves the board alone, so the
    // toast can be read here and the board's own runDelete can then be tried on the same card.
    const auto refused = runTask(TimesheetEntryDelete::run(board.days(), u"worklog"_s, u"9101"_s), std::chrono::seconds(20));
    EXPECT_EQ(refused.outcome, TimesheetEntryDelete::Outcome::Refused);
    EXPECT_EQ(refused.toast, u"Worklog is in an approved timesheet"_s);
    runTask(board.runDelete(u"worklog"_s, u"9101"_s), std::chrono::seconds(20));
    EXPECT_EQ(column(board, 2).value(u"worklogs"_s).toList().size(), 1);
    EXPECT_EQ(board.totalsText(), u"1h 30m / 40h"_s);

    // The order matters: index 0 is still the refused worklog deletion here, and the prepend on
    // the next line moves it to index 1.
    routes[0] = Route::json(u"DELETE"_s, u"/tempo-api/4/worklogs/9101"_s, 204, "");
    routes.prepend(Route::json(u"DELETE"_s, u"/tempo-api/4/plans/802"_s, 204, ""));
    jira.setRoutes(routes);
    jira.clearRequests();
    runTask(board.runDelete(u"worklog"_s, u"9101"_s), std::chrono::seconds(20));
    runTask(board.runDelete(u"plan"_s, u"802"_s), std::chrono::seconds(20));
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(sent(), (QStringList{u"DELETE /tempo-api/4/worklogs/9101"_s, u"DELETE /tempo-api/4/plans/802"_s}))
        << "no reload after a deletion";
    EXPECT_EQ(jira.requests().first().header(u"authorization"_s), u"Bearer tempo-token-1"_s);
    EXPECT_TRUE(column(board, 2).value(u"worklogs"_s).toList().isEmpty());
    EXPECT_TRUE(column(board, 2).value(u"plans"_s).toList().isEmpty());
    // Only the worklog's 5400 seconds leave the totals. The plan never counted as logged time, and
    // the required 40h stay because the schedule has not changed.
    EXPECT_EQ(column(board, 2).value(u"timeText"_s), u"0h of 8h"_s);
    EXPECT_EQ(board.totalsText(), u"0h / 40h"_s);
}

// A worklog deletion whose answer is lost (the connection closes after the
// request): Tempo itself is read back with its own token, and the outcome is
// what it holds; the deletion is sent once.
TEST_F(TimesheetBoardTest, aWorklogDeletionWhoseAnswerIsLostIsToldByWhatTempoHolds)
{
    // One load serves all cases, since run() returns its result without touching the board and
    // each case therefore starts from the same days.
    TimesheetBoard board;
    loadCloud(board);
    struct Case {
        const char *name;
        int status; // of Tempo's answer to the read-back
        TimesheetEntryDelete::Outcome outcome;
        QString toast;
    };
    const QList<Case> cases{
        {"gone", 404, TimesheetEntryDelete::Outcome::Deleted, u"The site did not answer, but the work log is deleted."_s},
        {"kept", 200, TimesheetEntryDelete::Outcome::Failed,
         u"The site did not answer, and it still holds the work log. Delete it again."_s},
        {"unreadable", 503, TimesheetEntryDelete::Outcome::Failed,
         u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Route> routes = cloudWeek();
        Route lost = Route::json(u"DELETE"_s, u"/tempo-api/4/worklogs/9101"_s, 204, "");
        // The fake site records the request before the connection closes, so the deletion appears
        // in sent() even though the caller gets no answer to it.
        lost.drop = true;
        routes.prepend(lost);
        // The read-back asks for this single worklog. A 404 proves it gone, a 200 that it is still
        // there, and a 503 settles nothing, so that case must not be reported as deleted.
        routes.prepend(Route::json(u"GET"_s, u"/tempo-api/4/worklogs/9101"_s, c.status,
                                   c.status == 200 ? R"({"tempoWorklogId":9101,"timeSpentSeconds":5400})"
                                                   : R"({"errors":[{"message":"gone or down"}]})"));
        jira.setRoutes(routes);
        jira.clearRequests();
        const auto result = runTask(TimesheetEntryDelete::run(board.days(), u"worklog"_s, u"9101"_s), std::chrono::seconds(20));
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.toast, c.toast);
        if (c.outcome == TimesheetEntryDelete::Outcome::Deleted) {
            // A deletion confirmed by the read-back has to give the same days as one that was
            // answered normally, so the card disappears in both cases.
            EXPECT_EQ(result.days, *TimesheetEntryDelete::without(board.days(), u"worklog"_s, u"9101"_s));
        }
        EXPECT_EQ(sent(), (QStringList{u"DELETE /tempo-api/4/worklogs/9101"_s, u"GET /tempo-api/4/worklogs/9101"_s}))
            << "one deletion, then one read of Tempo";
        for (const auto &r : jira.requests())
            EXPECT_EQ(r.header(u"authorization"_s), u"Bearer tempo-token-1"_s) << "Tempo's own token, never Jira's";
    }
}

// Cancel on a worklog deletion that waits: Tempo is read back and the words
// say what it holds (one still holding it may yet delete it); a deletion Tempo
// takes after that is told to whoever showed it, once, unless the read-back
// found it gone. One deletion each time.
TEST_F(TimesheetBoardTest, aWorklogDeletionWhoseWaitIsStoppedIsToldByWhatTempoHoldsAndThenByItsLateAnswer)
{
    TimesheetBoard board;
    loadCloud(board);
    struct Case {
        const char *name;
        int status; // of Tempo's answer to the read-back
        TimesheetEntryDelete::Outcome outcome;
        QString toast;
        int lateTold;
    };
    const QList<Case> cases{
        {"gone at once", 404, TimesheetEntryDelete::Outcome::Deleted, u"The site did not answer, but the work log is deleted."_s, 0},
        {"not yet gone", 200, TimesheetEntryDelete::Outcome::Failed,
         u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment "
         "before you try again."_s,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Route> routes = cloudWeek();
        Route slow = Route::json(u"DELETE"_s, u"/tempo-api/4/worklogs/9101"_s, 204, "");
        // The deletion is held back for 1.5 seconds while the read-back is answered without delay,
        // so the outcome is known before the late answer comes in.
        slow.delayMs = 1500;
        routes.prepend(slow);
        routes.prepend(Route::json(u"GET"_s, u"/tempo-api/4/worklogs/9101"_s, c.status,
                                   c.status == 200 ? R"({"tempoWorklogId":9101,"timeSpentSeconds":5400})"
                                                   : R"({"errors":[{"message":"gone"}]})"));
        jira.setRoutes(routes);
        jira.clearRequests();
        // Shared between the test and the running deletion, so the test can end the wait from
        // outside while the deletion still holds the object.
        const auto wait = std::make_shared<lost_answer::WriteWait>();
        // The callback captures this local by reference, so the loop may not move on while a late
        // answer could still arrive. The waits at the end of the case see to that.
        int lateTold = 0;
        // Kept as a pending task instead of going through runTask, which would return only at the
        // end and leave no moment in which to stop the wait.
        Pending<TimesheetEntryDelete::Result> running(
            TimesheetEntryDelete::run(board.days(), u"worklog"_s, u"9101"_s, wait, [&] { ++lateTold; }));
        // Stopping makes sense only once the deletion has reached the site; otherwise there would
        // be no late answer to report on.
        ASSERT_TRUE(waitUntil([&] { return !jira.requests().isEmpty(); }));
        wait->stop();
        ASSERT_TRUE(waitUntil([&] { return running.done(); }, std::chrono::seconds(10)));
        const auto result = running.value();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.toast, c.toast);
        EXPECT_EQ(lateTold, 0) << "nothing late before Tempo answers";
        ASSERT_TRUE(waitUntil([&] { return lateTold == c.lateTold; }, std::chrono::seconds(10)));
        // When no late call is expected, the wait above ends at once because 0 equals 0, so 1800
        // ms have to pass to outlast the delay of 1500 ms. When one is expected it has already
        // come, and 50 ms are enough to notice a second.
        spin(c.lateTold ? 50 : 1800);
        EXPECT_EQ(lateTold, c.lateTold);
        EXPECT_EQ(sent(), (QStringList{u"DELETE /tempo-api/4/worklogs/9101"_s, u"GET /tempo-api/4/worklogs/9101"_s}))
            << "one deletion, then one read of Tempo";
    }
}

TEST_F(TimesheetBoardTest, theListDeletesADataCenterWorklogAndPlanFromTheShownDay)
{
    CurrentUserKey::setProvider([] { return u"JIRAUSER10000"_s; });
    // Both worklogs lie on the 17th and add up to 5400 + 3600 = 9000 seconds, the 2h 30m checked
    // after the load. The plan on the same day makes the third card but adds nothing to the logged
    // time.
    const QByteArray worklogs =
        R"([{"tempoWorklogId":501,"timeSpentSeconds":5400,"dateStarted":"2024-01-17T09:00:00.000","issue":{"key":"DEMO-1","id":10100}},
            {"tempoWorklogId":502,"timeSpentSeconds":3600,"dateStarted":"2024-01-17T11:00:00.000","issue":{"key":"DEMO-2","id":10101}}])";
    const QByteArray plans =
        R"([{"id":701,"allocationId":701,"planItemType":"ISSUE","start":"2024-01-17","end":"2024-01-17","planStart":"2024-01-17","secondsPerDay":7200,"planItemInfo":{"key":"DEMO-2","summary":"Two"}}])";
    jira.setRoutes({Route::json(u"GET"_s, u"/rest/tempo-core/1/globalconfiguration/"_s, 200, R"({"weekStart":1})"),
                    Route::json(u"POST"_s, u"/rest/tempo-timesheets/4/private/days/search"_s, 200,
                                tempoBoardCompact(QJsonArray{QJsonObject{{"days", scheduleDays(day("2024-01-15"))}}})),
                    Route::json(u"GET"_s, u"/rest/tempo-timesheets/3/worklogs"_s, 200, worklogs),
                    Route::json(u"POST"_s, u"/rest/tempo-planning/1/plan/search"_s, 200, plans),
                    Route::json(u"DELETE"_s, u"/rest/tempo-timesheets/4/worklogs/501"_s, 204, ""),
                    Route::json(u"DELETE"_s, u"/rest/tempo-planning/1/plan/701"_s, 204, "")});
    activate(pinAccount(jira.httpUrl(), false));
    // The list uses the week loader directly, without a board. Today is set before loading because
    // the shown day, and with it the expected cards, follows from it.
    TimesheetWeekLoader loader;
    loader.setToday(day("2024-01-17"));
    runTask(loader.loadList({}, {}, true, false), std::chrono::seconds(20));
    ASSERT_EQ(loader.shownCards().size(), 3);
    EXPECT_EQ(loader.progressLogged(), u"2h 30m"_s);

    jira.clearRequests();
    runTask(loader.runDelete(u"worklog"_s, u"501"_s), std::chrono::seconds(20));
    runTask(loader.runDelete(u"plan"_s, u"701"_s), std::chrono::seconds(20));
    EXPECT_EQ(sent(), (QStringList{u"DELETE /rest/tempo-timesheets/4/worklogs/501"_s,
                                   u"DELETE /rest/tempo-planning/1/plan/701"_s}));
    // Data Center deletions carry the account's Basic credentials, unlike the Cloud ones, which
    // use the separate Tempo token.
    EXPECT_TRUE(jira.requests().first().header(u"authorization"_s).value_or(QString()).startsWith(u"Basic"_s));
    ASSERT_EQ(loader.shownCards().size(), 1);
    // The site sends a numeric id, and the card shows it as a string, the same form that runDelete
    // takes.
    EXPECT_EQ(loader.shownCards().first().toMap().value(u"id"_s), u"502"_s);
    EXPECT_EQ(loader.progressLogged(), u"1h"_s);
    // The remaining 3600 seconds out of the day's 28800 make 0.125, so the progress is worked out
    // anew from the days already loaded, with no request besides the two deletions.
    EXPECT_DOUBLE_EQ(loader.progress(), 0.125);
}
