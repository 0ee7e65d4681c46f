#pragma once

// A count-up stop-watch for a Tempo tracker: counts elapsed milliseconds from
// its start, tells its views on every tick (every 10 ms, the shown
// hundredths) and freezes when stopped.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace orvane::home {

class TrackerStopwatch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("trackers are started by the HomeScreenBloc")
    Q_PROPERTY(qint64 elapsedMs READ elapsedMs NOTIFY tick)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY tick)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    explicit TrackerStopwatch(QObject *parent = nullptr);

    void start();
    // Adds the time since the last start and ends the ticks; stopping a
    // stopped stop-watch changes nothing.
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    qint64 elapsedMs() const;
    QString elapsedText() const { return format(elapsedMs()); }

    // hh:mm:ss.cc (3,723,450 ms → "01:02:03.45").
    static QString format(qint64 elapsedMs);

Q_SIGNALS:
    void tick();
    void runningChanged();

private:
    QTimer m_timer;
    QElapsedTimer m_sinceStart;
    qint64 m_accumulated = 0;
};

} // namespace orvane::home
