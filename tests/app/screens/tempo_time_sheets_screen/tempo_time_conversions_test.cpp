// The duration texts of the Tempo forms and the time rules of the log form.

#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/tempo_log_time_issue.h"
#include "app/screens/tempo_time_sheets_screen/log_time/tempo_time_conversions.h"
#include "app/screens/tempo_time_sheets_screen/log_time/view/log_tempo_time_form.h"

#include <QTime>

#include <gtest/gtest.h>

#include <cmath>

namespace tempo_time_conversions_test {

using namespace orvane::tempo;
using namespace Qt::Literals::StringLiterals;

// The whole text must be one finite number with a point as its decimal sign. Blanks around it are
// allowed, blanks inside it are not, and "inf" and "nan" are refused along with text that has a
// unit.
TEST(TempoTimeConversions, numbersReadAsWholeTextsOnly)
{
    const struct {
        const char *text;
        std::optional<double> value;
    } cases[] = {{"1", 1}, {"1.5", 1.5}, {" 2 ", 2}, {"-0.5", -0.5}, {"1e1", 10}, {".5", 0.5},
                 {"1h", std::nullopt}, {"1,5", std::nullopt}, {"", std::nullopt}, {"inf", std::nullopt},
                 {"nan", std::nullopt}, {"1 2", std::nullopt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tryParseDouble(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(TempoTimeConversions, hoursBecomeHoursAndMinutes)
{
    // Minutes are cut, not rounded: 0.999 h is 59.94 minutes and gives 59, and 1.01 h is 60.6 and
    // gives none. Still, 1.15 h must give 9, although (1.15 - 1) x 60 falls just under 9 in
    // doubles and would be cut to 8. A negative value loses its minutes.
    const struct {
        double hours;
        const char *text;
    } cases[] = {{1.5, "1h 30m"}, {0.25, "0h 15m"}, {0.999, "0h 59m"}, {2, "2h "}, {-1.5, "-1h "},
                 {1.15, "1h 9m"}, {2.3, "2h 18m"}, {1.01, "1h "}, {8, "8h "}, {5400.0 / 3600, "1h 30m"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_EQ(convertToHoursAndMinutes(c.hours), QString::fromUtf8(c.text));
    }
}

TEST(TempoTimeConversions, durationTextsBecomeSeconds)
{
    // A bare number means hours, a day is 8 hours and a week 5 days, so "1w" is 5 x 28800 =
    // 144000. Units are lower case only. Unreadable text gives 0 rather than an error, so 0 alone
    // does not tell a caller what was wrong.
    const struct {
        const char *text;
        qint64 seconds;
    } cases[] = {{"2h 30m", 9000}, {"1h30m", 5400}, {"90m", 5400}, {"1.5h", 5400}, {"1.5", 5400},
                 {"2", 7200},      {"0h", 0},       {"2H", 0},     {"", 0},        {"1d", 28800},
                 {"1w", 144000},   {"2h ", 7200},   {"1w 1d 1h 1m", 144000 + 28800 + 3600 + 60}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(convertTimeStringToSeconds(QString::fromUtf8(c.text)), c.seconds);
    }
}

// Stricter than the reading above: each number needs a unit, parts are split by one blank, and
// none may stand at either end. The "2h " that the hour conversion writes therefore fails until it
// is trimmed.
TEST(TempoTimeConversions, theSaveAcceptsOnlyStrictDurations)
{
    for (const char *ok : {"1h", "2h 30m", "1.5h", "1d", "3w 4d 12h"})
        EXPECT_TRUE(isStrictDuration(QString::fromUtf8(ok))) << ok;
    for (const char *bad : {"", "2h ", "2", "1h  30m", "h", "1x", " 1h"})
        EXPECT_FALSE(isStrictDuration(QString::fromUtf8(bad))) << bad;
}

// Two values with one key are equal whatever else differs, so their hashes must agree too, or a
// hashed container would keep both. Case counts in the key, and a map whose key is not a string
// gives no value.
TEST(TempoLogTimeIssueValue, equalByKeyAlone)
{
    TempoLogTimeIssue a{u"DEMO-1"_s, u"One"_s, u"a.png"_s, u"1"_s, true};
    TempoLogTimeIssue b{u"DEMO-1"_s, u"Other"_s, std::nullopt, std::nullopt, false};
    TempoLogTimeIssue c{u"demo-1"_s, u"One"_s, u"a.png"_s, u"1"_s, true};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);
    EXPECT_EQ(TempoLogTimeIssue{}, TempoLogTimeIssue{});
    EXPECT_FALSE(TempoLogTimeIssue::fromMap({{u"key"_s, 5}}).has_value());
    EXPECT_EQ(TempoLogTimeIssue::fromMap(a.toMap())->summary, a.summary);
}

namespace {

// The form, with times written and read as the given locale does.
struct FormAt {
    // The locale is set before any setUp, because setUp already writes From and To as text.
    explicit FormAt(const QLocale &locale) { form.setTimeLocale(locale); }
    LogTempoTimeForm form;
};

const QLocale kEn(QLocale::English, QLocale::UnitedStates);
const QLocale kDe(QLocale::German, QLocale::Germany);

} // namespace

// Worked leads: editing it copies the raw text into Billable, and committing it also rewrites the
// text and sets To to From plus Worked, here 09:00 + 1h 30m = 10:30.
TEST(LogTempoTimeFormRules, workedMovesBillableAndTo)
{
    FormAt f(kEn);
    f.form.setUp({}, {}, {{u"startTime"_s, u"09:00:00"_s}, {u"timeSpentSeconds"_s, 0}}, {});
    f.form.commitWorked(u"1.5"_s);
    EXPECT_EQ(f.form.worked(), u"1h 30m"_s);
    EXPECT_EQ(f.form.billable(), u"1h 30m"_s);
    EXPECT_EQ(f.form.end(), QTime(10, 30));
    EXPECT_EQ(f.form.toText(), kEn.toString(QTime(10, 30), QLocale::ShortFormat));

    // Billable's own value lasts only until the next keystroke in Worked, which overwrites the 3h.
    f.form.editBillable(u"3h"_s);
    f.form.editWorked(u"2h 15"_s); // every keystroke
    EXPECT_EQ(f.form.billable(), u"2h 15"_s);
    f.form.commitWorked(u"2h 15m"_s);
    EXPECT_EQ(f.form.end(), QTime(11, 15));
    f.form.commitWorked(u"2"_s);
    EXPECT_EQ(f.form.worked(), u"2h "_s);

    // Clearing is the exception to that copying: Billable keeps its last value.
    f.form.clearWorked();
    EXPECT_EQ(f.form.worked(), QString());
    EXPECT_EQ(f.form.billable(), u"2h "_s);
}

TEST(LogTempoTimeFormRules, toWrapsPastMidnightAndAChosenToGivesWorked)
{
    FormAt f(kEn);
    f.form.setUp({}, {}, {{u"startTime"_s, u"23:00:00"_s}, {u"timeSpentSeconds"_s, 0}}, {});
    f.form.commitWorked(u"2h"_s);
    EXPECT_EQ(f.form.end(), QTime(1, 0));

    FormAt g(kEn);
    g.form.setUp({}, {}, {{u"startTime"_s, u"09:00:00"_s}, {u"timeSpentSeconds"_s, 3600}}, {});
    // A chosen To works backwards: 11:45 less 09:00 gives a Worked of 2h 45m, and From stays.
    g.form.chooseTo(kEn.toString(QTime(11, 45), QLocale::ShortFormat));
    EXPECT_EQ(g.form.worked(), u"2h 45m"_s);
    // A To before From: nothing worked, and From moves to To.
    g.form.chooseTo(kEn.toString(QTime(8, 0), QLocale::ShortFormat));
    EXPECT_EQ(g.form.worked(), u"0h"_s);
    EXPECT_EQ(g.form.start(), QTime(8, 0));
    EXPECT_EQ(g.form.fromText(), g.form.toText());
}

TEST(LogTempoTimeFormRules, chosenTimesReadAndWriteInTheLocale)
{
    for (const QLocale &locale : {kEn, kDe}) {
        SCOPED_TRACE(locale.name().toStdString());
        FormAt f(locale);
        f.form.setUp({}, {}, {{u"startTime"_s, u"09:00:00"_s}, {u"timeSpentSeconds"_s, 3600}}, {});
        const QString shown = locale.toString(QTime(13, 5), QLocale::ShortFormat);
        f.form.chooseTo(shown);
        EXPECT_EQ(f.form.end(), QTime(13, 5));
        EXPECT_EQ(f.form.toText(), shown);
        EXPECT_EQ(f.form.worked(), u"4h 5m"_s);
        // A chosen From is the start, and To moves by Worked.
        f.form.chooseFrom(locale.toString(QTime(10, 0), QLocale::ShortFormat));
        EXPECT_EQ(f.form.start(), QTime(10, 0));
        EXPECT_EQ(f.form.end(), QTime(14, 5));
    }
    // Makes sure the German locale really writes 24-hour times, so the loop covers two different
    // formats.
    EXPECT_EQ(kDe.toString(QTime(13, 5), QLocale::ShortFormat), u"13:05"_s);
}

TEST(LogTempoTimeFormSetUp, fromAWorklogAPlanOrADay)
{
    FormAt edit(kEn);
    // setUp takes a picked issue, a plan, a worklog and a day, and returns the key of the issue it
    // selected. Here To is 09:30 plus 5400 s, 11:00, and the numeric id becomes text.
    const QString key = edit.form.setUp(
        {}, {},
        {{u"issue"_s, QVariantMap{{u"key"_s, u"DEMO-2"_s}, {u"id"_s, 10002}, {u"summary"_s, u"Two"_s},
                                   {u"issueType"_s, QVariantMap{{u"iconUrl"_s, u"http://x/i.png"_s}}}}},
         {u"startTime"_s, u"09:30:00"_s}, {u"timeSpentSeconds"_s, 5400}, {u"billableSeconds"_s, 3600},
         {u"startDate"_s, u"2024-05-06"_s}, {u"comment"_s, u"Review"_s}},
        {});
    EXPECT_EQ(key, u"DEMO-2"_s);
    EXPECT_EQ(edit.form.fromText(), u"9:30 AM"_s);
    EXPECT_EQ(edit.form.toText(), u"11:00 AM"_s);
    EXPECT_EQ(edit.form.worked(), u"1h 30m"_s);
    EXPECT_EQ(edit.form.billable(), u"1h "_s);
    EXPECT_EQ(edit.form.date(), u"2024-05-06"_s);
    EXPECT_EQ(edit.form.description(), u"Review"_s);
    EXPECT_EQ(edit.form.selectedIssue().value(u"id"_s).toString(), u"10002"_s);
    EXPECT_EQ(edit.form.selectedIssue().value(u"iconUrl"_s).toString(), u"http://x/i.png"_s);

    FormAt midnight(kEn);
    // Without a start time, the worklog begins at midnight.
    midnight.form.setUp({}, {}, {{u"timeSpentSeconds"_s, 3600}, {u"issue"_s, QVariantMap{{u"key"_s, u"A-1"_s}}}}, {});
    EXPECT_EQ(midnight.form.fromText(), u"12:00 AM"_s);
    EXPECT_EQ(midnight.form.toText(), u"1:00 AM"_s);

    FormAt plan(kEn);
    // A project plan selects no issue, so the returned key is empty. Its 28800 s fill both Worked
    // and Billable, and a start time without seconds is read as well: 08:00 + 8h = 16:00.
    EXPECT_EQ(plan.form.setUp({}, {{u"planItemType"_s, u"PROJECT"_s}, {u"secondsPerDay"_s, 28800},
                                   {u"startTime"_s, u"08:00"_s}, {u"startDate"_s, u"2024-05-07"_s}},
                              {}, {}),
              QString());
    EXPECT_FALSE(plan.form.hasIssue());
    EXPECT_EQ(plan.form.worked(), u"8h "_s);
    EXPECT_EQ(plan.form.billable(), u"8h "_s);
    EXPECT_EQ(plan.form.date(), u"2024-05-07"_s);
    EXPECT_EQ(plan.form.end(), QTime(16, 0));
    EXPECT_TRUE(plan.form.fromPlan());

    FormAt day(kEn);
    EXPECT_EQ(day.form.setUp({}, {}, {}, u"2024-02-29"_s), QString());
    EXPECT_EQ(day.form.date(), u"2024-02-29"_s);

    FormAt picked(kEn);
    // Given a picked issue beside an issue plan that names none, the form takes the picked key and
    // does not count as filled from a plan.
    EXPECT_EQ(picked.form.setUp({{u"key"_s, u"OPS-1"_s}}, {{u"planItemType"_s, u"ISSUE"_s}}, {}, {}), u"OPS-1"_s);
    EXPECT_FALSE(picked.form.fromPlan());
}

} // namespace tempo_time_conversions_test
