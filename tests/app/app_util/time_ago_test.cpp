// The relative time of a moment: days, hours, minutes, or just now, behind or
// ahead of now; against the application's clock; in the user's language.

#include "app/app_localization/app_localization.h"
#include "app/app_util/app_clock.h"
#include "app/app_util/time_ago.h"
#include "app/app_localization/asset_bundle.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::localization;
using namespace Qt::Literals::StringLiterals;

TEST(TimeAgoTest, theLargestWholeUnitWinsPastAndAhead)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000);
    struct Case {
        qint64 agoMs;
        QString text;
    };
    const QList<Case> cases{
        {3LL * 86400000 + 5, u"3 day/s ago"_s},
        {86400000, u"1 day/s ago"_s},
        {86399999, u"23 hour/s ago"_s},
        {3600000, u"1 hour/s ago"_s},
        {59 * 60000 + 59999, u"59 minute/s ago"_s},
        {60000, u"1 minute/s ago"_s},
        {59999, u"Just now"_s},
        {0, u"Just now"_s},
        {-59999, u"Just now"_s},
        {-60000, u"in 1 minute/s"_s},
        {-(59 * 60000 + 59999), u"in 59 minute/s"_s},
        {-3600000, u"in 1 hour/s"_s},
        {-86399999, u"in 23 hour/s"_s},
        {-5 * 86400000LL, u"in 5 day/s"_s}, // a due date next week
    };
    for (const Case &c : cases)
        EXPECT_EQ(calculateTimeAgo(now.addMSecs(-c.agoMs), now), c.text) << c.agoMs;
}

TEST(TimeAgoTest, readsTheApplicationClockInTheUsersLanguage)
{
    const QString assets = orvane::test::sourceDir() + u"/assets"_s;
    AssetBundle::setRoot(assets);
    AppLocalization::setLanguageSource([] { return LanguageSource{u"de"_s, std::nullopt}; });
    AppLocalization::reload();
    const QDateTime now(QDate(2027, 2, 28), QTime(9, 30));
    AppClock::setNow(now);
    EXPECT_EQ(calculateTimeAgo(now.addSecs(-7200)), u"2 Stunde/n her"_s);
    EXPECT_EQ(calculateTimeAgo(now.addDays(3).addSecs(60)), u"in 3 Tag/en"_s);
    EXPECT_EQ(calculateTimeAgo(now.addSecs(10)), u"Gerade eben"_s);
    AppClock::reset();
    AppLocalization::setLanguageSource({});
    AppLocalization::reload();
}
