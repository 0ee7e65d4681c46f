#include "app/date_time_manager/date_time_manager.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

TEST(DateTimeManager, acceptsListedZonesAndRejectsOthers)
{
    DateTimeManager &manager = DateTimeManager::instance();

    for (const QString &name : {u"Europe/Riga"_s, u"America/New_York"_s, u"UTC"_s, u"Asia/Kolkata"_s})
        EXPECT_NO_THROW(manager.configure(name, u"en"_s)) << name.toStdString();

    const QString unknown[] = {u"Mars/Olympus_Mons"_s, u""_s, u"europe/riga"_s, u"Europe/Riga "_s,
                               u"../../../etc/passwd"_s, u"Europe/../Europe/Riga"_s};
    for (const QString &name : unknown) {
        SCOPED_TRACE(name.toStdString());
        try {
            manager.configure(name, u"en"_s);
            ADD_FAILURE() << "accepted";
        } catch (const UnknownTimeZoneError &e) {
            EXPECT_EQ(e.name(), name);
        }
    }
}

TEST(DateTimeManager, noNameDoesNothing)
{
    EXPECT_NO_THROW(DateTimeManager::instance().configure(std::nullopt, u"en"_s));
    EXPECT_NO_THROW(DateTimeManager::instance().configure(std::nullopt, u"not a locale"_s));
}
