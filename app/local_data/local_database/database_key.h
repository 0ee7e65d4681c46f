#pragma once

#include <QString>

namespace orvane::local_data {

// The deployment setting `databaseKey`: the passphrase the database file is
// keyed with where the desktop offers no key store, and the one files written
// before the key store kept the key were keyed with. A build sets it with
// ORVANE_DATABASE_KEY; its default opens the files of earlier installations.
// Like every key here it is used only to key the connection; it is never
// logged or shown.
QString settingDatabaseKey();

// The passphrase the database is opened with in this process: the key the
// start-up took from the desktop's key store, else the setting.
QString databaseKey();

// Configures the passphrase for this process; an empty text restores the setting.
void setDatabaseKey(const QString &key);

// A passphrase the file may still be keyed with: a file that does not open
// with databaseKey() but does with this one is re-keyed to databaseKey() when
// it is opened. Empty (the default): none.
QString previousDatabaseKey();
void setPreviousDatabaseKey(const QString &key);

} // namespace orvane::local_data
