#pragma once

// The worker-side view of the one SQLite connection. Only the database worker
// thread uses these classes. Every value reaches SQLite as a bound parameter.

#include "app/local_data/local_database/table_schema.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::local_data {

class SqliteConnection;

// One row of a running SELECT; columns are looked up by name.
class SqlRow
{
public:
    std::optional<QString> text(const char *column) const;
    std::optional<qint64> integer(const char *column) const;
    std::optional<bool> flag(const char *column) const;
    std::optional<QDateTime> dateTime(const char *column) const; // local time
    bool has(const char *column) const { return index(column) >= 0; }

private:
    friend class SqliteConnection;
    SqlRow(sqlite3_stmt *statement, const QHash<QByteArray, int> *columns)
        : m_statement(statement), m_columns(columns)
    {
    }
    int index(const char *column) const;
    bool isNull(int i) const;

    sqlite3_stmt *m_statement;
    const QHash<QByteArray, int> *m_columns;
};

class SqliteConnection
{
public:
    SqliteConnection() = default;
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;
    ~SqliteConnection();

    // Opens (creating when absent) the file; fails with SQLite's error.
    void open(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }

    // Runs one statement and steps it to its end; yields the number of rows changed.
    int execute(const QString &sql, const QVariantList &params = {});
    // Runs SQL text without parameters (may hold several statements).
    void executeScript(const QString &sql);

    // Runs a SELECT and maps each row with `map(const SqlRow &)`.
    template <class F>
    auto select(const QString &sql, const QVariantList &params, F &&map)
        -> QList<std::decay_t<std::invoke_result_t<F, const SqlRow &>>>
    {
        QList<std::decay_t<std::invoke_result_t<F, const SqlRow &>>> out;
        forEachRow(sql, params, [&](const SqlRow &row) { out.push_back(map(row)); });
        return out;
    }

    // The one row a SELECT yields; fails with NoElement or TooManyElements.
    template <class F>
    auto selectSingle(const QString &sql, const QVariantList &params, F &&map)
        -> std::decay_t<std::invoke_result_t<F, const SqlRow &>>
    {
        auto rows = select(sql, params, std::forward<F>(map));
        checkSingle(rows.size());
        return std::move(rows.front());
    }

    // The first column of the first row, as an integer (0 when no row).
    qint64 scalar(const QString &sql, const QVariantList &params = {});

    // Runs f() inside BEGIN IMMEDIATE / COMMIT; rolls back and rethrows on failure.
    template <class F>
    decltype(auto) transaction(F &&f)
    {
        executeScript(QStringLiteral("BEGIN IMMEDIATE;"));
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
                std::forward<F>(f)();
                executeScript(QStringLiteral("COMMIT;"));
            } else {
                auto result = std::forward<F>(f)();
                executeScript(QStringLiteral("COMMIT;"));
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    // Row writes over a table description. Values longer than their column
    // allows are rejected before any statement runs.
    // INSERT of the given columns; yields the new row id.
    qint64 insertRow(const TableSchema &table, const SqlAssignments &values);
    // UPDATE of the given columns on the rows matching `where`; yields the number changed.
    int updateRows(const TableSchema &table, const SqlAssignments &values, const QString &where,
                   const QVariantList &whereParams);
    int deleteRows(const TableSchema &table, const QString &where, const QVariantList &whereParams);
    // Inserts the row or, when a row with the same key exists, sets exactly the
    // given columns on it; in one transaction (this SQLite has no UPSERT).
    void upsertRow(const TableSchema &table, const SqlAssignments &key, const SqlAssignments &values);

    // Schema inspection.
    bool tableExists(const QString &table);
    QStringList columnNames(const QString &table);

private:
    template <class F>
    void forEachRow(const QString &sql, const QVariantList &params, F &&onRow);
    void forEachRowImpl(const QString &sql, const QVariantList &params, void (*call)(void *, const SqlRow &),
                        void *context);
    void checkSingle(qsizetype count);
    void rollback();
    [[noreturn]] void fail(int code);

    sqlite3 *m_db = nullptr;
};

template <class F>
void SqliteConnection::forEachRow(const QString &sql, const QVariantList &params, F &&onRow)
{
    using Fn = std::remove_reference_t<F>;
    forEachRowImpl(
        sql, params, [](void *ctx, const SqlRow &row) { (*static_cast<Fn *>(ctx))(row); },
        const_cast<void *>(static_cast<const void *>(&onRow)));
}

} // namespace orvane::local_data
