#pragma once

// Opening the file under a new passphrase. Worker-side only.

#include "app/local_data/local_database/database_error.h"
#include "app/local_data/local_database/sqlite_connection.h"

#include <QString>

namespace orvane::local_data {

// Whether an error is SQLite's answer to a key that is not the file's.
bool isWrongKey(const DatabaseError &e);

// Whether the file at `path` opens with `key` (a file that does not exist
// yet opens with any key). Fails when SQLite cannot open the file at all.
bool fileOpensWith(const QString &path, const QString &key);

// Writes the file at `path`, which opens with `oldKey`, to a new file beside
// it keyed with `newKey` (schema, rows and stored version), and puts the new
// file in the old one's place only once it opens with `newKey` and holds as
// many tables as the old one. Until then the old file stays as it was; a
// failure leaves it untouched and throws DatabaseError.
void rekeyFile(const QString &path, const QString &oldKey, const QString &newKey);

} // namespace orvane::local_data
