#pragma once

// certificates_table: one record per imported client certificate.

#include "app/core/json/json.h"
#include "app/local_data/local_database/column_value.h"
#include "app/local_data/local_database/table_schema.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::local_data {

class SqlRow;

struct ClientCertificate {
    std::optional<qint64> id;
    std::optional<QString> tag;
    std::optional<QString> path;
    std::optional<QString> password;
    // The linked sites' base URLs as a JSON array of texts; "" when never linked.
    std::optional<QString> baseUrlsEncoded;
    // The name of the file the user chose (the copy at `path` has a name of
    // its own); none for records written before it was kept.
    std::optional<QString> fileName;

    struct Changes {
        ColumnValue<QString> tag = {};
        ColumnValue<QString> path = {};
        ColumnValue<QString> password = {};
        ColumnValue<QString> baseUrlsEncoded = {};
        ColumnValue<QString> fileName = {};
    };
    ClientCertificate copyWith(const Changes &changes) const;

    // The linked base URLs. A text that is not a JSON array reads as an empty
    // list (and is logged), so one bad record never breaks the look-up of
    // other sites; an element that is not a string yields its JSON text.
    QStringList baseUrls() const;

    // The JSON and text forms show a mask for the password.
    json::JsonValue toJson() const;
    QString toString() const;

    static ClientCertificate fromRow(const SqlRow &row);
    SqlAssignments columns(bool withAbsent) const; // every column but id

    friend bool operator==(const ClientCertificate &, const ClientCertificate &) = default;
};

size_t qHash(const ClientCertificate &certificate, size_t seed = 0);

} // namespace orvane::local_data
