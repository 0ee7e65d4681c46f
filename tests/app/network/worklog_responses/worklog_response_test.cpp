#include "app/network/worklog_responses/worklog_response.h"

#include "tests/app/network/board_responses/model_test_support.h"

#include <QMap>

#include <cstdlib>
#include <ctime>

namespace worklog_response_test {

using namespace orvane::models;
using namespace orvane::test::models;
using namespace Qt::Literals::StringLiterals;
using orvane::json::JsonValue;

namespace {

// Runs the test body in a time zone far from UTC, restoring the old one.
class NonUtcZone
{
public:
    explicit NonUtcZone(const char *zone) : m_old(qgetenv("TZ")), m_hadOld(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~NonUtcZone()
    {
        if (m_hadOld)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_hadOld;
};

} // namespace

TEST(WorklogResponse, StartedIsCutToTheServersCalendarDayInAnyZone)
{
    for (const char *zone : {"UTC", "America/Los_Angeles", "Pacific/Kiritimati"}) {
        SCOPED_TRACE(zone);
        NonUtcZone tz(zone);
        const auto item = readModel<WorklogItem>(R"({"started": "2024-05-01T23:30:00.000+0200"})");
        EXPECT_EQ(item.started, QDate(2024, 5, 1));
        EXPECT_EQ(item.startedTimestamp, u"2024-05-01T23:30:00.000+0200"_s);
        const JsonValue written = item.toJson();
        EXPECT_EQ(memberOf(written, "started"), JsonValue::fromText(u"2024-05-01 00:00:00.000"_s));
        // Written back and read again it stays on the same day.
        EXPECT_EQ(WorklogItem::fromJson(written.node()).started, QDate(2024, 5, 1));
    }
}

TEST(WorklogResponse, MissingDatesAndUsersTakeTheirDefaults)
{
    const auto item = readModel<WorklogItem>(R"({"id": "1", "author": null})");
    EXPECT_EQ(item.started, QDate(2025, 1, 1));
    EXPECT_EQ(item.created, QDate(2025, 1, 1));
    EXPECT_EQ(item.updated, QDate(2025, 1, 1));
    EXPECT_FALSE(item.startedTimestamp.has_value());
    EXPECT_TRUE(sameJson(item.authorJson, "{}"));
    EXPECT_TRUE(sameJson(item.updateAuthorJson, "{}"));
    EXPECT_EQ(keysOf(item.toJson()),
              (QStringList{u"self"_s, u"author"_s, u"updateAuthor"_s, u"comment"_s, u"created"_s, u"updated"_s,
                           u"started"_s, u"timeSpent"_s, u"timeSpentSeconds"_s, u"id"_s, u"issueId"_s}));
}

TEST(WorklogResponse, BrokenWorklogsAreLeftOutAndNamed)
{
    struct Case {
        const char *page;
        const char *path;
    };
    // A broken worklog is left out of its page and named by its id; a page
    // that is not the expected shape at its top fails whole.
    const Case items[] = {
        {R"({"worklogs": [{"comment": 3}]})", "worklogs[0].comment"},
        {R"({"worklogs": [{"timeSpentSeconds": "1800"}]})", "worklogs[0].timeSpentSeconds"},
        {R"({"worklogs": [{"timeSpentSeconds": 1800.0}]})", "worklogs[0].timeSpentSeconds"},
        {R"({"worklogs": [{"author": "ada"}]})", "worklogs[0].author"},
        {R"({"worklogs": [{"started": "2024-05"}]})", "worklogs[0].started"},
        {R"({"worklogs": [{"started": "2024-13-45T10:00"}]})", "worklogs[0].started"},
        {R"({"worklogs": [{"created": 1714600000}]})", "worklogs[0].created"},
    };
    for (const auto &c : items) {
        SCOPED_TRACE(c.page);
        const QByteArray page = QByteArray(c.page).replace("[{", R"([{"id": "10300", "comment": "kept"}, {"id": "10301", )");
        const auto read = readModel<WorkLog>(page);
        ASSERT_EQ(read.worklogs.size(), 1);
        EXPECT_EQ(read.worklogs[0].id, u"10300"_s);
        ASSERT_EQ(read.skipped.size(), 1);
        EXPECT_EQ(read.skipped[0].name, u"10301"_s);
        EXPECT_EQ(read.skipped[0].error.path(), QString::fromUtf8(c.path).replace(u"[0]"_s, u"[1]"_s));
    }
    const Case pages[] = {
        {R"({"worklogs": {}})", "worklogs"},
        {R"({"total": "3"})", "total"},
    };
    for (const auto &c : pages) {
        SCOPED_TRACE(c.page);
        const auto error = readError<WorkLog>(c.page);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), QString::fromUtf8(c.path));
    }
}

TEST(WorklogResponse, DataCenterPageGroupsByDay)
{
    NonUtcZone tz("America/Los_Angeles");
    const JsonValue source = fixtureJson(u"worklog_responses/dc_worklogs.json"_s);
    const auto page = WorkLog::fromJson(source.node());
    ASSERT_EQ(page.worklogs.size(), 3);
    EXPECT_EQ(page.total, 3);

    // The late-evening and the morning worklog fall on the same day; the null
    // entry reads as an empty worklog on the default day.
    QMap<QDate, qint64> secondsByDay;
    for (const auto &item : page.worklogs)
        secondsByDay[item.started] += item.timeSpentSeconds.value_or(0);
    EXPECT_EQ(secondsByDay.value(QDate(2024, 5, 1)), 5400);
    EXPECT_EQ(page.worklogs[2].started, QDate(2025, 1, 1));
    EXPECT_EQ(page.worklogs[0].updated, QDate(2024, 5, 2));
    EXPECT_EQ(memberOf(page.worklogs[0].authorJson, "displayName"), JsonValue::fromText(u"Ada Admin"_s));

    EXPECT_TRUE(readModel<WorkLog>("{}").worklogs.isEmpty());
    EXPECT_TRUE(sameJson(memberOf(readModel<WorkLog>("{}").toJson(), "worklogs"), "[]"));
}

TEST(WorklogResponse, ARecordedPageShowsTheWorklogsItCanRead)
{
    // A Data Center page whose first worklog carries a fractional number of seconds.
    const auto page = WorkLog::fromJson(fixtureJson(u"worklog_responses/dc_worklogs_odd.json"_s).node());
    ASSERT_EQ(page.worklogs.size(), 1);
    EXPECT_EQ(page.worklogs[0].id, u"10201"_s);
    ASSERT_EQ(page.skipped.size(), 1);
    EXPECT_EQ(page.skipped[0].name, u"10200"_s);
    EXPECT_EQ(page.skipped[0].error.path(), u"worklogs[0].timeSpentSeconds"_s);
}

TEST(WorklogResponse, CloudExamplesParseInTheVersionTwoForm)
{
    const JsonValue source = fixtureJson(u"worklog_responses/cloud_worklogs.json"_s);
    const auto page = WorkLog::fromJson(source.node());
    ASSERT_EQ(page.worklogs.size(), 1);
    const auto &item = page.worklogs.first();
    EXPECT_EQ(item.comment, u"I did some work here."_s);
    EXPECT_EQ(item.started, QDate(2021, 1, 17));
    EXPECT_EQ(item.updated, QDate(2021, 1, 18));
    EXPECT_EQ(item.timeSpentSeconds, 12000);
    EXPECT_EQ(item.id, u"100028"_s);

    const JsonValue one = fixtureJson(u"worklog_responses/cloud_worklog.json"_s);
    EXPECT_EQ(WorklogItem::fromJson(one.node()).issueId, u"10002"_s);

    // Version 3 sends the comment as a document, which this plain-text page
    // refuses rather than misreading: each such worklog is left out and named.
    const auto v3 = WorkLog::fromJson(fixtureJson(u"worklog_responses/cloud_worklogs_v3.json"_s).node());
    EXPECT_TRUE(v3.worklogs.isEmpty());
    ASSERT_FALSE(v3.skipped.isEmpty());
    EXPECT_EQ(v3.skipped.first().name, u"100028"_s);
    EXPECT_EQ(v3.skipped.first().error.path(), u"worklogs[0].comment"_s);
}

TEST(TimeTracking, ReadsWritesAndCopies)
{
    const auto tracking = readModel<TimeTracking>(
        R"({"originalEstimate": "1d", "remainingEstimate": "4h", "timeSpent": "4h", "timeSpentSeconds": 14400,
            "originalEstimateSeconds": 28800, "remainingEstimateSeconds": 14400})");
    EXPECT_EQ(keysOf(tracking.toJson()),
              (QStringList{u"originalEstimate"_s, u"remainingEstimate"_s, u"originalEstimateSeconds"_s,
                           u"remainingEstimateSeconds"_s, u"timeSpent"_s, u"timeSpentSeconds"_s}));
    EXPECT_EQ(TimeTracking::fromJson(tracking.toJson().node()), tracking);
    EXPECT_EQ(nullMembers(readModel<TimeTracking>("{}").toJson()), 6);
    EXPECT_EQ(readError<TimeTracking>(R"({"timeSpentSeconds": "1"})")->path(), u"timeSpentSeconds"_s);

    const auto kept = tracking.copyWith(std::nullopt, 7200, u"6h"_s, 21600);
    EXPECT_EQ(kept.remainingEstimate, u"4h"_s);
    EXPECT_EQ(kept.remainingEstimateSeconds, 7200);
    EXPECT_EQ(kept.timeSpent, u"6h"_s);
    EXPECT_EQ(kept.timeSpentSeconds, 21600);
    EXPECT_EQ(kept.originalEstimate, u"1d"_s);
    EXPECT_EQ(kept.originalEstimateSeconds, 28800);

    const auto replaced = tracking.copyWith(u"2h"_s, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(replaced.remainingEstimate, u"2h"_s);
    EXPECT_FALSE(replaced.remainingEstimateSeconds.has_value());
    EXPECT_FALSE(replaced.timeSpent.has_value());
}

} // namespace worklog_response_test
