#pragma once

// home_page_table: one row per account naming its chosen home page.

#include "app/core/json/json.h"
#include "app/local_data/local_database/column_value.h"
#include "app/local_data/local_database/table_schema.h"

#include <QString>

#include <optional>

namespace orvane::local_data {

class SqlRow;

// A partial row of home_page_table: only the given columns are written.
struct HomePageTableCompanion {
    ColumnValue<qint64> userId;
    ColumnValue<QString> homePageId;
    ColumnValue<QString> homePageKey;
    ColumnValue<QString> homePageTitle;

    QString toString() const;
    SqlAssignments assignments() const;

    friend bool operator==(const HomePageTableCompanion &, const HomePageTableCompanion &) = default;
};

struct HomePageItem {
    std::optional<qint64> userId;
    std::optional<QString> homePageId;
    std::optional<QString> homePageKey;
    std::optional<QString> homePageTitle;

    // The item's non-empty fields as given columns; empty ones are left out.
    HomePageTableCompanion toCompanion() const;

    json::JsonValue toJson() const;
    QString toString() const;
    static HomePageItem fromRow(const SqlRow &row);

    friend bool operator==(const HomePageItem &, const HomePageItem &) = default;
};

size_t qHash(const HomePageItem &row, size_t seed = 0);

} // namespace orvane::local_data
