#pragma once

// recent_projects_table: one row per project opened from the projects
// screen, keyed by the project's URL across all accounts.

#include "app/core/json/json.h"
#include "app/local_data/local_database/table_schema.h"

#include <QString>

#include <optional>

namespace orvane::local_data {

class SqlRow;

struct RecentProjects {
    std::optional<qint64> currentClickTimesStamp; // milliseconds since the epoch
    std::optional<QString> projectURL;
    std::optional<QString> projectName;     // at most 100 characters
    std::optional<QString> iconPath;        // at most 1000
    std::optional<QString> projectImageUrl; // at most 1000
    std::optional<QString> priorityKey;     // at most 100
    std::optional<QString> leaderName;      // at most 100
    std::optional<QString> projectKey;      // at most 100
    std::optional<qint64> userID;
    std::optional<qint64> projectID;

    json::JsonValue toJson() const;
    QString toString() const;

    static RecentProjects fromRow(const SqlRow &row);
    SqlAssignments columns(bool withAbsent) const;

    friend bool operator==(const RecentProjects &, const RecentProjects &) = default;
};

size_t qHash(const RecentProjects &row, size_t seed = 0);

} // namespace orvane::local_data
