#include "app/local_data/local_database/schema_versions.h"

#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/database_error.h"

#include <sqlcipher/sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

namespace {

// Brings one table up to date: creates it when absent, otherwise adds the
// listed columns that it lacks, so a step can run again without harm.
void ensureTable(SqliteConnection &db, const TableSchema &table, const QStringList &columns)
{
    if (!db.tableExists(table.name)) {
        db.executeScript(table.createSql());
        return;
    }
    const QStringList present = db.columnNames(table.name);
    for (const QString &name : columns) {
        if (present.contains(name))
            continue;
        const ColumnSchema *column = table.column(name);
        Q_ASSERT(column);
        db.executeScript(u"ALTER TABLE "_s + quoted(table.name) + u" ADD COLUMN "_s
                         + TableSchema::columnDefinition(*column) + u';');
    }
}

// Rebuilds a table under its current key, keeping every row: SQLite cannot
// change a primary key in place. Columns the stored table lacks are added
// first, so the copy reads the same column list on both sides.
void rekeyTable(SqliteConnection &db, const TableSchema &table)
{
    QStringList names;
    for (const ColumnSchema &c : table.columns)
        names.push_back(c.name);
    ensureTable(db, table, names);
    TableSchema rebuilt = table;
    rebuilt.name = table.name + u"_rekeyed"_s;
    QStringList columns;
    for (const QString &n : std::as_const(names))
        columns.push_back(quoted(n));
    const QString list = columns.join(u", "_s);
    db.executeScript(u"DROP TABLE IF EXISTS "_s + quoted(rebuilt.name) + u';');
    db.executeScript(rebuilt.createSql());
    db.executeScript(u"INSERT INTO "_s + quoted(rebuilt.name) + u" ("_s + list + u") SELECT "_s + list + u" FROM "_s
                     + quoted(table.name) + u';');
    db.executeScript(u"DROP TABLE "_s + quoted(table.name) + u';');
    db.executeScript(u"ALTER TABLE "_s + quoted(rebuilt.name) + u" RENAME TO "_s + quoted(table.name) + u';');
}

struct UpgradeStep {
    int version;
    void (*run)(SqliteConnection &);
};

const UpgradeStep kUpgradeSteps[] = {
    {2,
     [](SqliteConnection &db) {
         ensureTable(db, AppDatabase::userTable(), {u"key"_s, u"tempo_cloud_authentication_token"_s});
     }},
    {3,
     [](SqliteConnection &db) {
         ensureTable(db, AppDatabase::recentProjectsTable(), {u"project_i_d"_s});
         ensureTable(db, AppDatabase::recentlyViewedTable(), {u"project_i_d"_s});
     }},
    {4, [](SqliteConnection &db) { ensureTable(db, AppDatabase::certificatesTable(), {}); }},
    {5, [](SqliteConnection &db) { ensureTable(db, AppDatabase::userTable(), {u"cloud_custom_domain_url"_s}); }},
    // Recent projects and items are kept per account: keyed on the user and the URL.
    {6,
     [](SqliteConnection &db) {
         rekeyTable(db, AppDatabase::recentProjectsTable());
         rekeyTable(db, AppDatabase::recentlyViewedTable());
     }},
    // A certificate keeps the name of the file the user chose beside its copy.
    {7, [](SqliteConnection &db) { ensureTable(db, AppDatabase::certificatesTable(), {u"file_name"_s}); }},
};

} // namespace

QString keyPragma(const QString &key)
{
    QString escaped = key;
    escaped.replace(u'\'', u"''"_s);
    return u"pragma key = '"_s + escaped + u"'"_s;
}

void openSchema(SqliteConnection &db, const QString &key)
{
    bool cipher = false;
    db.select(u"pragma cipher_version"_s, {}, [&](const SqlRow &) { return cipher = true; });
    if (!cipher) {
        throw DatabaseError(DatabaseError::Kind::CipherMissing,
                            u"This database needs to run with SQLCipher, but that library is not available!"_s);
    }
    db.executeScript(keyPragma(key));

    const qint64 stored = db.scalar(u"PRAGMA user_version;"_s);
    if (stored == 0) {
        db.transaction([&] {
            for (const TableSchema *table : AppDatabase::allTables())
                db.executeScript(table->createSql());
        });
    } else if (stored != kSchemaVersion) {
        // Each step in its own transaction; a failing step fails the open and
        // leaves the version as it was, so the next open runs it again.
        for (const UpgradeStep &step : kUpgradeSteps) {
            if (stored < step.version) {
                qCInfo(lcDatabase) << "upgrading the database to version" << step.version;
                db.transaction([&] { step.run(db); });
            }
        }
    }
    db.executeScript(u"PRAGMA foreign_keys = ON;"_s);
    if (stored != kSchemaVersion)
        db.executeScript(u"PRAGMA user_version = "_s + QString::number(kSchemaVersion) + u';');
}

} // namespace orvane::local_data
