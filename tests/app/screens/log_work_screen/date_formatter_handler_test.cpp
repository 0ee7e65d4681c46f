// Duration texts, their readable forms, worklog start times and the progress clock.

#include "app/screens/log_work_screen/utils/date_formatter_handler.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace date_formatter_handler_test {

using namespace orvane::log_work;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(DurationTextTest, strictSyntax)
{
    const std::pair<const char *, bool> cases[] = {
        {"2h 30m", true}, {"2.5h", true},   {"30m 2h", true},   {"1w 1w", true},   {"1w 2d 3h 30m", true},
        {"2h30m", false}, {"2h  30m", false}, {" 2h", false},   {"2h ", false},    {"2", false},
        {"2.h", false},   {"2H", false},     {"", false},        {"1,5h", false},   {"90", false},
    };
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(isValidDuration(QString::fromUtf8(text)), valid) << text;
}

TEST(DurationTextTest, leadingDurationSeconds)
{
    const std::pair<const char *, qint64> cases[] = {
        {"1w 2d 3h 4m", 212640}, {"2h30m", 9000}, {"2h   30m", 9000}, {"30m 2h", 1800}, {"2d 2d", 57600},
        {"0m", 0},               {"2h abc", 7200}, {"1.5h", -1},      {"abc", -1},      {"2H", -1},
        {"", -1},                {"1w 2d 3h 30m", 214200},
        // Too long for 64 bits: the group counts nothing.
        {"99999999999999999999h 1m", 60},
        // Fits 64 bits, but not once multiplied into seconds.
        {"9000000000000000000w", -1},
    };
    for (const auto &[text, seconds] : cases)
        EXPECT_EQ(DateFormatterHandler::convertToSeconds(QString::fromUtf8(text)), seconds) << text;
}

TEST(DurationTextTest, wholeTextMustBeTheDuration)
{
    const std::pair<const char *, qint64> cases[] = {
        {"2h30m", 9000}, {" 2h 30m ", 9000}, {"0m", 0}, {"30m 2h", -1}, {"2h abc", -1}, {"1x", -1}, {"", -1},
        {"2d 2d", -1},
    };
    for (const auto &[text, seconds] : cases)
        EXPECT_EQ(DateFormatterHandler::convertWholeToSeconds(QString::fromUtf8(text)), seconds) << text;
}

TEST(DurationTextTest, decimalTokenSum)
{
    const std::pair<const char *, double> cases[] = {
        {"1.5h", 5400}, {"1w 1.5d", 187200}, {"2h 2h", 14400}, {"0.5m", 30}, {"abc", 0}, {"1d 2h", 36000},
    };
    for (const auto &[text, seconds] : cases)
        EXPECT_DOUBLE_EQ(convertTimeStringToSeconds(QString::fromUtf8(text)), seconds) << text;
}

TEST(DurationTextTest, readableForms)
{
    // convertToReadableTime writes "0m" for nothing; the history and the form's
    // header write the empty text.
    const std::tuple<qint64, const char *, const char *> cases[] = {
        {0, "0m", ""},         {-5, "0m", ""},           {30, "", ""},          {59, "", ""},
        {60, "1m", "1m"},      {90, "1m", "1m"},         {3600, "1h", "1h"},    {3660, "1h 1m", "1h 1m"},
        {9000, "2h 30m", "2h 30m"}, {28800, "1d", "1d"}, {144000, "1w", "1w"},  {172800, "1w 1d", "1w 1d"},
        {176400, "1w 1d 1h", "1w 1d 1h"}, {178200, "1w 1d 1h 30m", "1w 1d 1h 30m"},
        {212640, "1w 2d 3h 4m", "1w 2d 3h 4m"},
    };
    for (const auto &[seconds, readable, history] : cases) {
        EXPECT_EQ(DateFormatterHandler::convertToReadableTime(seconds), QString::fromUtf8(readable)) << seconds;
        EXPECT_EQ(convertSecondsToReadableTime(seconds), QString::fromUtf8(history)) << seconds;
    }
}

