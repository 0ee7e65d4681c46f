#pragma once

// filters_table: the board quick filters an account has switched on.
// favorite_filters_table: one row per opened filter.

#include "app/core/json/json.h"
#include "app/local_data/local_database/table_schema.h"

#include <QString>

#include <optional>

namespace orvane::local_data {

class SqlRow;

struct Filters {
    std::optional<qint64> id;
    std::optional<qint64> userId;
    std::optional<QString> filterId;   // the quick filter's id in decimal
    std::optional<QString> filterName; // at most 100 characters

    json::JsonValue toJson() const;
    QString toString() const;
    static Filters fromRow(const SqlRow &row);
    SqlAssignments columns(bool withAbsent) const; // every column but id

    friend bool operator==(const Filters &, const Filters &) = default;
};

size_t qHash(const Filters &row, size_t seed = 0);

struct FavoriteFilters {
    std::optional<qint64> currentClickTimesStamp; // milliseconds since the epoch
    std::optional<QString> filterURL;
    std::optional<QString> filterName; // at most 100 characters
    std::optional<qint64> userID;

    json::JsonValue toJson() const;
    QString toString() const;
    static FavoriteFilters fromRow(const SqlRow &row);
    SqlAssignments columns(bool withAbsent) const;

    friend bool operator==(const FavoriteFilters &, const FavoriteFilters &) = default;
};

size_t qHash(const FavoriteFilters &row, size_t seed = 0);

} // namespace orvane::local_data
