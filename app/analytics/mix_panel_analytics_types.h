#pragma once

#include "app/analytics/analytics_types.h"

namespace orvane {

// The sink for a product-analytics service. It tags every event with the
// running flavour's brand key; nothing in this application creates one, and
// it has no service to send to.
class MixPanelAnalyticsType final : public AnalyticsTypes
{
public:
    // Puts "brandKey" (the active configuration's brand key) into the caller's
    // map. Without an active configuration the map is left as it is and the
    // omission is logged.
    void logEvent(const QString &eventName, QVariantMap &properties) override;
};

} // namespace orvane
