/*
 * Adds the active configuration's brand key to an event's property map, and logs a warning when no
 * configuration is active.
 */
#include "app/analytics/mix_panel_analytics_types.h"

#include "app/bloc/app_bloc_values.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAnalytics)

using namespace Qt::Literals::StringLiterals;

namespace orvane {

void MixPanelAnalyticsType::logEvent(const QString &eventName, QVariantMap &properties)
{
    const auto &config = AppBlocValues::activeConfig();
    if (!config) {
        qCWarning(lcAnalytics) << "event" << eventName << "has no brand key: no configuration is active";
        return;
    }
    // Replaces any brandKey the caller had set.
    properties.insert(u"brandKey"_s, config->brandKey);
}

} // namespace orvane
