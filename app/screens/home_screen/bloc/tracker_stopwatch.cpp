#include "app/screens/home_screen/bloc/tracker_stopwatch.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::home {

TrackerStopwatch::TrackerStopwatch(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &TrackerStopwatch::tick);
}

void TrackerStopwatch::start()
{
    if (isRunning())
        return;
    m_sinceStart.start();
    m_timer.start();
    Q_EMIT runningChanged();
}

void TrackerStopwatch::stop()
{
    if (!isRunning())
        return;
    m_accumulated += m_sinceStart.elapsed();
    m_timer.stop();
    Q_EMIT runningChanged();
    Q_EMIT tick();
}

qint64 TrackerStopwatch::elapsedMs() const
{
    return m_accumulated + (isRunning() ? m_sinceStart.elapsed() : 0);
}

QString TrackerStopwatch::format(qint64 ms)
{
    auto two = [](qint64 n) { return QString::number(n).rightJustified(2, u'0'); };
    const qint64 hours = ms / 3600000;
    const qint64 minutes = (ms / 60000) % 60;
    const qint64 seconds = (ms % 60000) / 1000;
    const qint64 hundredths = (ms % 1000) / 10;
    return two(hours) + u':' + two(minutes) + u':' + two(seconds) + u'.' + two(hundredths);
}

} // namespace orvane::home

#include "moc_tracker_stopwatch.cpp"
