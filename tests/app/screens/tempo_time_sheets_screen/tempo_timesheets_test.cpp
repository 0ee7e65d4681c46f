// The Tempo timesheets: the week arithmetic, the week loader of the list and
// My Timesheet views against the local fake site (request sequences on Cloud
// and Data Center, filing and totals, the Cloud lookups, failures and
// superseded loads), the host's bloc, the submit page, the day worklogs page
// and the tracker start screen.

#include "tests/app/network/repositories/request_pin_support.h"
#include "tests/app/local_data/database_test_support.h"

#include "app/app_util/app_clock.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/preference_store.h"
#include "app/network/app_service/current_user_key.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/day_worklogs_controller.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/submit_tempo_timesheet_form.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/tempo_timesheets_screens_bloc.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week_loader.h"
#include "app/screens/tempo_time_sheets_screen/tracker/tracker_tempo_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <cstdlib>
#include <ctime>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::tempo;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

// Calendar arithmetic must not depend on the zone; pin one with a DST change.
struct BerlinZone {
    BerlinZone()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
};
const BerlinZone berlin;

QDate tempoTimesheetsDay(const char *text) { return QDate::fromString(QString::fromLatin1(text), u"yyyy-MM-dd"_s); }

QByteArray tempoTimesheetsBodyOf(const QJsonValue &v)
{
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// Seven schedule days from `first`, 8 hours on weekdays.
QJsonArray scheduleDays(const QDate &first)
{
    QJsonArray days;
    for (int i = 0; i < 7; ++i) {
        const QDate d = first.addDays(i);
        days.append(QJsonObject{{"date", d.toString(u"yyyy-MM-dd"_s)},
                                {"requiredSeconds", d.dayOfWeek() <= 5 ? 28800 : 0},
                                {"type", d.dayOfWeek() <= 5 ? "WORKING_DAY" : "NON_WORKING_DAY"}});
    }
    return days;
}

Route tempoTimesheetsRoute(const QString &method, const QString &path, QByteArray body, int status = 200)
{
    return Route::json(method, path, status, std::move(body));
}

const QString kTempoTimesheetsAccount = u"5b10a2844c20165700ede21g"_s;

} // namespace

// ---- week arithmetic --------------------------------------------------------

TEST(TimesheetWeekTest, theWeekOfADayBeginsOnTheConfiguredWeekdayForEveryPair)
{
    // Monday 6 January 2025 … Sunday 12 January 2025.
    const QDate monday = tempoTimesheetsDay("2025-01-06");
    for (int weekStart = 1; weekStart <= 7; ++weekStart) {
        for (int weekday = 1; weekday <= 7; ++weekday) {
            const QDate d = monday.addDays(weekday - 1);
            const WeekRange w = TimesheetWeek::weekOf(d, weekStart);
            SCOPED_TRACE("weekStart " + std::to_string(weekStart) + ", weekday " + std::to_string(weekday));
            EXPECT_EQ(w.first.dayOfWeek(), weekStart);
            EXPECT_LE(w.first, d);
            EXPECT_GT(w.first.addDays(7), d);
            EXPECT_EQ(w.last, w.first.addDays(6));
        }
    }
    // Values outside 1..7 begin on Monday.
    EXPECT_EQ(TimesheetWeek::weekOf(tempoTimesheetsDay("2025-01-08"), 0).first, monday);
    EXPECT_EQ(TimesheetWeek::weekOf(tempoTimesheetsDay("2025-01-08"), 9).first, monday);
}

