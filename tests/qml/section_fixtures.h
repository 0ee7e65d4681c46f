#pragma once

// The issue view's section and watchers Qt Quick Tests: records the events
// the sections send and answers their dialogs.

#include <QObject>
#include <QStringList>
#include <QVariant>

class QQmlEngine;

namespace orvane::test {

class SectionFixtures : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList events READ events NOTIFY eventsChanged)
    // What the next watchers or log-work dialog closes with (undefined: nothing).
    Q_PROPERTY(QVariant dialogAnswer MEMBER m_dialogAnswer)
public:
    static void install(QQmlEngine *engine);

    QStringList events() const { return m_events; }
    // Starts recording (and forgets what was recorded).
    Q_INVOKABLE void record();
    Q_INVOKABLE void stop();
    static SectionFixtures *instance();

Q_SIGNALS:
    void eventsChanged();

private:
    QStringList m_events;
    QVariant m_dialogAnswer;
};

} // namespace orvane::test
