// The sprint form with the time zone pinned to Europe/Berlin and a German
// system locale: the duration items, the start and end picks (a two-week
// sprint keeps its wall-clock time across the change to summer time), the
// order of the alerts per mode, the texts shown and sent on Cloud and Data
// Center, and the round trip of the date texts.

#include "app/app_util/app_clock.h"
#include "app/network/extensions/sprints/sprints_api_calls.h"
#include "app/screens/backlog_screen/bloc/create_sprint_form.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

using namespace orvane;
using namespace orvane::backlog;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

class PinnedZone
{
public:
    PinnedZone() : m_tz(qgetenv("TZ")), m_locale(QLocale())
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~PinnedZone()
    {
        if (m_tz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_tz);
        tzset();
        QLocale::setDefault(m_locale);
    }

private:
    QByteArray m_tz;
    QLocale m_locale;
};

class CreateSprintFormTest : public FakeSiteTest
{
protected:
    PinnedZone zone;
    CreateSprintFormController form;

    QJsonObject sentBody(const QString &method) const
    {
        for (const auto &r : jira.requests())
            if (r.method == method)
                return QJsonDocument::fromJson(r.body).object();
        return {};
    }
};

} // namespace

TEST_F(CreateSprintFormTest, weekItemsAddCalendarWeeksToTheStart)
{
    struct Case {
        bool cloud;
        QDate start;
        int weeks;
        QString startText;
        QString endText;
    };
    const QList<Case> cases{
        {false, QDate(2024, 1, 5), 2, u"2024-01-05 10:00"_s, u"2024-01-19 10:00"_s},
        {true, QDate(2024, 1, 5), 2, u"5/Jan/24 10:00 AM"_s, u"19/Jan/24 10:00 AM"_s},
        // Across the change to summer time (31 March) the end keeps 10:00.
        {false, QDate(2024, 3, 20), 2, u"2024-03-20 10:00"_s, u"2024-04-03 10:00"_s},
        {true, QDate(2024, 3, 20), 4, u"20/Mar/24 10:00 AM"_s, u"17/Apr/24 10:00 AM"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.startText.toStdString());
        useSite(c.cloud);
        CreateSprintFormController f;
        f.chooseDuration(c.weeks);
        EXPECT_TRUE(f.fixedDuration());
        EXPECT_TRUE(f.endText().isEmpty()); // no start yet: the end is left alone
        f.pickStart(c.start.year(), c.start.month(), c.start.day(), true, 10, 0);
        EXPECT_EQ(f.startText(), c.startText);
        EXPECT_EQ(f.endText(), c.endText);
        // Custom keeps the computed end and frees the end row.
        f.chooseDuration(0);
        EXPECT_FALSE(f.fixedDuration());
        EXPECT_EQ(f.endText(), c.endText);
        EXPECT_EQ(f.durationChoice(), u"Custom"_s);
    }
}

TEST_F(CreateSprintFormTest, aCancelledTimeKeepsThePickedDayAtMidnightAndTheEndPickerFollowsTheStart)
{
    form.pickStart(2024, 1, 5, false, 0, 0);
    EXPECT_EQ(form.startText(), u"2024-01-05 00:00"_s);
    const QVariantMap end = form.endPicker();
    EXPECT_EQ(end[u"firstDay"_s], 5);
    EXPECT_EQ(end[u"initialDay"_s], 5);
    form.pickEnd(2024, 1, 7, true, 9, 5);
    EXPECT_EQ(form.endText(), u"2024-01-07 09:05"_s);

    // "None" dates: the end picker opens at today from 1 January 2000; a week item leaves the end alone.
    CreateSprintFormController edit;
    edit.setMode(u"edit"_s);
    edit.setStartText(u"None"_s);
    edit.setEndText(u"None"_s);
    EXPECT_EQ(edit.endPicker()[u"firstYear"_s], 2000);
    EXPECT_EQ(edit.endPicker()[u"initialDay"_s], AppClock::today().day());
    edit.chooseDuration(1);
    EXPECT_EQ(edit.endText(), u"None"_s);
}