TEST(TimesheetWeekTest, weeksAcrossClockChangesAndTheYearEndKeepTheirSevenCalendarDays)
{
    struct Case {
        const char *date;
        int weekStart;
        bool explicitStart;
        const char *first;
        const char *last;
    };
    const Case cases[] = {
        // Autumn change (Sunday 27 October 2024): 24-hour steps land a day early.
        {"2024-10-27", 1, false, "2024-10-21", "2024-10-27"},
        {"2024-10-28", 7, false, "2024-10-27", "2024-11-02"},
        {"2024-10-27", 7, true, "2024-10-27", "2024-11-02"},
        // Spring change (Sunday 31 March 2024).
        {"2024-03-31", 1, false, "2024-03-25", "2024-03-31"},
        {"2024-04-01", 7, false, "2024-03-31", "2024-04-06"},
        // Across the year end.
        {"2026-01-01", 1, false, "2025-12-29", "2026-01-04"},
        {"2025-12-31", 6, false, "2025-12-27", "2026-01-02"},
        // The explicit start is the first day whatever its weekday.
        {"2024-01-17", 1, true, "2024-01-17", "2024-01-23"},
        // My Timesheet: Sunday 11 January 2026 with weeks from Monday.
        {"2026-01-11", 1, false, "2026-01-05", "2026-01-11"},
        {"2024-01-17", 3, false, "2024-01-17", "2024-01-23"},
        {"2024-01-16", 3, false, "2024-01-10", "2024-01-16"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        const WeekRange w = TimesheetWeek::weekOf(tempoTimesheetsDay(c.date), c.weekStart, c.explicitStart);
        EXPECT_EQ(TimesheetWeek::dayKey(w.first), QString::fromLatin1(c.first));
        EXPECT_EQ(TimesheetWeek::dayKey(w.last), QString::fromLatin1(c.last));
    }
}

TEST(TimesheetWeekTest, monthlyApprovalSubmitsTheMonthOfTheWeeksFirstDay)
{
    const WeekRange week{tempoTimesheetsDay("2025-12-29"), tempoTimesheetsDay("2026-01-04")};
    const WeekRange month = TimesheetWeek::approvalPeriod(week, u"MONTH"_s);
    EXPECT_EQ(TimesheetWeek::dayKey(month.first), u"2025-12-01"_s);
    EXPECT_EQ(TimesheetWeek::dayKey(month.last), u"2025-12-31"_s);
    EXPECT_EQ(TimesheetWeek::approvalPeriod({tempoTimesheetsDay("2024-02-26"), tempoTimesheetsDay("2024-03-03")}, u"MONTH"_s).last, tempoTimesheetsDay("2024-02-29"));
    for (const QString &other : {u"month"_s, u"WEEK"_s, QString()})
        EXPECT_EQ(TimesheetWeek::approvalPeriod(week, other), week) << other.toStdString();
}

TEST(TimesheetWeekTest, durationTextsAndDayKeys)
{
    const std::pair<qint64, const char *> cases[] = {{0, "0h"}, {45, ""}, {120, "2m"}, {3600, "1h"},
                                                     {5400, "1h 30m"}, {108000, "30h"}, {27000, "7h 30m"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(TimesheetWeek::durationText(seconds), QString::fromUtf8(text)) << seconds;
    EXPECT_EQ(TimesheetWeek::durationText(0, true), QString());
    EXPECT_EQ(TimesheetWeek::dayOfDateText(u"2026-01-05T09:00:00.000"_s), tempoTimesheetsDay("2026-01-05"));
    EXPECT_EQ(TimesheetWeek::dayOfDateText(u"2026-01-05 09:00:00.0"_s), tempoTimesheetsDay("2026-01-05"));
    EXPECT_FALSE(TimesheetWeek::dayOfDateText(u"05.01.2026"_s).isValid());
    EXPECT_EQ(TimesheetWeekLoader::linearProgressLogged(u"en_US"_s, 0), u"0h"_s);
    EXPECT_EQ(TimesheetWeekLoader::linearProgressLogged(u"en_US"_s, 5400) + u" / "_s +
                  TimesheetWeekLoader::linearProgressRequired(u"en_US"_s, 28800),
              u"1h 30m / 8h"_s);
}

// ---- the week loader against the fake site ----------------------------------

namespace {

class TimesheetLoaderTest : public RequestPinTest
{
protected:
    void SetUp() override
    {
        RequestPinTest::SetUp();
        ResponseRouter::instance().setRecoveryUi(std::make_shared<RecordingRecoveryUi>());
    }

    void TearDown() override
    {
        CurrentUserKey::setProvider({});
        RequestPinTest::TearDown();
    }

    void useDataCenter()
    {
        activate(pinAccount(jira.httpUrl(), false));
        CurrentUserKey::setProvider([] { return u"JIRAUSER10000"_s; });
    }

    QStringList sent() const
    {
        QStringList out;
        for (const auto &r : jira.requests())
            out << r.method + u' ' + r.path;
        return out;
    }

    // Wednesday 17 January 2024; the week from Monday 15.
    const QDate today = tempoTimesheetsDay("2024-01-17");
    const QDate monday = tempoTimesheetsDay("2024-01-15");

    QList<Route> cloudWeek(const QJsonArray &worklogs, const QJsonArray &plans, const QByteArray &config = R"({"weekStart":1})")
    {
        Route search = tempoTimesheetsRoute(u"POST"_s, u"/rest/api/3/search/jql"_s,
                             R"({"issues":[{"id":"10100","key":"EX-1","fields":{"summary":"Set up","issuetype":{"iconUrl":"http://icons/task.png"},"project":{"id":"10000","key":"EX"}}}]})");
        return {tempoTimesheetsRoute(u"GET"_s, u"/tempo-api/4/globalconfiguration"_s, config),
                tempoTimesheetsRoute(u"GET"_s, u"/tempo-api/4/user-schedule/"_s + kTempoTimesheetsAccount,
                      tempoTimesheetsBodyOf(QJsonObject{{"results", scheduleDays(monday)}})),
                tempoTimesheetsRoute(u"GET"_s, u"/tempo-api/4/worklogs/user/"_s + kTempoTimesheetsAccount, tempoTimesheetsBodyOf(QJsonObject{{"results", worklogs}})),
                tempoTimesheetsRoute(u"GET"_s, u"/tempo-api/4/plans/user/"_s + kTempoTimesheetsAccount, tempoTimesheetsBodyOf(QJsonObject{{"results", plans}})),
                search,
                tempoTimesheetsRoute(u"GET"_s, u"/rest/api/3/project/search"_s,
                      R"({"values":[{"id":"10000","key":"EX","name":"Example"}]})")};
    }
};

QJsonObject cloudWorklog(int id, int issueId, const char *date, int seconds)
{
    return QJsonObject{{"tempoWorklogId", id}, {"issue", QJsonObject{{"id", issueId}}}, {"timeSpentSeconds", seconds},
                       {"startDate", date}, {"startTime", "09:00:00"}, {"description", "work"},
                       {"author", QJsonObject{{"accountId", kTempoTimesheetsAccount}}}};
}

} // namespace

TEST_F(TimesheetLoaderTest, cloudSendsOnlyTheTempoTokenFilesTheWeekAndSearchesItsIssuesOnce)
{
    jira.setRoutes(cloudWeek(QJsonArray{cloudWorklog(1, 10100, "2024-01-17", 3600), cloudWorklog(2, 10100, "2024-01-17", 1800),
                                        cloudWorklog(3, 10999, "2024-01-16", 600)},
                             QJsonArray{QJsonObject{{"id", 7}, {"startDate", "2024-01-17"}, {"endDate", "2024-01-19"},
                                                    {"plannedSecondsPerDay", 7200},
                                                    {"planItem", QJsonObject{{"id", "10100"}, {"type", "ISSUE"}}}},
                                        QJsonObject{{"id", 8}, {"startDate", "2024-01-17"}, {"endDate", "2024-01-17"},
                                                    {"plannedSecondsPerDay", 3600},
                                                    {"planItem", QJsonObject{{"id", "10000"}, {"type", "PROJECT"}}}},
                                        // Begun the week before and still running: Tempo lists it too.
                                        QJsonObject{{"id", 9}, {"startDate", "2024-01-10"}, {"endDate", "2024-01-18"},
                                                    {"plannedSecondsPerDay", 1800},
                                                    {"planItem", QJsonObject{{"id", "10100"}, {"type", "ISSUE"}}}}}));
    useAccount(true);
    TimesheetWeekLoader loader;
    loader.setToday(today);
    runTask(loader.loadList({}, {}, true, false), std::chrono::seconds(20));

    ASSERT_FALSE(loader.error());
    EXPECT_EQ(sent(), (QStringList{u"GET /tempo-api/4/globalconfiguration"_s, u"GET /tempo-api/4/user-schedule/"_s + kTempoTimesheetsAccount,
                                   u"GET /tempo-api/4/worklogs/user/"_s + kTempoTimesheetsAccount, u"GET /tempo-api/4/plans/user/"_s + kTempoTimesheetsAccount,
                                   u"POST /rest/api/3/search/jql"_s, u"GET /rest/api/3/project/search"_s}));
    for (const auto &r : jira.requests()) {
        SCOPED_TRACE(r.path.toStdString());
        if (r.path.startsWith(u"/tempo-api"_s)) {
            EXPECT_EQ(r.header(u"authorization"_s), u"Bearer tempo-token-1"_s);
            EXPECT_FALSE(r.header(u"cookie"_s));
        }
    }
    EXPECT_EQ(decodedQuery(jira.requests().at(1).query), u"from=2024-01-15&to=2024-01-21"_s);
    const QJsonObject search = QJsonDocument::fromJson(jira.requests().at(4).body).object();
    EXPECT_EQ(search.value("jql").toString(), u"issue in (10999,10100)"_s) << "Tuesday first, each id once";
    EXPECT_EQ(decodedQuery(jira.requests().at(5).query), u"id=10000"_s);

    // Wednesday is selected: two worklogs, then two plans.
    EXPECT_EQ(loader.selectedDay(), u"2024-01-17"_s);
    EXPECT_EQ(loader.shownLogged(), 5400);
    EXPECT_EQ(loader.shownRequired(), 28800);
    EXPECT_DOUBLE_EQ(loader.progress(), 0.1875);
    const QVariantList cards = loader.shownCards();
    ASSERT_EQ(cards.size(), 4);
    EXPECT_EQ(cards.at(0).toMap().value(u"key"_s), u"EX-1"_s);
    EXPECT_EQ(cards.at(0).toMap().value(u"title"_s), u"Set up"_s);
    EXPECT_EQ(cards.at(0).toMap().value(u"timeRange"_s), QString()) << "no time range on Cloud";
    EXPECT_EQ(cards.at(2).toMap().value(u"kind"_s), u"plan"_s);
    EXPECT_EQ(cards.at(2).toMap().value(u"key"_s), u"EX-1"_s);
    EXPECT_EQ(cards.at(3).toMap().value(u"title"_s), u"Example"_s) << "a project plan shows the project's name";
    // The plan of three days stands under its first day only; the missing issue keeps its id.
    loader.selectDay(u"2024-01-18"_s);
    EXPECT_TRUE(loader.shownCards().isEmpty());
    loader.selectDay(u"2024-01-16"_s);
    ASSERT_EQ(loader.shownCards().size(), 1);
    const QVariantMap bare = loader.shownCards().first().toMap().value(u"item"_s).toMap().value(u"issue"_s).toMap();
    EXPECT_EQ(bare.value(u"id"_s).toLongLong(), 10999);
    EXPECT_EQ(loader.shownLogged(), 600);
}

TEST_F(TimesheetLoaderTest, dataCenterNamesTheUserByKeyAndKeepsTempoIssueDetails)
{
    const QByteArray worklogs =
        R"([{"timeSpentSeconds":5400,"dateStarted":"2024-01-17T09:00:00.000","comment":"Fix","issue":{"key":"DEMO-1","id":10100,"summary":"One","issueType":"Task","iconUrl":"/images/icons/issuetypes/task.png"}}])";
    jira.setRoutes({tempoTimesheetsRoute(u"GET"_s, u"/rest/tempo-core/1/globalconfiguration/"_s, R"({"weekStart":7})"),
                    tempoTimesheetsRoute(u"POST"_s, u"/rest/tempo-timesheets/4/private/days/search"_s,
                          tempoTimesheetsBodyOf(QJsonArray{QJsonObject{{"days", scheduleDays(tempoTimesheetsDay("2024-01-14"))}}})),
                    tempoTimesheetsRoute(u"GET"_s, u"/rest/tempo-timesheets/3/worklogs"_s, worklogs),
                    tempoTimesheetsRoute(u"POST"_s, u"/rest/tempo-planning/1/plan/search"_s, "[]")});
    useDataCenter();
    TimesheetWeekLoader loader;
    loader.setToday(today);
    runTask(loader.loadList({}, {}, true, false), std::chrono::seconds(20));

    ASSERT_FALSE(loader.error());
    EXPECT_EQ(sent(), (QStringList{u"GET /rest/tempo-core/1/globalconfiguration/"_s,
                                   u"POST /rest/tempo-timesheets/4/private/days/search"_s,
                                   u"GET /rest/tempo-timesheets/3/worklogs"_s, u"POST /rest/tempo-planning/1/plan/search"_s}))
        << "no Jira search on Data Center";
    const auto days = QJsonDocument::fromJson(jira.requests().at(1).body).object();
    EXPECT_EQ(days.value("userKeys").toArray(), QJsonArray{"JIRAUSER10000"});
    EXPECT_EQ(days.value("from").toString(), u"2024-01-14"_s) << "weeks from Sunday";
    EXPECT_EQ(days.value("to").toString(), u"2024-01-20"_s);
    const auto plans = QJsonDocument::fromJson(jira.requests().at(3).body).object();
    EXPECT_EQ(plans.value("worker").toArray(), QJsonArray{"JIRAUSER10000"});
    for (const auto &r : jira.requests())
        EXPECT_TRUE(r.header(u"authorization"_s).value_or(QString()).startsWith(u"Basic"_s)) << r.path.toStdString();

    EXPECT_EQ(loader.calendarStartDay(), 7);
    const QVariantList cards = loader.shownCards();
    ASSERT_EQ(cards.size(), 1);
    const QVariantMap card = cards.first().toMap();
    EXPECT_EQ(card.value(u"key"_s), u"DEMO-1"_s);
    EXPECT_EQ(card.value(u"duration"_s), u"1h 30m"_s);
    EXPECT_TRUE(card.value(u"timeRange"_s).toString().startsWith(u"9:00"_s)) << card.value(u"timeRange"_s).toString().toStdString();
    EXPECT_TRUE(card.value(u"timeRange"_s).toString().contains(u"10:30"_s));
    EXPECT_TRUE(card.value(u"iconUrl"_s).toString().startsWith(jira.httpUrl() + u"/images/icons/issuetypes/task.png"_s));
}

TEST_F(TimesheetLoaderTest, aConfigurationThatIsNotThereStartsWeeksOnMondayAndARefusalStopsTheLoad)
{
    // 404: the load goes on with Monday.
    auto routes = cloudWeek({}, {});
    routes[0] = tempoTimesheetsRoute(u"GET"_s, u"/tempo-api/4/globalconfiguration"_s, R"({"errors":[]})", 404);
    jira.setRoutes(routes);
    useAccount(true);
    {
        TimesheetWeekLoader loader;
        loader.setToday(tempoTimesheetsDay("2024-01-21")); // a Sunday
        runTask(loader.loadList({}, {}, true, false), std::chrono::seconds(20));
        EXPECT_FALSE(loader.error());
        EXPECT_EQ(loader.weekFirst(), u"2024-01-15"_s);
        EXPECT_EQ(loader.weekLast(), u"2024-01-21"_s);
        EXPECT_EQ(loader.configuration().value(u"weekStart"_s).toInt(), 1);
    }
    // 401: the error face and no further request; the token screen opens.
    jira.clearRequests();
    routes[0] = tempoTimesheetsRoute(u"GET"_s, u"/tempo-api/4/globalconfiguration"_s, "{}", 401);
    jira.setRoutes(routes);
    TimesheetWeekLoader loader;
    loader.setToday(today);
    runTask(loader.loadList({}, {}, true, false), std::chrono::seconds(20));
    EXPECT_TRUE(loader.error());
    EXPECT_EQ(sent(), QStringList{u"GET /tempo-api/4/globalconfiguration"_s});
    // A worklog outside the schedule fails the week as well.
    jira.clearRequests();
    jira.setRoutes(cloudWeek(QJsonArray{cloudWorklog(1, 10100, "2024-02-01", 60)}, {}));
    runTask(loader.loadList({}, {}, false, false), std::chrono::seconds(20));
    EXPECT_TRUE(loader.error());
    EXPECT_EQ(sent().size(), 3) << "the plans are not asked for";
}

TEST_F(TimesheetLoaderTest, aSupersededLoadIsDroppedAndTodaysWeekSelectsToday)
{
    // The first week's schedule answers late; the second load wins.
    auto routes = cloudWeek(QJsonArray{cloudWorklog(1, 10100, "2024-01-17", 3600)}, {});
    Route slow = tempoTimesheetsRoute(u"GET"_s, u"/tempo-api/4/user-schedule/"_s + kTempoTimesheetsAccount,
                       tempoTimesheetsBodyOf(QJsonObject{{"results", scheduleDays(tempoTimesheetsDay("2024-01-08"))}}));
    slow.queryMatch.insert(u"from"_s, u"2024-01-08"_s);
    slow.delayMs = 1500;
    routes.prepend(slow);
    jira.setRoutes(routes);
    useAccount(true);
    TimesheetWeekLoader loader;
    loader.setToday(today);
    auto first = loader.loadList(u"2024-01-08"_s, u"2024-01-14"_s, false, false);
    auto second = loader.loadList({}, {}, false, false);
    runTask(std::move(second), std::chrono::seconds(20));
    runTask(std::move(first), std::chrono::seconds(20));
    EXPECT_FALSE(loader.error());
    EXPECT_EQ(loader.weekFirst(), u"2024-01-15"_s);
    EXPECT_EQ(loader.selectedDay(), u"2024-01-17"_s) << "a reload without dates selects today";
    EXPECT_EQ(loader.shownCards().size(), 1) << "the late load filed nothing twice";
    EXPECT_EQ(loader.days().size(), 7);
    EXPECT_EQ(loader.days().first().toMap().value(u"dateFormatted"_s), u"2024-01-15"_s);
}

// Without a day set for it, the loader takes today from the app's clock: the
// week of the clock's day is asked for and that day is selected and marked.
TEST_F(TimesheetLoaderTest, withoutADaySetTheLoaderTakesTodayFromTheAppsClock)
{
    AppClock::setNow(QDateTime(tempoTimesheetsDay("2024-01-17"), QTime(10, 0)));
    jira.setRoutes(cloudWeek(QJsonArray{cloudWorklog(1, 10100, "2024-01-17", 3600)}, {}));
    useAccount(true);
    TimesheetWeekLoader loader;
    runTask(loader.loadList({}, {}, true, false), std::chrono::seconds(20));

    EXPECT_FALSE(loader.error());
    EXPECT_EQ(loader.weekFirst(), u"2024-01-15"_s);
    EXPECT_EQ(loader.weekLast(), u"2024-01-21"_s);
    EXPECT_EQ(loader.selectedDay(), u"2024-01-17"_s);
    QStringList marked;
    for (const QVariant &day : loader.stripDays())
        if (day.toMap().value(u"today"_s).toBool())
            marked << day.toMap().value(u"key"_s).toString();
    EXPECT_EQ(marked, QStringList{u"2024-01-17"_s}) << "the clock's day is the week's today";
    bool askedForTheWeek = false;
    for (const auto &r : jira.requests())
        askedForTheWeek |= r.path.startsWith(u"/tempo-api/4/worklogs/user/"_s) && r.query.contains(u"from=2024-01-15"_s);
    EXPECT_TRUE(askedForTheWeek) << sent().join(u'\n').toStdString();
    AppClock::reset();
}

TEST_F(TimesheetLoaderTest, myTimesheetSumsTheWeekFilesByWeekdayAndAsksForNoPlans)
{
    auto routes = cloudWeek(QJsonArray{cloudWorklog(1, 10100, "2024-01-15", 3600), cloudWorklog(2, 10100, "2024-01-15", 1800),
                                       cloudWorklog(3, 10100, "2024-01-16", 28800)},
                            {}, R"({"weekStart":1,"approvalPeriod":"MONTH"})");
    jira.setRoutes(routes);
    useAccount(true);
    TimesheetWeekLoader loader;
    loader.setToday(tempoTimesheetsDay("2024-01-21"));
    runTask(loader.loadSheet(true), std::chrono::seconds(20));
    ASSERT_FALSE(loader.error());
    EXPECT_EQ(sent().size(), 3) << "configuration, schedule and worklogs only";
    EXPECT_EQ(loader.loggedSeconds(), 34200);
    EXPECT_EQ(loader.requiredSeconds(), 144000);
    EXPECT_EQ(loader.shareText(), u"23 %"_s);
    EXPECT_EQ(loader.requiredHoursText(), u"40"_s);
    EXPECT_EQ(loader.loggedText(), u"9h 30m"_s);
    const QVariantList rows = loader.dayRows();
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows.at(0).toMap().value(u"timeText"_s), u"1h 30m of 8h"_s);
    EXPECT_EQ(rows.at(0).toMap().value(u"mark"_s), u"missed"_s);
    EXPECT_EQ(rows.at(1).toMap().value(u"mark"_s), u"done"_s);
    EXPECT_EQ(rows.at(6).toMap().value(u"mark"_s), u"done"_s) << "0 of 0";
    EXPECT_FALSE(rows.at(6).toMap().value(u"divider"_s).toBool());
    EXPECT_TRUE(rows.at(5).toMap().value(u"divider"_s).toBool());
    EXPECT_EQ(loader.weekLine(), u"15 Jan 24 - 21 Jan 24"_s);
    EXPECT_EQ(loader.weekLabel(), u"Jan 15 - Jan 21"_s);

    // The next week reuses the configuration; a future day shows its own mark.
    jira.clearRequests();
    loader.setToday(tempoTimesheetsDay("2024-01-17"));
    runTask(loader.loadSheet(false), std::chrono::seconds(20));
    EXPECT_EQ(sent().first(), u"GET /tempo-api/4/user-schedule/"_s + kTempoTimesheetsAccount);
    EXPECT_EQ(loader.dayRows().at(3).toMap().value(u"mark"_s), u"future"_s);

    // A refused configuration: the unavailable face; another status: weeks from Monday.
    routes[0] = tempoTimesheetsRoute(u"GET"_s, u"/tempo-api/4/globalconfiguration"_s, "{}", 500);
    jira.setRoutes(routes);
    TimesheetWeekLoader other;
    other.setToday(tempoTimesheetsDay("2024-01-21"));
    runTask(other.loadSheet(true), std::chrono::seconds(20));
    EXPECT_FALSE(other.error());
    EXPECT_EQ(other.weekFirst(), u"2024-01-15"_s);
}

TEST_F(TimesheetLoaderTest, theRingAsksForReviewersOnceAtATime)
{
    Route reviewers = tempoTimesheetsRoute(u"GET"_s, u"/tempo-api/4/timesheet-approvals/user/"_s + kTempoTimesheetsAccount + u"/reviewers"_s,
                            R"({"results":[{"accountId":"acc-2"}]})");
    reviewers.delayMs = 300;
    jira.setRoutes({reviewers});
    useAccount(true);
    TimesheetWeekLoader loader;
    QSignalSpy ready(&loader, &TimesheetWeekLoader::reviewersReady);
    loader.submitTimesheet();
    loader.submitTimesheet();
    ASSERT_TRUE(waitUntil([&] { return ready.size() == 1; }, std::chrono::seconds(10)));
    EXPECT_EQ(jira.requests().size(), 1);
    EXPECT_EQ(ready.first().at(0).toList().first().toMap().value(u"accountId"_s), u"acc-2"_s);
    // An empty list opens nothing.
    jira.setRoutes({tempoTimesheetsRoute(u"GET"_s, reviewers.path, R"({"results":[]})")});
    loader.submitTimesheet();
    ASSERT_TRUE(waitUntil([&] { return !loader.reviewersRunning(); }, std::chrono::seconds(10)));
    EXPECT_EQ(ready.size(), 1);
}

// ---- the host's bloc ----------------------------------------------------------

namespace {

class TimesheetsHostTest : public RequestPinTest
{
protected:
    void SetUp() override
    {
        RequestPinTest::SetUp();
        // Storing the fetched key writes the account row.
        AppBlocValues::setAppDatabaseForTests(database.get());
        local_data::PreferenceStore::reload();
        local_data::SharedPreferenceWrapper::setContext(
            {[this] { return current; }, [] { return std::optional<QString>(); }, [] { return nullptr; }});
    }
    void TearDown() override
    {
        local_data::SharedPreferenceWrapper::setContext({});
        AppBlocValues::setCurrentUser(nullptr);
        CurrentUserKey::setProvider({});
        // The write runs on the database's worker: let it finish first.
        runTask(database->run<int>([](local_data::SqliteConnection &) { return 0; }), std::chrono::seconds(10));
        AppBlocValues::setAppDatabaseForTests(nullptr);
        RequestPinTest::TearDown();
    }

    QString stateOf(TempoTimesheetsScreensBloc &bloc)
    {
        bloc.getInitialViewScreen();
        // The stored choice read and its view shown (the list, the first
        // state, emits nothing new: the bloc says when it has chosen).
        waitUntil([&] { return bloc.keyReady() && bloc.viewChosen(); }, std::chrono::seconds(10));
        return bloc.stateMap().value(u"kind"_s).toString();
    }

    std::optional<User> current;
    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
};

} // namespace

TEST_F(TimesheetsHostTest, theStoredChoiceIsPerAccountAndAnyValueButZeroIsTheBoard)
{
    jira.setRoutes({});
    User ann;
    ann.baseUrl = jira.httpUrl();
    ann.username = u"ann"_s;
    ann.isCloud = true;
    current = ann;
    AppBloc::setUser(ann);
    {
        TempoTimesheetsScreensBloc bloc;
        EXPECT_EQ(stateOf(bloc), u"list"_s) << "nothing stored";
        bloc.showBoardView();
        waitUntil([&] { return bloc.stateMap().value(u"kind"_s) == u"board"_s; });
    }
    {
        TempoTimesheetsScreensBloc bloc;
        EXPECT_EQ(stateOf(bloc), u"board"_s);
    }
    User bob = ann;
    bob.username = u"bob"_s;
    current = bob;
    {
        TempoTimesheetsScreensBloc bloc;
        EXPECT_EQ(stateOf(bloc), u"list"_s) << "another user on the same site";
    }
    current = ann;
    local_data::SharedPreferenceWrapper::setLastTempoScreen(2);
    TempoTimesheetsScreensBloc bloc;
    EXPECT_EQ(stateOf(bloc), u"board"_s);
    EXPECT_TRUE(jira.requests().isEmpty()) << "a Cloud account fetches no user key";
}

TEST_F(TimesheetsHostTest, aDataCenterAccountWithoutKeyFetchesItOnceAndTempoThenUsesIt)
{
    jira.setRoutes({tempoTimesheetsRoute(u"GET"_s, u"/rest/api/2/myself"_s, R"({"name":"ann","key":"JIRAUSER42"})")});
    User ann;
    ann.baseUrl = jira.httpUrl();
    ann.username = u"ann"_s;
    ann.authentication = u"Basic YW5uOnB3"_s;
    ann.authenticationType = u"Basic"_s;
    current = ann;
    AppBloc::setUser(ann);
    TempoTimesheetsScreensBloc first;
    TempoTimesheetsScreensBloc second;
    EXPECT_FALSE(first.keyReady());
    first.getInitialViewScreen();
    second.getInitialViewScreen();
    ASSERT_TRUE(waitUntil([&] { return first.keyReady() && second.keyReady(); }, std::chrono::seconds(10)));
    int asked = 0;
    for (const auto &r : jira.requests())
        asked += r.path == u"/rest/api/2/myself"_s;
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(AppBlocValues::currentUser());
    EXPECT_EQ(AppBlocValues::currentUser()->key, u"JIRAUSER42"_s);
    EXPECT_EQ(CurrentUserKey::get(), u"JIRAUSER42"_s);
}

// ---- submit page ------------------------------------------------------------

namespace {

QVariantMap reviewer(const char *accountId, const char *userKey, const char *name, bool selected)
{
    QVariantMap r;
    if (accountId)
        r.insert(u"accountId"_s, QString::fromLatin1(accountId));
    if (userKey)
        r.insert(u"userKey"_s, QString::fromLatin1(userKey));
    if (name)
        r.insert(u"displayName"_s, QString::fromLatin1(name));
    r.insert(u"selectedSupervisor"_s, selected);
    return r;
}

} // namespace

TEST_F(TimesheetLoaderTest, submittingSendsTheBodyOfTheAccountKindAndReportsTheOutcome)
{
    // Data Center: the last flagged supervisor is preselected; names are not looked up.
    Route dcSubmit = tempoTimesheetsRoute(u"POST"_s, u"/rest/tempo-timesheets/4/timesheet-approval"_s, "{}");
    jira.setRoutes({dcSubmit});
    useDataCenter();
    {
        SubmitTempoTimesheetForm form;
        QSignalSpy toasts(&form, &SubmitTempoTimesheetForm::message);
        form.setUp({reviewer(nullptr, "JIRAUSER1", "Lee", true), reviewer(nullptr, "JIRAUSER2", "Rita", true)},
                   u"2025-12-29"_s, u"2026-01-04"_s, u"MONTH"_s);
        EXPECT_EQ(form.periodStart(), u"2025-12-01"_s);
        EXPECT_EQ(form.periodEnd(), u"2025-12-31"_s);
        EXPECT_EQ(form.chosenReviewerText(), u"JIRAUSER2"_s);
        form.submit();
        ASSERT_TRUE(waitUntil([&] { return toasts.size() == 1; }, std::chrono::seconds(10)));
        EXPECT_EQ(toasts.first().first().toString(), u"Timesheet submitted successfully"_s);
        const QJsonObject body = QJsonDocument::fromJson(jira.onlyRequest().body).object();
        EXPECT_EQ(body.value("user").toObject().value("key").toString(), u"JIRAUSER10000"_s);
        EXPECT_EQ(body.value("period").toObject().value("dateFrom").toString(), u"2025-12-01"_s);
        const QJsonObject action = body.value("action").toObject();
        EXPECT_EQ(action.value("name").toString(), u"submit"_s);
        EXPECT_TRUE(action.value("comment").isNull());
        EXPECT_EQ(action.value("reviewer").toObject().value("key").toString(), u"JIRAUSER2"_s);
        EXPECT_TRUE(jira.requests().first().query.isEmpty()) << "the period end is not sent";
    }

    // Cloud: names looked up in order, no preselection, the guard, the comment, failures.
    jira.clearRequests();
    Route userA = tempoTimesheetsRoute(u"GET"_s, u"/rest/api/2/user"_s, R"({"displayName":"Ann Reviewer"})");
    userA.queryMatch.insert(u"accountId"_s, u"acc-1"_s);
    Route userB = tempoTimesheetsRoute(u"GET"_s, u"/rest/api/2/user"_s, R"({"accountId":"acc-2"})");
    userB.queryMatch.insert(u"accountId"_s, u"acc-2"_s);
    Route submit = tempoTimesheetsRoute(u"POST"_s, u"/tempo-api/4/timesheet-approvals/user/"_s + kTempoTimesheetsAccount + u"/submit"_s, "{}", 400);
    jira.setRoutes({userA, userB, submit});
    useAccount(true);
    SubmitTempoTimesheetForm form;
    QSignalSpy toasts(&form, &SubmitTempoTimesheetForm::message);
    form.setUp({reviewer("acc-1", nullptr, nullptr, true), reviewer("acc-2", nullptr, nullptr, false)}, u"2026-01-05"_s,
               u"2026-01-11"_s, u"WEEK"_s);
    EXPECT_FALSE(form.chosenReviewerText()) << "no preselection on Cloud";
    form.submit();
    EXPECT_EQ(toasts.last().first().toString(), u"Please select a reviewer."_s);
    ASSERT_TRUE(waitUntil([&] { return !form.loading(); }, std::chrono::seconds(10)));
    EXPECT_EQ(form.reviewers().at(0).toMap().value(u"displayName"_s), u"Ann Reviewer"_s);
    EXPECT_FALSE(form.reviewers().at(1).toMap().contains(u"displayName"_s));
    // A reviewer without a name cannot be chosen by name; the named one can.
    form.chooseReviewer(1);
    EXPECT_FALSE(form.chosenReviewerText());
    form.chooseReviewerNamed(u"Ann Reviewer"_s);
    form.setComment(u"Week done"_s);
    form.submit();
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(toasts.last().first().toString(), u"Timesheet failed to be submitted"_s);
    const auto posted = jira.requests().last();
    EXPECT_EQ(decodedQuery(posted.query), u"from=2026-01-05&to=2026-01-11"_s);
    EXPECT_EQ(QJsonDocument::fromJson(posted.body).object(),
              (QJsonObject{{"comment", "Week done"}, {"reviewerAccountId", "acc-1"}}));
    EXPECT_EQ(posted.header(u"authorization"_s), u"Bearer tempo-token-1"_s);
    // A cleared comment is sent as null.
    form.clearComment();
    EXPECT_TRUE(form.body().value(u"comment"_s).isNull());
}

// ---- day worklogs --------------------------------------------------------------

TEST(DayWorklogsCardTest, iconsAskForTheSmallestPngAndTimesFollowTheStart)
{
    EXPECT_EQ(DayWorklogsController::smallestIconSize(u"/secure/viewavatar?size=medium&avatarId=10318&format=png"_s),
              u"/secure/viewavatar?size=xsmall&avatarId=10318&format=png"_s);
    const std::pair<const char *, const char *> icons[] = {
        {"http://s/icons/task.svg", "http://s/icons/task.svg?format=png&size=xsmall"},
        {"http://s/icons/task.png", "http://s/icons/task.png?size=xsmall"},
    };
    for (const auto &[in, out] : icons)
        EXPECT_EQ(DayWorklogsController::cardIconUrl(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;

    const QVariantMap dc = DayWorklogsController::card(
        {{u"dateStarted"_s, u"2026-01-05T09:00:00.000"_s}, {u"timeSpentSeconds"_s, 5400}, {u"comment"_s, u"Fix"_s}});
    EXPECT_TRUE(dc.value(u"timeRange"_s).toString().startsWith(u"9:00"_s));
    EXPECT_TRUE(dc.value(u"timeRange"_s).toString().contains(u"10:30"_s));
    EXPECT_EQ(dc.value(u"duration"_s), u"1h 30m"_s);
    EXPECT_EQ(dc.value(u"description"_s), u"Fix"_s);
    const QVariantMap cloud = DayWorklogsController::card({{u"startDate"_s, u"2026-01-05"_s}, {u"timeSpentSeconds"_s, 0}});
    EXPECT_TRUE(cloud.value(u"timeRange"_s).toString().startsWith(u"12:00"_s)) << "a bare date starts at midnight";
    EXPECT_EQ(cloud.value(u"duration"_s), QString());
}

TEST_F(TimesheetLoaderTest, aDataCenterDayShowsItsWorklogsAtOnceAndACloudDayCompletesItsIssues)
{
    jira.setRoutes({});
    useDataCenter();
    {
        DayWorklogsController page;
        page.setUp(u"2026-01-05"_s, {QVariantMap{{u"timeSpentSeconds"_s, 60}}, QVariantMap{{u"timeSpentSeconds"_s, 120}}}, true);
        EXPECT_EQ(page.cards().size(), 2);
        page.setUp(u"2026-01-06"_s, {}, true);
        EXPECT_TRUE(page.cards().isEmpty());
        EXPECT_FALSE(page.loading());
        EXPECT_TRUE(jira.requests().isEmpty());
    }
    Route search = tempoTimesheetsRoute(u"POST"_s, u"/rest/api/3/search/jql"_s,
                         R"({"issues":[{"id":"10001","key":"EX-1","fields":{"summary":"One","issuetype":{"iconUrl":"http://icons/task.png"}}},{"id":"10002","key":"EX-2","fields":{"summary":"Two","issuetype":{"iconUrl":"http://icons/bug.png"}}}]})");
    jira.setRoutes({tempoTimesheetsRoute(u"GET"_s, u"/tempo-api/4/worklogs/user/"_s + kTempoTimesheetsAccount,
                          tempoTimesheetsBodyOf(QJsonObject{{"results", QJsonArray{cloudWorklog(1, 10001, "2026-01-05", 60),
                                                                  cloudWorklog(2, 10002, "2026-01-05", 60),
                                                                  cloudWorklog(3, 10001, "2026-01-05", 60)}}})),
                    search});
    useAccount(true);
    DayWorklogsController page;
    page.setUp(u"2026-01-05"_s, {}, false);
    ASSERT_TRUE(waitUntil([&] { return !page.loading() && page.cards().size() == 3; }, std::chrono::seconds(10)));
    EXPECT_FALSE(page.error());
    EXPECT_EQ(decodedQuery(jira.requests().first().query), u"from=2026-01-05&to=2026-01-05"_s);
    EXPECT_EQ(QJsonDocument::fromJson(jira.requests().last().body).object().value("jql").toString(), u"issue in (10001,10002)"_s);
    EXPECT_EQ(page.cards().at(1).toMap().value(u"key"_s), u"EX-2"_s);
    EXPECT_EQ(page.cards().at(2).toMap().value(u"title"_s), u"One"_s);
    // A refused load shows the error face with nothing in it.
    jira.setRoutes({tempoTimesheetsRoute(u"GET"_s, u"/tempo-api/4/worklogs/user/"_s + kTempoTimesheetsAccount, "{}", 401)});
    page.getData();
    ASSERT_TRUE(waitUntil([&] { return page.error(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(page.cards().isEmpty());
}

// ---- tracker --------------------------------------------------------------------

TEST(TrackerTempoTest, thePickerAddressAndItsIssuesAndNothingStartsWithoutAnIssue)
{
    EXPECT_EQ(TrackerTempoController::searchUrl(u"https://s"_s, u"a b&c"_s),
              u"https://s/rest/api/2/issue/picker?currentProjectId=&showSubTaskParent=true&showSubTasks=true&query=a%20b%26c"_s);
    const QVariantList issues = TrackerTempoController::issuesOf(
        R"({"sections":[{"issues":[{"key":"A-1","summaryText":"One"}]},{"issues":[{"key":"A-1","summaryText":"One"},{"key":"A-2","summary":"Two"}]}]})");
    ASSERT_EQ(issues.size(), 2);
    EXPECT_EQ(issues.at(1).toMap().value(u"summary"_s), u"Two"_s);
    TrackerTempoController controller;
    controller.setDescription(u"text"_s);
    EXPECT_FALSE(controller.trackTime());
}
