#pragma once

// recently_viewed_table: one row per opened item URL (issues, projects,
// boards, dashboards), shared by every account.

#include "app/core/json/json.h"
#include "app/local_data/local_database/table_schema.h"

#include <QString>

#include <optional>

namespace orvane::local_data {

class SqlRow;

struct RecentlyViewed {
    std::optional<qint64> currentClickTimesStamp; // milliseconds since the epoch
    std::optional<QString> itemURL;
    std::optional<QString> itemIconURL;
    std::optional<QString> itemType;
    std::optional<QString> itemKeys;
    std::optional<QString> itemName; // at most 100 characters
    std::optional<QString> projectType;
    std::optional<qint64> userID;
    std::optional<qint64> projectID;
    std::optional<bool> sprintSupportEnabled;

    static constexpr int kMaxNameLength = 100;
    static constexpr int kCutSummaryLength = 90;
    // An issue summary as the recent items store it: whole up to 100
    // characters, otherwise its first 90.
    static QString issueName(const QString &summary);

    json::JsonValue toJson() const;
    QString toString() const;

    static RecentlyViewed fromRow(const SqlRow &row);
    SqlAssignments columns(bool withAbsent) const;

    friend bool operator==(const RecentlyViewed &, const RecentlyViewed &) = default;
};

size_t qHash(const RecentlyViewed &row, size_t seed = 0);

} // namespace orvane::local_data