class ZonePin
{
public:
    explicit ZonePin(const char *tz)
    {
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZonePin()
    {
        if (m_old.isEmpty())
            unsetenv("TZ");
        else
            setenv("TZ", m_old.constData(), 1);
        tzset();
    }

private:
    QByteArray m_old;
};

TEST(WorklogStartTimeTest, writesWallClockWithTheZoneOffset)
{
    const QDate day(2021, 1, 17);
    const std::pair<const char *, const char *> zones[] = {
        {"Asia/Kolkata", "2021-01-17T12:34:56.789+0530"},
        {"America/Sao_Paulo", "2021-01-17T12:34:56.789-0300"},
        {"UTC", "2021-01-17T12:34:56.789+0000"},
        {"<-0530>+05:30", "2021-01-17T12:34:56.789-0530"},
    };
    for (const auto &[tz, expected] : zones) {
        ZonePin pin(tz);
        const QDateTime local(day, QTime(12, 34, 56, 789), Qt::LocalTime);
        EXPECT_EQ(DateFormatterHandler::formatISOTime(local), QString::fromUtf8(expected)) << tz;
    }
    // A UTC value keeps its own fields, whatever the local zone.
    ZonePin pin("Asia/Kolkata");
    EXPECT_EQ(DateFormatterHandler::formatISOTime(QDateTime(day, QTime(7, 4, 0), Qt::UTC)),
              u"2021-01-17T07:04:00.000+0000"_s);
}

TEST(WorklogStartTimeTest, followsSummerTimeChanges)
{
    ZonePin pin("Europe/Berlin");
    // Clocks went from +0100 to +0200 at 02:00 on 28 March 2021.
    EXPECT_EQ(DateFormatterHandler::formatISOTime(QDateTime(QDate(2021, 3, 28), QTime(1, 30), Qt::LocalTime)),
              u"2021-03-28T01:30:00.000+0100"_s);
    EXPECT_EQ(DateFormatterHandler::formatISOTime(QDateTime(QDate(2021, 3, 28), QTime(3, 30), Qt::LocalTime)),
              u"2021-03-28T03:30:00.000+0200"_s);
}

TEST(ProgressClockTest, bandsByShareOfTheEstimate)
{
    const auto tracking = [](std::optional<qint64> spent, std::optional<qint64> estimate) {
        orvane::models::TimeTracking t;
        t.timeSpentSeconds = spent;
        t.originalEstimateSeconds = estimate;
        return std::optional(t);
    };
    // Percentages of an estimate of 10000 seconds.
    const std::pair<qint64, const char *> cases[] = {
        {99, "defaultClock"},
        {100, "oneToFivePercentClock"},
        {500, "oneToFivePercentClock"},
        {501, "fiveToTenPercentClock"},
        {1000, "tenToFifteenPercentClock"},
        {1500, "tenToFifteenPercentClock"},
        {1501, "fifteenToTwentyfivePercentClock"},
        {2500, "twentyfiveToFourtyPercentClock"},
        {4000, "twentyfiveToFourtyPercentClock"},
        {4001, "fourtyToFiftyPercentClock"},
        {5000, "fourtyToFiftyPercentClock"},
        {7500, "fiftyToSeventyfivePercentClock"},
        {8500, "seventyFiveToEightyfivePercentClock"},
        {8501, "eightyFiveToHundredPercentClock"},
        {25000, "eightyFiveToHundredPercentClock"},
    };
    for (const auto &[spent, icon] : cases)
        EXPECT_EQ(clockIconName(tracking(spent, 10000)), QString::fromUtf8(icon)) << spent;
    EXPECT_EQ(clockIconName(std::nullopt), u"defaultClock"_s);
    EXPECT_EQ(clockIconName(tracking(60, std::nullopt)), u"eightyFiveToHundredPercentClock"_s);
    EXPECT_EQ(clockIconName(tracking(std::nullopt, std::nullopt)), u"defaultClock"_s);
    EXPECT_EQ(clockIconName(tracking(3600, 0)), u"defaultClock"_s) << "infinite share";
    EXPECT_EQ(clockIconName(tracking(0, 0)), u"defaultClock"_s) << "not a number";
}

} // namespace

} // namespace date_formatter_handler_test
