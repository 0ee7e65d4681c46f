#pragma once

// Canned responses of a service-desk project (one element of the search
// body's "cannedResponses"). Writers write all keys, absent ones as null.

#include "app/network/board_responses/field_io.h"

namespace orvane::models::service_desk {

struct Content {
    std::optional<QString> text;
    std::optional<QString> html;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("text", s.text);
        v("html", s.html);
    }
    ORVANE_FIELD_MODEL(Content)
};

struct CannedResponse {
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<bool> enabled;
    std::optional<qint64> lastUpdatedDate; // milliseconds since the epoch
    std::optional<QString> lastUpdatedUser;
    std::optional<QString> createdUser;
    std::optional<qint64> totalUsageCount;
    std::optional<Content> content;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("title", s.title);
        v("enabled", s.enabled);
        v("lastUpdatedDate", s.lastUpdatedDate);
        v("lastUpdatedUser", s.lastUpdatedUser);
        v("createdUser", s.createdUser);
        v("totalUsageCount", s.totalUsageCount);
        v("content", s.content);
    }
    ORVANE_FIELD_MODEL(CannedResponse)
};

} // namespace orvane::models::service_desk
