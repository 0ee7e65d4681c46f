#include "app/network/extensions/notifications/notifications_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(NotificationsEndpoints value)
{
    return endpointName(u"NotificationsEndpoints", value == NotificationsEndpoints::getNotificationList
                                                       ? u"getNotificationList"
                                                       : u"getNotificationCount");
}

QString getStringPresentation(NotificationsEndpoints, const QString &servletPath, const QString &baseUrl)
{
    return baseUrl + servletPath + u"notificationlist"_s;
}

} // namespace orvane::network
