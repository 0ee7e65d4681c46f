#pragma once

#include "app/local_data/local_database/sqlite_connection.h"

#include <QString>

namespace orvane::local_data {

// Sets up a freshly opened connection: checks that SQLite is a SQLCipher
// build, keys it, then creates or upgrades the schema to the current version.
void openSchema(SqliteConnection &connection, const QString &key);

// The "pragma key" statement for a passphrase (every "'" doubled).
QString keyPragma(const QString &key);

inline constexpr int kSchemaVersion = 7;

} // namespace orvane::local_data
