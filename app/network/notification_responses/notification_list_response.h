#pragma once

// The notification list served by the server add-on on Data Center sites
// ("notificationlist"). A notification's keys are in upper camel case, and
// "maxResult" and "startAt" are texts in this format.

#include "app/network/board_responses/field_io.h"

namespace orvane::models::notifications {

struct SingleJiraNotification {
    std::optional<qint64> notificationDateAsTimestamp;
    std::optional<QString> notificationDate; // starts with yyyy-MM-dd
    std::optional<QString> message;
    std::optional<QString> title;
    std::optional<QString> issueKey;
    std::optional<QString> avatar;
    std::optional<QString> summary;
    std::optional<QString> issueTypeUrl;
    std::optional<json::JsonValue> status; // any JSON value, kept as decoded
    std::optional<QString> isCustomEvent; // a text, not a flag
    std::optional<QString> actionMaker;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("NotificationDateAsTimestamp", s.notificationDateAsTimestamp);
        v("NotificationDate", s.notificationDate);
        v("Message", s.message);
        v("Title", s.title);
        v("IssueKey", s.issueKey);
        v("Avatar", s.avatar);
        v("Summary", s.summary);
        v("IssueTypeUrl", s.issueTypeUrl);
        v("Status", s.status);
        v("IsCustomEvent", s.isCustomEvent);
        v("ActionMaker", s.actionMaker);
    }
    ORVANE_FIELD_MODEL(SingleJiraNotification)
};

struct Data {
    std::optional<qint64> total;
    std::optional<QString> maxResult;
    std::optional<QList<SingleJiraNotification>> values;
    std::optional<QString> startAt;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("total", s.total);
        v("maxResult", s.maxResult);
        v("values", s.values);
        v("startAt", s.startAt);
    }
    ORVANE_FIELD_MODEL(Data)
};

struct NotificationListResponse {
    std::optional<Data> data;
    std::optional<QString> status;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("data", s.data);
        v("status", s.status);
    }
    ORVANE_FIELD_MODEL(NotificationListResponse)
};

} // namespace orvane::models::notifications
