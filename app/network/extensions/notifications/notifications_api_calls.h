#pragma once

// The notifications that the server add-on keeps for a Data Center user: the
// count behind the home screen's badge and the list itself.

#include "app/network/notification_responses/notification_list_response.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

namespace orvane::network {

class NotificationsApiCalls
{
public:
    using Notification = models::notifications::SingleJiraNotification;

    // Cloud: 0 without a request. Data Center: POST the form
    // startAt=0&size=1&jiraUsername=<name>; the reply's data.total, 0 when the
    // request fails, the reply has no total or cannot be read.
    static QCoro::Task<qint64> getNotificationCount(QString jiraUsername);

    // POST the form startAt=<startAt>&size=20&jiraUsername=; the reply's
    // data.values, an empty list when the request fails or the reply cannot be read.
    static QCoro::Task<QList<Notification>> getNotificationList(qint64 startAt);

    // Nothing to unregister on the desktop: completes at once.
    static QCoro::Task<void> unregisterFromNotification(QString text);

    // The form body of one request (each value percent-encoded).
    static QString formBody(qint64 startAt, int size, const QString &jiraUsername);
};

} // namespace orvane::network
