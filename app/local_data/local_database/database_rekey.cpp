#include "app/local_data/local_database/database_rekey.h"

#include "app/core/private_files.h"
#include "app/local_data/local_database/database_error.h"
#include "app/local_data/local_database/schema_versions.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

namespace {

// Keys a fresh connection and reads the schema, which fails with
// SQLITE_NOTADB when the key is not the file's.
qint64 keyAndCountTables(SqliteConnection &db, const QString &key)
{
    db.executeScript(keyPragma(key));
    return db.scalar(u"SELECT COUNT(*) FROM sqlite_master;"_s);
}

} // namespace

bool isWrongKey(const DatabaseError &e)
{
    return e.kind() == DatabaseError::Kind::Sqlite && (e.code() & 0xff) == SQLITE_NOTADB;
}

bool fileOpensWith(const QString &path, const QString &key)
{
    if (!QFileInfo::exists(path))
        return true;
    SqliteConnection db;
    db.open(path);
    try {
        keyAndCountTables(db, key);
        return true;
    } catch (const DatabaseError &e) {
        if (isWrongKey(e))
            return false;
        throw;
    }
}

void rekeyFile(const QString &path, const QString &oldKey, const QString &newKey)
{
    const QString next = path + u".rekeyed"_s;
    // What an interrupted earlier run left behind is not the file.
    QFile::remove(next);
    qint64 tables = 0;
    qint64 version = 0;
    {
        SqliteConnection old;
        old.open(path);
        tables = keyAndCountTables(old, oldKey);
        version = old.scalar(u"PRAGMA user_version;"_s);
        old.execute(u"ATTACH DATABASE ? AS rekeyed KEY ?;"_s, {next, newKey});
        try {
            old.scalar(u"SELECT sqlcipher_export('rekeyed');"_s);
            // The export copies schema and rows, not the stored version.
            old.executeScript(u"PRAGMA rekeyed.user_version = "_s + QString::number(version) + u';');
            old.executeScript(u"DETACH DATABASE rekeyed;"_s);
        } catch (...) {
            old.close();
            QFile::remove(next);
            throw;
        }
    }
    try {
        SqliteConnection check;
        check.open(next);
        const qint64 copied = keyAndCountTables(check, newKey);
        const qint64 copiedVersion = check.scalar(u"PRAGMA user_version;"_s);
        if (copied != tables || copiedVersion != version) {
            throw DatabaseError(DatabaseError::Kind::Sqlite,
                                u"the re-keyed copy of the database differs from the file"_s, SQLITE_CORRUPT);
        }
    } catch (...) {
        QFile::remove(next);
        throw;
    }
    // The copy is the user's alone before it takes the file's place.
    private_files::restrictFile(next);
    // rename() replaces the old file in one step: at every moment the path
    // holds a whole file, under one key or the other.
    if (std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(next);
        throw DatabaseError(DatabaseError::Kind::Sqlite, u"the re-keyed database could not replace the file"_s,
                            SQLITE_CANTOPEN);
    }
    qCInfo(lcDatabase) << "the database was re-keyed";
}

} // namespace orvane::local_data
