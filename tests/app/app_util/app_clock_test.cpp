// The application's clock: set, it runs on from the moment it was given;
// ORVANE_NOW's forms; and no code under app/ reads the system's date or time
// itself except the places listed below, each with why it may.

#include "app/app_util/app_clock.h"
#include "tests/support/test_paths.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

TEST(AppClockTest, aSetClockRunsOnFromItsMomentAndAResetReturnsToTheSystem)
{
    const QDateTime moment(QDate(2028, 2, 29), QTime(23, 59, 30));
    AppClock::setNow(moment);
    EXPECT_TRUE(AppClock::isSet());
    const qint64 ahead = moment.msecsTo(AppClock::now());
    EXPECT_GE(ahead, 0);
    EXPECT_LT(ahead, 10'000);
    EXPECT_EQ(AppClock::today(), QDate(2028, 2, 29));
    EXPECT_EQ(AppClock::nowUtc().toMSecsSinceEpoch() / 60'000, moment.toMSecsSinceEpoch() / 60'000);
    EXPECT_EQ(AppClock::nowUtc().timeSpec(), Qt::UTC);
    AppClock::reset();
    EXPECT_FALSE(AppClock::isSet());
    EXPECT_LT(std::abs(AppClock::nowMs() - QDateTime::currentMSecsSinceEpoch()), 10'000);
}

TEST(AppClockTest, theEnvironmentsMomentReadsAsLocalTimeUtcAnOffsetOrADaysNoon)
{
    struct Case {
        QString text;
        QDateTime moment;
    };
    const QList<Case> cases{
        {u"2027-03-28T02:30:00"_s, QDateTime(QDate(2027, 3, 28), QTime(2, 30))},
        {u"2026-12-31T23:00:00Z"_s, QDateTime(QDate(2026, 12, 31), QTime(23, 0), QTimeZone::utc())},
        {u"2027-01-01T08:00:00+14:00"_s, QDateTime(QDate(2026, 12, 31), QTime(18, 0), QTimeZone::utc())},
        {u" 2028-02-29 "_s, QDateTime(QDate(2028, 2, 29), QTime(12, 0))},
        {u""_s, QDateTime()},
        {u"next tuesday"_s, QDateTime()},
        {u"2027-02-30"_s, QDateTime()},
    };
    for (const Case &c : cases) {
        const QDateTime read = AppClock::parseMoment(c.text);
        EXPECT_EQ(read.isValid(), c.moment.isValid()) << c.text.toStdString();
        if (c.moment.isValid()) {
            EXPECT_EQ(read.toMSecsSinceEpoch(), c.moment.toMSecsSinceEpoch()) << c.text.toStdString();
        }
    }
}

// The files under app/ that may read the system's clock, and why: none of
// them decides what date a screen shows or starts from.
const QList<std::pair<QString, QString>> kAllowedClockReads{
    {u"app/app_util/app_clock.cpp"_s, u"the clock itself"_s},
    {u"app/network/app_service/application_logger.cpp"_s, u"the time of a log line"_s},
    {u"app/update_manager/update_manager.cpp"_s, u"when the update check last ran"_s},
    {u"app/bloc/app_bloc.cpp"_s, u"the stored account's time stamp and the last time-zone check"_s},
    {u"app/local_data/shared_preference_wrapper.cpp"_s, u"the age of a stored stamp"_s},
    {u"app/local_data/local_database/tables/recently_viewed_table.cpp"_s, u"a database row's stamp"_s},
    {u"app/local_data/local_database/tables/recent_projects_table.cpp"_s, u"a database row's stamp"_s},
    {u"app/local_data/local_database/tables/filters_table.cpp"_s, u"a database row's stamp"_s},
    {u"app/local_data/local_database/tables/user_table.cpp"_s, u"a database row's stamp"_s},
    {u"app/screens/dashboard_list_screen/bloc/dashboard_list_bloc.cpp"_s, u"a recent row's stored stamp"_s},
    {u"app/screens/filter_screen/bloc/filter_bloc.cpp"_s, u"a recent row's stored stamp"_s},
    {u"app/screens/board_list_screen/bloc/board_list_bloc.cpp"_s, u"a recent row's stored stamp"_s},
    {u"app/screens/project_screen/bloc/project_bloc.cpp"_s, u"a recent row's stored stamp"_s},
    {u"app/screens/issue_details_screen/bloc/issue_details_screen_bloc.cpp"_s, u"a recent row's stored stamp"_s},
    {u"app/screens/create_screen/bloc/create_screen_bloc.cpp"_s, u"a recent row's stored stamp"_s},
    {u"app/app_util/delight_toast/delight_toast_bar.cpp"_s, u"a toast's key"_s},
    {u"app/certificates_manager/certificates_manager.cpp"_s, u"a file name"_s},
    {u"app/main/database_key_gate.cpp"_s, u"the name of the database set aside"_s},
    {u"app/core_widgets/rich_text_editor/rich_text_controller.cpp"_s, u"a file name"_s},
    {u"app/screens/shake_screen/shake_screen_controller.cpp"_s, u"a file name"_s},
    {u"app/screens/settings_screen/view/desktop_contact_support/contact_support_controller.cpp"_s,
     u"the support report's file name"_s},
    {u"app/core_widgets/sliding_sheet/SlidingSheet.qml"_s, u"the speed of a drag"_s},
};

TEST(AppClockTest, noCodeUnderAppReadsTheSystemClockOutsideTheAllowList)
{
    // C++ and JavaScript reads of the date or time of day.
    static const QRegularExpression read(
        uR"(QDate::currentDate|QDateTime::current(DateTime|MSecsSinceEpoch|SecsSinceEpoch)|QTime::currentTime|)"
        uR"(system_clock::now|\bstd::time\(|\btime\((nullptr|NULL|0)\)|\bnew\s+Date\(\s*\)|\bDate\.now\(\))"_s);
    QSet<QString> allowed;
    for (const auto &[path, why] : kAllowedClockReads)
        allowed.insert(path);
    const QString root = orvane::test::sourceDir() + u'/';
    QStringList found;
    int files = 0;
    QDirIterator it(root + u"app"_s, {u"*.cpp"_s, u"*.h"_s, u"*.qml"_s, u"*.js"_s, u"*.mjs"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = file.mid(root.size());
        ++files;
        if (allowed.contains(relative))
            continue;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
        int line = 0;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            ++line;
            const QString text = QString::fromUtf8(raw).trimmed();
            if (text.startsWith(u"//"_s) || text.startsWith(u'*'))
                continue;
            if (read.match(text).hasMatch())
                found << relative + u':' + QString::number(line) + u": "_s + text;
        }
    }
    EXPECT_GT(files, 100) << "the app's sources were not found under " << root.toStdString();
    EXPECT_TRUE(found.isEmpty()) << "read AppClock (app/app_util/app_clock.h; AppClock.now() in QML) instead of the "
                                    "system clock, or add the file with its reason to kAllowedClockReads:\n"
                                 << found.join(u'\n').toStdString();
}
