#pragma once

// The notification list of the server add-on (Data Center only).

#include <QString>

namespace orvane::network {

enum class NotificationsEndpoints { getNotificationList, getNotificationCount };

// "NotificationsEndpoints.getNotificationList".
QString toString(NotificationsEndpoints value);

// The base URL, the add-on's servlet path (ending with "/") and
// "notificationlist"; both values name the same resource.
QString getStringPresentation(NotificationsEndpoints value, const QString &servletPath, const QString &baseUrl);

} // namespace orvane::network
