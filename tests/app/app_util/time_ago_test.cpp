// The relative time of a moment: days, hours, minutes, or just now.

#include "app/app_util/time_ago.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

TEST(TimeAgoTest, theLargestWholeUnitWins)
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
        {-5 * 86400000LL, u"Just now"_s}, // the future
    };
    for (const Case &c : cases)
        EXPECT_EQ(calculateTimeAgo(now.addMSecs(-c.agoMs), now), c.text) << c.agoMs;
}

TEST(TimeAgoTest, theClockCanBeReplaced)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000);
    setTimeAgoClock([now] { return now; });
    EXPECT_EQ(calculateTimeAgo(now.addSecs(-7200)), u"2 hour/s ago"_s);
    setTimeAgoClock(nullptr);
}
