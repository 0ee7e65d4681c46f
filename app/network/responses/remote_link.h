#pragma once

// One web link of an issue, as the remote-link list gives it:
// {"id", "self", "object": {"url", "title", "summary"}}. The object's address
// and title are required; a link without them is not one the issue view can show.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::remote_link {

struct RemoteLink {
    std::optional<qint64> id;
    std::optional<QString> self;
    QString url;
    QString title;
    std::optional<QString> summary;

    static RemoteLink fromJson(const json::Node &node);
    // One entry of the list answer; none for an entry that names no address
    // or title (another application's link of a shape of its own).
    static std::optional<RemoteLink> entryFromJson(const json::Node &node);
    bool operator==(const RemoteLink &) const = default;
};

} // namespace orvane::responses::remote_link