TEST_F(CreateSprintFormTest, alertsComeInTheModesOrder)
{
    struct Case {
        QString mode;
        QString name;
        QString start;
        QString end;
        std::optional<QString> alert;
    };
    const QString dateError = u"The start date of a sprint must be before the end date."_s;
    const QList<Case> cases{
        {u"create"_s, u""_s, u"2024-01-10 10:00"_s, u"2024-01-05 10:00"_s, u"Sprint name is required"_s},
        {u"create"_s, u"S"_s, u"2024-01-10 10:00"_s, u"2024-01-05 10:00"_s, dateError},
        {u"create"_s, u"S"_s, u"2024-01-10 10:00"_s, u"2024-01-10 10:00"_s, std::nullopt},
        {u"create"_s, u"S"_s, u"2024-01-10 10:00"_s, u""_s, std::nullopt},
        {u"start"_s, u""_s, u"2024-01-10 10:00"_s, u"None"_s, u"Start Date and End Date are required"_s},
        {u"start"_s, u"S"_s, u"2024-01-10 10:00"_s, u"2024-01-05 10:00"_s, dateError},
        {u"edit"_s, u""_s, u"2024-01-10 10:00"_s, u"2024-01-05 10:00"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.mode + u" "_s + c.name + u" "_s + c.end).toStdString());
        CreateSprintFormController f;
        f.setMode(c.mode);
        f.setName(c.name);
        f.setStartText(c.start);
        f.setEndText(c.end);
        EXPECT_EQ(f.validate(), c.alert);
    }
}

TEST_F(CreateSprintFormTest, createSendsTheShownTextsAndAnEmptyEndAsNull)
{
    jira.setRoutes({Route::json(u"POST"_s, u"/rest/greenhopper/1.0/sprint/7"_s, 200, R"({"id":55})")});
    form.setBoardId(u"7"_s);
    form.setName(u"Sprint 9"_s);
    form.pickStart(2024, 1, 5, true, 9, 5);
    QSignalSpy finished(&form, &CreateSprintFormController::finished);
    QSignalSpy alerts(&form, &CreateSprintFormController::alert);

    runTask(form.runSave());
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(alerts.isEmpty());
    const QJsonObject body = sentBody(u"POST"_s);
    EXPECT_EQ(body, (QJsonObject{{"endDate", QJsonValue::Null}, {"goal", ""}, {"name", "Sprint 9"}, {"startDate", "2024-01-05 09:05"}}));
}

// A create or an edit the site refuses keeps the form open with its values;
// the alert says what did not happen and the site's reason, on both shapes
// (Cloud creates, then updates the new sprint).
TEST_F(CreateSprintFormTest, aRefusedCreateOrEditKeepsTheFormOpenWithTheReason)
{
    const struct {
        const char *name;
        bool cloud;
        QString mode;
        QList<Route> routes;
        QString alert;
    } cases[] = {
        {"create refused", false, u"create"_s,
         {Route::json(u"POST"_s, u"/rest/greenhopper/1.0/sprint/7"_s, 400, R"({"errorMessages":["Sprint name taken"]})")},
         u"The sprint was not created: Sprint name taken"_s},
        {"Cloud's update of the new sprint refused", true, u"create"_s,
         {Route::json(u"POST"_s, u"/rest/greenhopper/1.0/sprint/7"_s, 200, R"({"id":91})"),
          Route::json(u"PUT"_s, u"/rest/greenhopper/1.0/sprint/91"_s, 403, R"({"errorMessages":["Not your board"]})")},
         u"The sprint was not created: Not your board"_s},
        {"create behind a gateway", false, u"create"_s,
         {Route::json(u"POST"_s, u"/rest/greenhopper/1.0/sprint/7"_s, 504, R"({"errorMessages":["Upstream timed out"]})")},
         u"The sprint was not created: Upstream timed out\nA gateway between you and the site gave up waiting for it (status 504, gateway timeout). Try again."_s},
        {"edit refused", false, u"edit"_s,
         {Route::json(u"PUT"_s, u"/rest/greenhopper/1.0/sprint/55"_s, 400, R"({"errorMessages":["The end is before the start"]})")},
         u"The sprint was not updated: The end is before the start"_s},
        {"start refused", false, u"start"_s,
         {Route::json(u"PUT"_s, u"/rest/greenhopper/1.0/sprint/55"_s, 400, R"({"errorMessages":["A sprint is already active"]})")},
         u"The sprint was not started: A sprint is already active"_s},
        {"edit refused without Jira's text", true, u"edit"_s,
         {Route::json(u"PUT"_s, u"/rest/greenhopper/1.0/sprint/55"_s, 500, "")},
         u"The sprint was not updated: The site had a problem and could not do this (status 500). Try again later."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useSite(c.cloud);
        jira.setRoutes(c.routes);
        CreateSprintFormController f;
        f.setMode(c.mode);
        f.setBoardId(u"7"_s);
        f.setSprintId(u"55"_s);
        f.setName(u"Sprint 9"_s);
        f.pickStart(2024, 1, 5, true, 9, 5);
        f.chooseDuration(1);
        QSignalSpy finished(&f, &CreateSprintFormController::finished);
        QSignalSpy alerts(&f, &CreateSprintFormController::alert);
        runTask(f.runSave());
        EXPECT_TRUE(finished.isEmpty());
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts.first().first().toString().startsWith(c.alert)) << alerts.first().first().toString().toStdString();
        EXPECT_EQ(f.name(), u"Sprint 9"_s);
        EXPECT_FALSE(f.busy());
    }
}

