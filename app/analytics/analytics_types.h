#pragma once

#include <QString>
#include <QVariantMap>

namespace orvane {

// An analytics sink: delivers one event. `properties` is the caller's own map
// (values of JSON types); a sink may add to it, and must copy whatever it
// keeps beyond the call, since delivery runs without the caller waiting.
class AnalyticsTypes
{
public:
    virtual ~AnalyticsTypes() = default;
    virtual void logEvent(const QString &eventName, QVariantMap &properties) = 0;
};

} // namespace orvane
