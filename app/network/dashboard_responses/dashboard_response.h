#pragma once

// One page of the site's dashboard list (/rest/api/2/dashboard).

#include "app/core/json/json_skipped.h"
#include "app/network/board_responses/field_io.h"

#include <QHashFunctions>

namespace orvane::models {

// One dashboard. Two dashboards are the same dashboard when their ids are
// equal (two without an id are equal); the list screen relies on it to drop
// favourites and duplicates from the list of all dashboards.
struct DashboardsModel {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> self;
    std::optional<QString> view; // the dashboard's page on the site

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("name", s.name);
        v("self", s.self);
        v("view", s.view);
    }

    static DashboardsModel fromJson(const json::Node &node) { return field_io::readFields<DashboardsModel>(node); }
    json::JsonValue toJson() const { return field_io::writeFields(*this); }
    friend bool operator==(const DashboardsModel &a, const DashboardsModel &b) { return a.id == b.id; }
};

inline size_t qHash(const DashboardsModel &dashboard, size_t seed = 0)
{
    return dashboard.id ? ::qHash(*dashboard.id, seed) : ::qHash(0, seed);
}

// A dashboard that cannot be read is left out of `dashboards` and named in
// `skipped` (by its name), so the others still show.
struct DashboardResponse {
    std::optional<qint64> startAt; // not read; always written as null
    std::optional<qint64> maxResults;
    std::optional<qint64> total;
    std::optional<QList<DashboardsModel>> dashboards;
    QList<json::SkippedItem> skipped; // not read or written as a member

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("startAt", s.startAt);
        v("maxResults", s.maxResults);
        v("total", s.total);
        v("dashboards", s.dashboards, Write::IfSet);
    }

    static DashboardResponse fromJson(const json::Node &node);
    json::JsonValue toJson() const { return field_io::writeFields(*this); }
    friend bool operator==(const DashboardResponse &a, const DashboardResponse &b)
    {
        return a.startAt == b.startAt && a.maxResults == b.maxResults && a.total == b.total &&
               a.dashboards == b.dashboards && a.skipped == b.skipped;
    }
};

inline DashboardResponse DashboardResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    DashboardResponse page;
    field_io::readInto(node, "maxResults", page.maxResults);
    field_io::readInto(node, "total", page.total);
    page.dashboards = json::optItemsSkipping(
        node, "dashboards",
        [](const json::Node &e) {
            e.expect(json::Kind::Object);
            return DashboardsModel::fromJson(e);
        },
        page.skipped, {"name", "id"});
    return page;
}

} // namespace orvane::models
