#pragma once

#include <QString>

namespace orvane::local_data {

// The passphrase the database file is keyed with (the setting `databaseKey`).
// Its default opens the files that earlier installations wrote. The value is
// used only to key the connection; it is never logged or shown.
QString databaseKey();

// Configures the passphrase for this process (for a build or flavour that
// keys its files differently); an empty text restores the default.
void setDatabaseKey(const QString &key);

} // namespace orvane::local_data
