#pragma once

// An issue's watches: the "watches" value of its fields (`Watches`) and the body
// of its watchers endpoint (`WatchersResponse`).

#include "app/core/json/json.h"
#include "app/network/responses/jira_user.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::watchers {

using jira_user::Watcher;

struct Watches {
    std::optional<QString> self;
    std::optional<qint64> watchCount;
    std::optional<bool> isWatching;
    QList<Watcher> watchers; // empty when missing or null

    static Watches fromJson(const json::Node &node);
    // "self", "watchCount", "isWatching", "watchers".
    json::JsonValue toJson() const;
    // A copy with a new flag and count; the watcher list is taken over unless given.
    Watches copyWith(std::optional<bool> newIsWatching, std::optional<qint64> newWatchCount,
                     std::optional<QList<Watcher>> newWatchers = std::nullopt) const;
    bool operator==(const Watches &) const = default;
};

struct WatchersResponse {
    std::optional<QString> self;
    std::optional<bool> isWatching;
    std::optional<qint64> watchCount;
    QList<Watcher> watchers;

    static WatchersResponse fromJson(const json::Node &node);
    // "self", "isWatching", "watchCount", "watchers".
    json::JsonValue toJson() const;
    // A copy with a new flag and watcher list; the count is taken over unless given.
    WatchersResponse copyWith(std::optional<bool> newIsWatching, QList<Watcher> newWatchers,
                              std::optional<std::optional<qint64>> newWatchCount = std::nullopt) const;
    bool operator==(const WatchersResponse &) const = default;
};

} // namespace orvane::responses::watchers
