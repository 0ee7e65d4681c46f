#pragma once

// "--orvane-day=<moment>@<zone>" on a test program's command line: the run
// takes place on that day. It sets ORVANE_NOW (the application's clock, and
// the demo sites the program starts) and TZ (the zone local times are read
// in) for this process and every process it starts, then leaves the
// arguments. CTest's table of days (tests/date_table.cmake) passes it.
// The application's clock takes the moment here too: a clock read before
// (a test file's own constant made as the program loads) would otherwise
// have kept the system's time for the whole run.

#include "app/app_util/app_clock.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <ctime>

namespace orvane::test {

inline void applyDayArgument(int &argc, char **argv)
{
    static constexpr char prefix[] = "--orvane-day=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) != 0)
            continue;
        const QByteArray value(argv[i] + sizeof prefix - 1);
        const qsizetype at = value.indexOf('@');
        const QByteArray moment = at < 0 ? value : value.left(at);
        qputenv("ORVANE_NOW", moment);
        if (at >= 0) {
            qputenv("TZ", value.mid(at + 1));
            tzset();
        }
        AppClock::setNow(AppClock::parseMoment(QString::fromUtf8(moment)));
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
}

} // namespace orvane::test
