#pragma once

// Watch queries: a subscription object that holds a query's latest rows and
// runs the query again after every write that this database completes on a
// table the query reads. Destroying the object ends the subscription.

#include "app/core/coro.h"
#include "app/local_data/local_database/database_error.h"
#include "app/local_data/local_database/sqlite_connection.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane::local_data {

class AppDatabase;

class WatchStreamBase : public QObject
{
    Q_OBJECT
public:
    ~WatchStreamBase() override;

    const QStringList &tables() const { return m_tables; }
    // True once the first run has delivered rows or an error.
    bool hasValue() const { return m_hasValue; }
    // The error of the latest run, when it failed.
    const std::optional<DatabaseError> &error() const { return m_error; }
    // How many results (rows or errors) have been delivered so far.
    int deliveries() const { return m_deliveries; }

    // Runs the query again (called by the database after a write).
    void refresh();

Q_SIGNALS:
    // A run finished: the latest rows (or error()) changed.
    void changed();

protected:
    WatchStreamBase(AppDatabase *database, QStringList tables);
    // Runs the query once on the worker and stores its result.
    virtual QCoro::Task<> runOnce() = 0;
    void start();

    QPointer<AppDatabase> m_database;
    std::optional<DatabaseError> m_error;
    bool m_hasValue = false;

private:
    QCoro::Task<> drive();

    QStringList m_tables;
    bool m_running = false;
    bool m_dirty = false;
    int m_deliveries = 0;
};

template <class Row>
class WatchStream : public WatchStreamBase
{
public:
    using Query = std::function<QList<Row>(SqliteConnection &)>;

    WatchStream(AppDatabase *database, QStringList tables, Query query)
        : WatchStreamBase(database, std::move(tables)), m_query(std::move(query))
    {
        start();
    }

    // The latest rows (empty before the first run and after a failed one).
    const QList<Row> &latest() const { return m_rows; }

    // The current rows: the latest ones at once when a run has finished, else
    // those of the first run. Fails with the run's error.
    QCoro::Task<QList<Row>> first()
    {
        auto self = guard(this);
        if (!m_hasValue)
            co_await qCoro(this, &WatchStreamBase::changed);
        if (!self)
            throw DatabaseError(DatabaseError::Kind::Sqlite, QStringLiteral("the watch was closed"));
        if (m_error)
            throw *m_error;
        // A copy: QCoro moves from a named value handed to co_return, which
        // would leave latest() empty.
        co_return QList<Row>(m_rows);
    }

protected:
    QCoro::Task<> runOnce() override;

private:
    Query m_query;
    QList<Row> m_rows;
};

} // namespace orvane::local_data
