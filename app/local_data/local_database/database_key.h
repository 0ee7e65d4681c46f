#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvane::local_data {

// The deployment setting `databaseKey`: the passphrase files written by
// earlier installations were keyed with. It is only ever used to read such a
// file once, to re-key it; new files never get it. It is kept in the data
// folder's settings ("config/database.ini", key "databaseKey"), not in the
// code; the empty text when the folder has none. Like every key here it is
// used only to key a connection; it is never logged or shown.
QString settingDatabaseKey();
// The settings file that holds it (inside the data folder's assets).
QString databaseSettingsFile();

// The passphrase the database is opened with in this process: the key the
// start-up took (from the desktop's key store, else from the user's key
// file). Before that (tools and tests that open a file themselves) the setting.
QString databaseKey();

// Configures the passphrase for this process; an empty text restores the setting.
void setDatabaseKey(const QString &key);

// A key the app made itself (32 random bytes) as SQLCipher takes it raw: the
// text x'<64 hex digits>', which SQLCipher uses as the cipher key itself,
// with no passphrase derivation on open (that derivation costs tens of
// milliseconds of CPU on every connection, for a key that is random anyway).
QString rawDatabaseKey(const QByteArray &secret);
// The same key as earlier versions gave it: its hex digits as a passphrase.
// Only ever used to read such a file once, to re-key it to the raw form.
QString passphraseDatabaseKey(const QByteArray &secret);

// Passphrases the file may still be keyed with, tried in order: a file that
// does not open with databaseKey() but does with one of these is re-keyed to
// databaseKey() when it is opened. Empty (the default): none.
QStringList previousDatabaseKeys();
void setPreviousDatabaseKeys(const QStringList &keys);

} // namespace orvane::local_data
