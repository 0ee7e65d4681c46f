// The Tempo pages write their times and days in the app's language, not in
// US English nor in the system's locale (set to Japanese here on purpose).

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/app_util/app_clock.h"
#include "app/screens/tempo_time_sheets_screen/board_mode/timesheet_board.h"
#include "app/screens/tempo_time_sheets_screen/log_time/view/log_tempo_time_form.h"
#include "app/screens/tempo_time_sheets_screen/tempo_field/log_time_field_controller.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/day_worklogs_controller.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week_loader.h"
#include "tests/support/test_paths.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tempo_times_in_language_test {

using namespace orvane;
using namespace orvane::tempo;
using namespace orvane::localization;
using namespace Qt::Literals::StringLiterals;

namespace {

class TempoTimesInLanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AssetBundle::setRoot(orvane::test::sourceDir() + u"/assets"_s);
        AppClock::setNow(QDateTime(QDate(2026, 12, 27), QTime(14, 5)));
    }
    void TearDown() override
    {
        AppClock::reset();
        AppLocalization::setLanguageSource({});
        AppLocalization::reload();
    }
    static void useLanguage(const QString &code)
    {
        AppLocalization::setLanguageSource([code] { return LanguageSource{code, std::nullopt}; });
        AppLocalization::reload(QLocale(QLocale::Japanese));
    }
};

struct Shown {
    QString language;
    QString from;       // the log time form's From of a worklog started 09:30
    QString to;         // its To after 1h 30m
    QString cardRange;  // a day's worklog card, 09:00 for 1h 30m
    QString pickedTime; // the time field after 13:05 is picked
    QString month;      // the timesheet's month title
    QString weekday;    // the first day of its week strip
    QString boardRange; // the board's week
};

} // namespace

TEST_F(TempoTimesInLanguageTest, timesAndDaysFollowTheAppsLanguage)
{
    const Shown cases[] = {
        {u"de"_s, u"09:30"_s, u"11:00"_s, u"09:00 - 10:30"_s, u"13:05"_s, u"Dez 2026"_s, u"Mo."_s, u"Dez. 21 -  Dez. 27, 2026"_s},
        {u"en"_s, u"9:30 AM"_s, u"11:00 AM"_s, u"9:00 AM - 10:30 AM"_s, u"1:05 PM"_s, u"Dec 2026"_s, u"Mon"_s, u"Dec 21 -  Dec 27, 2026"_s},
    };
    for (const Shown &c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        useLanguage(c.language);

        LogTempoTimeForm form;
        form.setUp({}, {}, {{u"startTime"_s, u"09:30:00"_s}, {u"timeSpentSeconds"_s, 5400}, {u"startDate"_s, u"2026-12-21"_s}},
                   {});
        EXPECT_EQ(form.fromText(), c.from);
        EXPECT_EQ(form.toText(), c.to);
        // What the form shows it reads back: a From chosen in that form is taken.
        form.chooseFrom(c.to);
        EXPECT_EQ(form.start(), QTime(11, 0));

        const QVariantMap card = DayWorklogsController::card(
            {{u"dateStarted"_s, u"2026-12-21T09:00:00.000"_s}, {u"timeSpentSeconds"_s, 5400}});
        EXPECT_EQ(card.value(u"timeRange"_s).toString(), c.cardRange);

        LogTimeFieldController field;
        QSignalSpy edited(&field, &LogTimeFieldController::valueEdited);
        field.pickTime(13, 5);
        ASSERT_EQ(edited.size(), 1);
        EXPECT_EQ(edited.at(0).at(0).toString(), c.pickedTime);
        // A picked day is the value the form sends, whatever the language.
        field.pickDate(2026, 3, 1);
        ASSERT_EQ(edited.size(), 2);
        EXPECT_EQ(edited.at(1).at(0).toString(), u"2026-03-01"_s);

        TimesheetWeekLoader loader;
        EXPECT_EQ(loader.monthTitle(), c.month);
        const QVariantList strip = loader.stripDays();
        ASSERT_FALSE(strip.isEmpty());
        EXPECT_EQ(strip.first().toMap().value(u"weekday"_s).toString(), c.weekday);
        EXPECT_EQ(TimesheetBoard::rangeTextOf(QDate(2026, 12, 21), QDate(2026, 12, 27)), c.boardRange);
    }
}

} // namespace tempo_times_in_language_test
