#pragma once

// Records the analytics events the application logs while it is installed
// (tests; the application itself has no sink).

#include "app/analytics/analytics_manager.h"
#include "app/analytics/analytics_types.h"
#include "app/enum/enum_text.h"

#include <QStringList>

#include <memory>

namespace orvane::test {

class AnalyticsRecorder
{
public:
    AnalyticsRecorder() : m_sink(std::make_shared<Sink>()) { AnalyticsManager::instance()->addSink(m_sink); }
    ~AnalyticsRecorder() { AnalyticsManager::instance()->clearSinks(); }
    AnalyticsRecorder(const AnalyticsRecorder &) = delete;
    AnalyticsRecorder &operator=(const AnalyticsRecorder &) = delete;

    const QStringList &names() const { return m_sink->names; }
    // `name` is the event's key name ("credentialPage"), as the views log it;
    // the sinks receive the event's own name from the key table.
    int count(const QString &name) const
    {
        const auto key = enumFromValueName<AnalyticsEventKey>(name);
        const QString logged = key ? AnalyticsEventsKeyManager::instance().stringRepresentation(*key) : name;
        return int(m_sink->names.count(logged));
    }
    void clear() { m_sink->names.clear(); }

private:
    struct Sink final : AnalyticsTypes {
        QStringList names;
        void logEvent(const QString &eventName, QVariantMap &) override { names << eventName; }
    };
    std::shared_ptr<Sink> m_sink;
};

} // namespace orvane::test
