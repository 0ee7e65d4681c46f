#pragma once

// "Today" and "now" of the application. Every date a screen shows or starts
// from (the week of the timesheets, a form's default day, "3 days ago") comes
// from here, so a test sets one clock and every screen agrees with it.
//
// The clock runs: set to a moment, it goes on from there at the system's pace.
// ORVANE_NOW in the environment ("2027-03-28T10:00:00", local time of the
// process's zone, or with "Z"/an offset; a date alone means its noon) sets it
// when the process first reads it, so a program and the processes it starts
// (the demo sites among them) begin from the same day.

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTime>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class AppClock
{
public:
    static QDateTime now();       // local time
    static QDateTime nowUtc();
    static QDate today();         // the local date of now()
    static QTime currentTime();   // the local time of day of now()
    static qint64 nowMs();        // milliseconds since the epoch

    // Sets now to `moment` from here on; an invalid moment returns to the
    // system clock. Tests call this; the application never does.
    static void setNow(const QDateTime &moment);
    static void reset() { setNow({}); }
    static bool isSet();

    // The moment an ORVANE_NOW text names (see above), invalid if it names none.
    static QDateTime parseMoment(const QString &text);
};

// The same clock for QML: `AppClock.now()` is a JavaScript Date.
class AppClockQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppClock)
    QML_SINGLETON
public:
    explicit AppClockQml(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QDateTime now() const { return AppClock::now(); }
    Q_INVOKABLE qint64 nowMs() const { return AppClock::nowMs(); }
};

} // namespace orvane
