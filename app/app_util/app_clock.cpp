#include "app/app_util/app_clock.h"

#include <QMutex>
#include <QMutexLocker>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

struct ClockState {
    QMutex mutex;
    bool environmentRead = false;
    std::optional<qint64> offsetMs; // set moment minus the system's moment
};

ClockState &clockState()
{
    static ClockState s;
    return s;
}

// The offset from the system clock; reads ORVANE_NOW the first time.
std::optional<qint64> clockOffset()
{
    ClockState &s = clockState();
    QMutexLocker lock(&s.mutex);
    if (!s.environmentRead) {
        s.environmentRead = true;
        const QDateTime moment = AppClock::parseMoment(qEnvironmentVariable("ORVANE_NOW"));
        if (moment.isValid())
            // The system's own clock is the one thing the app clock is made of.
            s.offsetMs = moment.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch(); // clock-read: the clock
    }
    return s.offsetMs;
}

} // namespace

QDateTime AppClock::parseMoment(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t.size() == 10) {
        const QDate day = QDate::fromString(t, Qt::ISODate);
        return day.isValid() ? QDateTime(day, QTime(12, 0)) : QDateTime();
    }
    return QDateTime::fromString(t, Qt::ISODateWithMs);
}

qint64 AppClock::nowMs()
{
    const qint64 system = QDateTime::currentMSecsSinceEpoch(); // clock-read: the clock
    return system + clockOffset().value_or(0);
}

QDateTime AppClock::now() { return QDateTime::fromMSecsSinceEpoch(nowMs()); }

QDateTime AppClock::nowUtc() { return QDateTime::fromMSecsSinceEpoch(nowMs(), Qt::UTC); }

QDate AppClock::today() { return now().date(); }

QTime AppClock::currentTime() { return now().time(); }

void AppClock::setNow(const QDateTime &moment)
{
    ClockState &s = clockState();
    QMutexLocker lock(&s.mutex);
    s.environmentRead = true;
    if (moment.isValid())
        s.offsetMs = moment.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch(); // clock-read: the clock
    else
        s.offsetMs.reset();
}

bool AppClock::isSet() { return clockOffset().has_value(); }

} // namespace orvane
