/*
 * Reads and writes the two JSON forms of an issue's watchers, which hold the same four keys but
 * are written in different key orders. Both readers demand an object and both writers share one
 * helper for the list. The copyWith methods change a copy and leave the source object as it was;
 * they differ in which argument may be left out.
 */
#include "app/network/responses/watchers.h"

namespace orvane::responses::watchers {

namespace {

json::JsonValue writeWatchers(const QList<Watcher> &watchers)
{
    // The per-watcher flag is the view's own and is not written.
    return json::writeList(watchers, [](const Watcher &w) { return w.toJson(); });
}

} // namespace

Watches Watches::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Watches w;
    w.self = node.optText("self");
    w.watchCount = node.optInt("watchCount");
    w.isWatching = node.optFlag("isWatching");
    // Absent becomes an empty list here, so later code cannot tell "no list sent" from "no
    // watchers".
    w.watchers = node.optList("watchers", Watcher::fromJson).value_or(QList<Watcher>());
    return w;
}

json::JsonValue Watches::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self).add("watchCount", watchCount).add("isWatching", isWatching).add("watchers", writeWatchers(watchers));
    return std::move(o).build();
}

Watches Watches::copyWith(std::optional<bool> newIsWatching, std::optional<qint64> newWatchCount,
                          std::optional<QList<Watcher>> newWatchers) const
{
    Watches w = *this;
    // Flag and count are assigned unchecked, so passing nullopt clears them; for the list alone
    // nullopt means "keep".
    w.isWatching = newIsWatching;
    w.watchCount = newWatchCount;
    if (newWatchers)
        w.watchers = std::move(*newWatchers);
    return w;
}

WatchersResponse WatchersResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    WatchersResponse w;
    w.self = node.optText("self");
    w.watchCount = node.optInt("watchCount");
    w.isWatching = node.optFlag("isWatching");
    w.watchers = node.optList("watchers", Watcher::fromJson).value_or(QList<Watcher>());
    return w;
}

json::JsonValue WatchersResponse::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self).add("isWatching", isWatching).add("watchCount", watchCount).add("watchers", writeWatchers(watchers));
    return std::move(o).build();
}

WatchersResponse WatchersResponse::copyWith(std::optional<bool> newIsWatching, QList<Watcher> newWatchers,
                                            std::optional<std::optional<qint64>> newWatchCount) const
{
    WatchersResponse w = *this;
    w.isWatching = newIsWatching;
    w.watchers = std::move(newWatchers);
    // The outer optional says whether to change the count, the inner one is the new value. From a
    // count of 5, leaving it out keeps 5, while a set outer with an empty inner clears it.
    if (newWatchCount)
        w.watchCount = *newWatchCount;
    return w;
}

} // namespace orvane::responses::watchers
