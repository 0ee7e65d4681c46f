#include "app/local_data/local_database/sqlite_connection.h"

#include "app/local_data/local_database/database_error.h"

#include <sqlcipher/sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

namespace {

// Finalises a prepared statement when it goes out of scope.
struct Statement {
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

void bindValue(sqlite3 *db, sqlite3_stmt *stmt, int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case QMetaType::Bool:
        rc = sqlite3_bind_int64(stmt, index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        rc = sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK)
        throw DatabaseError(DatabaseError::Kind::Sqlite, QString::fromUtf8(sqlite3_errmsg(db)), rc);
}

QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks.push_back(u"?"_s);
    return marks.join(u", "_s);
}

} // namespace

// --- SqlRow ---

int SqlRow::index(const char *column) const
{
    return m_columns->value(QByteArray::fromRawData(column, qsizetype(qstrlen(column))), -1);
}

bool SqlRow::isNull(int i) const
{
    return i < 0 || sqlite3_column_type(m_statement, i) == SQLITE_NULL;
}

std::optional<QString> SqlRow::text(const char *column) const
{
    const int i = index(column);
    if (isNull(i))
        return std::nullopt;
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, i));
    const int size = sqlite3_column_bytes(m_statement, i);
    return QString::fromUtf8(data, size);
}

std::optional<qint64> SqlRow::integer(const char *column) const
{
    const int i = index(column);
    if (isNull(i))
        return std::nullopt;
    return qint64(sqlite3_column_int64(m_statement, i));
}

std::optional<bool> SqlRow::flag(const char *column) const
{
    const auto value = integer(column);
    if (!value)
        return std::nullopt;
    return *value != 0;
}

std::optional<QDateTime> SqlRow::dateTime(const char *column) const
{
    const auto seconds = integer(column);
    if (!seconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*seconds * 1000);
}

// --- SqliteConnection ---

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::open(const QString &path)
{
    close();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DatabaseError(DatabaseError::Kind::Sqlite, message, rc);
    }
    sqlite3_extended_result_codes(db, 1);
    m_db = db;
}

void SqliteConnection::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SqliteConnection::fail(int code)
{
    throw DatabaseError(DatabaseError::Kind::Sqlite, QString::fromUtf8(sqlite3_errmsg(m_db)), code);
}

void SqliteConnection::executeScript(const QString &sql)
{
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteConnection::rollback()
{
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
}

void SqliteConnection::forEachRowImpl(const QString &sql, const QVariantList &params,
                                      void (*call)(void *, const SqlRow &), void *context)
{
    Statement stmt;
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt.handle, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    for (qsizetype i = 0; i < params.size(); ++i)
        bindValue(m_db, stmt.handle, int(i + 1), params.at(i));

    QHash<QByteArray, int> columns;
    const int count = sqlite3_column_count(stmt.handle);
    for (int i = 0; i < count; ++i)
        columns.insert(QByteArray(sqlite3_column_name(stmt.handle, i)), i);
    const SqlRow row(stmt.handle, &columns);

    while ((rc = sqlite3_step(stmt.handle)) == SQLITE_ROW) {
        if (call)
            call(context, row);
    }
    if (rc != SQLITE_DONE)
        fail(rc);
}

int SqliteConnection::execute(const QString &sql, const QVariantList &params)
{
    forEachRowImpl(sql, params, nullptr, nullptr);
    return sqlite3_changes(m_db);
}

qint64 SqliteConnection::scalar(const QString &sql, const QVariantList &params)
{
    qint64 value = 0;
    bool seen = false;
    forEachRow(sql, params, [&](const SqlRow &row) {
        if (!seen)
            value = sqlite3_column_int64(row.m_statement, 0);
        seen = true;
    });
    return value;
}

void SqliteConnection::checkSingle(qsizetype count)
{
    if (count == 0)
        throw DatabaseError(DatabaseError::Kind::NoElement, u"No element"_s);
    if (count > 1)
        throw DatabaseError(DatabaseError::Kind::TooManyElements, u"Too many elements"_s);
}

qint64 SqliteConnection::insertRow(const TableSchema &table, const SqlAssignments &values)
{
    validateLengths(table, values);
    QString sql;
    QVariantList params;
    if (values.isEmpty()) {
        sql = u"INSERT INTO "_s + quoted(table.name) + u" DEFAULT VALUES;"_s;
    } else {
        QStringList names;
        for (const SqlAssignment &a : values) {
            names.push_back(quoted(a.column));
            params.push_back(a.value);
        }
        sql = u"INSERT INTO "_s + quoted(table.name) + u" ("_s + names.join(u", "_s) + u") VALUES ("_s
              + placeholders(values.size()) + u");"_s;
    }
    execute(sql, params);
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteConnection::updateRows(const TableSchema &table, const SqlAssignments &values, const QString &where,
                                 const QVariantList &whereParams)
{
    validateLengths(table, values);
    if (values.isEmpty())
        return 0;
    QStringList sets;
    QVariantList params;
    for (const SqlAssignment &a : values) {
        sets.push_back(quoted(a.column) + u" = ?"_s);
        params.push_back(a.value);
    }
    params += whereParams;
    return execute(u"UPDATE "_s + quoted(table.name) + u" SET "_s + sets.join(u", "_s) + u" WHERE "_s + where
                       + u';',
                   params);
}

int SqliteConnection::deleteRows(const TableSchema &table, const QString &where, const QVariantList &whereParams)
{
    return execute(u"DELETE FROM "_s + quoted(table.name) + u" WHERE "_s + where + u';', whereParams);
}

void SqliteConnection::upsertRow(const TableSchema &table, const SqlAssignments &key, const SqlAssignments &values)
{
    validateLengths(table, key);
    validateLengths(table, values);
    QStringList conditions;
    QVariantList keyParams;
    for (const SqlAssignment &k : key) {
        conditions.push_back(quoted(k.column) + u" = ?"_s);
        keyParams.push_back(k.value);
    }
    const QString where = conditions.join(u" AND "_s);
    transaction([&] {
        bool exists;
        if (values.isEmpty()) {
            exists = scalar(u"SELECT COUNT(*) FROM "_s + quoted(table.name) + u" WHERE "_s + where + u';', keyParams)
                     > 0;
        } else {
            exists = updateRows(table, values, where, keyParams) > 0;
        }
        if (!exists)
            insertRow(table, key + values);
    });
}

bool SqliteConnection::tableExists(const QString &table)
{
    return scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?;"_s, {table}) > 0;
}

QStringList SqliteConnection::columnNames(const QString &table)
{
    // Table names are this schema's own constants, never outside input.
    return select(u"PRAGMA table_info("_s + quoted(table) + u");"_s, {},
                  [](const SqlRow &row) { return row.text("name").value_or(QString()); });
}

} // namespace orvane::local_data