TEST_F(CreateSprintFormTest, editPassesNoneDatesOnAndHandsBackTheShownValues)
{
    for (const bool cloud : {false, true}) {
        SCOPED_TRACE(cloud ? "Cloud" : "Data Center");
        useSite(cloud);
        jira.setRoutes({Route::json(u"PUT"_s, u"/rest/greenhopper/1.0/sprint/55"_s, 200, "{}")});
        jira.clearRequests();
        CreateSprintFormController f;
        f.setMode(u"edit"_s);
        f.setSprintId(u"55"_s);
        f.setName(u"Renamed"_s);
        f.setStartText(u"None"_s);
        f.setEndText(u"None"_s);
        QSignalSpy finished(&f, &CreateSprintFormController::finished);
        runTask(f.runSave());
        ASSERT_EQ(finished.size(), 1);
        const QVariantMap result = finished.first().first().toMap();
        EXPECT_EQ(result[u"startDate"_s], u"None"_s);
        EXPECT_EQ(result[u"startSprint"_s], false);
        EXPECT_EQ(sentBody(u"PUT"_s), (QJsonObject{{"goal", ""}, {"name", "Renamed"}}));
    }
}

TEST_F(CreateSprintFormTest, startSendsTheShownDatesAndHandsBackTheStartFlag)
{
    useSite(true);
    jira.setRoutes({Route::json(u"PUT"_s, u"/rest/greenhopper/1.0/sprint/55"_s, 200, "{}")});
    form.setMode(u"start"_s);
    form.setSprintId(u"55"_s);
    form.setName(u"S"_s);
    form.pickStart(2024, 1, 5, true, 9, 5);
    form.chooseDuration(1);
    QSignalSpy finished(&form, &CreateSprintFormController::finished);
    runTask(form.runSave());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first().first().toMap()[u"startSprint"_s], true);
    EXPECT_EQ(finished.first().first().toMap()[u"endDate"_s], u"12/Jan/24 9:05 AM"_s);
    EXPECT_EQ(sentBody(u"PUT"_s),
              (QJsonObject{{"endDate", "12/Jan/24 9:05 AM"}, {"goal", ""}, {"name", "S"}, {"startDate", "5/Jan/24 9:05 AM"}}));
}

TEST(SprintDateTexts, writtenInTheCLocaleAndReadBackPerAccountKind)
{
    PinnedZone zone;
    const QDateTime t(QDate(2024, 1, 5), QTime(9, 5, 42));
    EXPECT_EQ(network::SprintsApiCalls::dateToString(t, true), u"5/Jan/24 9:05 AM"_s);
    EXPECT_EQ(network::SprintsApiCalls::dateToString(t, false), u"2024-01-05 09:05"_s);
    const QDateTime minute(QDate(2024, 1, 5), QTime(9, 5));
    for (const bool cloud : {true, false}) {
        for (const QDateTime &dt : {t, QDateTime(QDate(2000, 2, 29), QTime(23, 59)), QDateTime(QDate(2099, 12, 31), QTime(0, 0))}) {
            const auto back = network::SprintsApiCalls::parseDateTime(network::SprintsApiCalls::dateToString(dt, cloud), cloud);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute())));
        }
    }
    EXPECT_EQ(network::SprintsApiCalls::parseDateTime(u"5/Jan/24 12:30 PM"_s, true), QDateTime(QDate(2024, 1, 5), QTime(12, 30)));
    EXPECT_EQ(network::SprintsApiCalls::parseDateTime(u"5/Jan/24 12:30 AM"_s, true), QDateTime(QDate(2024, 1, 5), QTime(0, 30)));
    for (const QString &bad : {u"None"_s, u"2024-01-05 09:05"_s, u"5/Jän/24 9:05 AM"_s, u"31/Feb/24 9:05 AM"_s})
        EXPECT_FALSE(network::SprintsApiCalls::parseDateTime(bad, true).has_value()) << bad.toStdString();
    EXPECT_FALSE(network::SprintsApiCalls::parseDateTime(u"5/Jan/24 9:05 AM"_s, false).has_value());
    (void)minute;
}
