#pragma once

// The application's one local database: a SQLCipher-encrypted SQLite file.
// A single worker thread owns the connection; every operation is a message to
// it and its result completes the awaiting task on the UI thread. The file is
// opened (keyed, created or upgraded) at the first statement.

#include "app/core/coro.h"
#include "app/local_data/local_database/database_error.h"
#include "app/local_data/local_database/database_key.h"
#include "app/local_data/local_database/sqlite_connection.h"
#include "app/local_data/local_database/table_schema.h"
#include "app/local_data/local_database/tables/certificates_table.h"
#include "app/local_data/local_database/tables/filters_table.h"
#include "app/local_data/local_database/tables/home_page_table.h"
#include "app/local_data/local_database/tables/recent_projects_table.h"
#include "app/local_data/local_database/tables/recently_viewed_table.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/local_database/watch_stream.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace orvane::local_data {

class DatabaseWorker;

// Awaits a task and drops its value.
QCoro::Task<> discardResult(QCoro::Task<int> task);

class AppDatabase : public QObject
{
    Q_OBJECT
public:
    struct Options {
        // The database file; see defaultFilePath().
        QString filePath;
        // The passphrase; databaseKey() unless given.
        QString key = databaseKey();
        // Passphrases the file may still be keyed with, tried in order; such
        // a file is re-keyed to `key` at opening (previousDatabaseKeys()
        // unless given).
        QStringList previousKeys = previousDatabaseKeys();
        // When given, SQLite's process-wide folder for temporary files.
        QString temporaryDirectory;
    };

    static constexpr auto kFileName = "kestrona_db.sqlite";

    // The file in the application-data folder.
    static QString defaultFilePath();

    explicit AppDatabase(QObject *parent = nullptr);
    explicit AppDatabase(Options options, QObject *parent = nullptr);
    ~AppDatabase() override;

    const QString &filePath() const { return m_options.filePath; }

    // The tables, in creation order.
    static const QList<const TableSchema *> &allTables();
    static const TableSchema &boardsTable();
    static const TableSchema &createIssueTable();
    static const TableSchema &dashboardsTable();
    static const TableSchema &filtersTable();
    static const TableSchema &issuesTable();
    static const TableSchema &queueTable();
    static const TableSchema &projectsTable();
    static const TableSchema &recentlyViewedTable();
    static const TableSchema &settingsTable();
    static const TableSchema &userTable();
    static const TableSchema &favoriteFiltersTable();
    static const TableSchema &recentProjectsTable();
    static const TableSchema &homePageTable();
    static const TableSchema &certificatesTable();

    // Runs `work` on the worker thread and completes with its result (or its
    // exception). After a successful run, every watch query reading one of
    // `writtenTables` runs again.
    template <class T>
    QCoro::Task<T> run(std::function<T(SqliteConnection &)> work, QStringList writtenTables = {});

    // A watch query over `readTables`.
    template <class Row>
    std::unique_ptr<WatchStream<Row>> watch(QStringList readTables,
                                            std::function<QList<Row>(SqliteConnection &)> query)
    {
        return std::make_unique<WatchStream<Row>>(this, std::move(readTables), std::move(query));
    }

    // Runs one SQL text without result rows (parameters bound).
    QCoro::Task<> customStatement(QString sql, QVariantList params = {});

    // --- accounts (user_table) ---
    QCoro::Task<int> getUsersCount();
    QCoro::Task<User> getUser(qint64 userId);                 // fails with NoElement
    QCoro::Task<qint64> insertUser(User row);                 // the new user_id
    QCoro::Task<bool> checkUser(QString baseUrl, QString username);
    QCoro::Task<int> deleteUserWithUsername(QString baseUrl, QString username);
    // Deletes every row with the row's base URL and user name and inserts the
    // row, in one transaction: a failing insert keeps the old rows.
    QCoro::Task<qint64> replaceUserWithUsername(User row);
    QCoro::Task<bool> updateUser(User row);
    QCoro::Task<> updateUserTimeDate(User row);               // fails when the row has no userId
    // Signed out: isLoggedIn false, credential and Tempo token removed. Fails
    // when the row has no userId.
    QCoro::Task<> updateUserState(User row);
    std::unique_ptr<WatchStream<User>> getAllUsers();        // by display name, descending
    QCoro::Task<int> deleteUser(User row);

    // --- client certificates (certificates_table) ---
    QCoro::Task<QList<ClientCertificate>> getAllCertificates();
    QCoro::Task<qint64> insertClientCertificate(ClientCertificate row);
    QCoro::Task<bool> updateClientCertificate(ClientCertificate row);
    QCoro::Task<int> deleteClientCertificate(ClientCertificate row);

    // --- recent items (recently_viewed_table) ---
    // Inserts the row, or sets exactly its present columns on the stored row
    // with the same item URL. A name over 100 characters rejects the row.
    QCoro::Task<> insertRecentItems(RecentlyViewed row);
    // The account's rows other than issues (and "support"), newest click first.
    std::unique_ptr<WatchStream<RecentlyViewed>> getAllRecentItems(qint64 userId);
    // The account's "issue" and "support" rows, newest click first.
    std::unique_ptr<WatchStream<RecentlyViewed>> getAllRecentIssues(qint64 userId);

    // --- recent projects (recent_projects_table) ---
    // The account's five most recently opened projects, newest first.
    std::unique_ptr<WatchStream<RecentProjects>> getAllRecentProjects(qint64 userId);
    // Fails when the project URL is already stored or a text is too long.
    QCoro::Task<qint64> insertRecentProjects(RecentProjects row);
    // Replaces the row with the same project URL; true when a row changed.
    QCoro::Task<bool> updateRecentProjects(RecentProjects row);

    // --- board quick filters (filters_table) ---
    // The account's stored quick filters, by filter id (as text) descending.
    std::unique_ptr<WatchStream<Filters>> getAllBoardFilters(qint64 userId);
    QCoro::Task<qint64> insertBoardFilter(Filters row);
    QCoro::Task<int> deleteBoardFilter(Filters row);
    // Applies a board's chips in one transaction: deletes the account's rows
    // for every quick filter the board offers, then stores the active ones.
    QCoro::Task<> replaceBoardFilters(qint64 userId, QStringList boardFilterIds, QList<Filters> active);

    // --- favourite filters (favorite_filters_table) ---
    // Replaces the row with the same filter URL; adds nothing when there is none.
    QCoro::Task<bool> updateFavoriteFilter(FavoriteFilters row);

    // --- home page (home_page_table) ---
    // Inserts the item's non-empty fields or, when the account has a row, sets exactly those.
    QCoro::Task<> insertHomePageItem(HomePageItem item);

    // For watch streams.
    void registerWatch(WatchStreamBase *watch);
    void unregisterWatch(WatchStreamBase *watch);
    // Runs again every watch query reading one of the tables.
    void notifyTablesChanged(const QStringList &tables);

private:
    template <class T>
    struct CallState {
        std::function<T(SqliteConnection &)> work;
        std::optional<T> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiting;
    };

    template <class T>
    struct CallAwaiter {
        AppDatabase *database;
        std::shared_ptr<CallState<T>> state;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            state->waiting = handle;
            AppDatabase *db = database;
            db->post([db, s = state](DatabaseWorker &worker) {
                try {
                    s->value.emplace(s->work(connectionOf(worker)));
                } catch (...) {
                    s->error = std::current_exception();
                }
                db->deliver([s] { s->waiting.resume(); });
            });
        }
        T await_resume()
        {
            if (state->error)
                std::rethrow_exception(state->error);
            return std::move(*state->value);
        }
    };

    static SqliteConnection &connectionOf(DatabaseWorker &worker);
    // Queues a job for the worker thread (started at the first job).
    void post(std::function<void(DatabaseWorker &)> job);
    // Runs f on the UI thread (called from the worker).
    void deliver(std::function<void()> f);

    Options m_options;
    QThread *m_thread = nullptr;
    DatabaseWorker *m_worker = nullptr;
    QList<QPointer<WatchStreamBase>> m_watches;
};

template <class T>
QCoro::Task<T> AppDatabase::run(std::function<T(SqliteConnection &)> work, QStringList writtenTables)
{
    auto self = guard(this);
    auto state = std::make_shared<CallState<T>>();
    state->work = std::move(work);
    // A named awaiter: GCC 12 frees a braced temporary in a co_await expression too early.
    CallAwaiter<T> awaiter{this, state};
    T result = co_await awaiter;
    if (self && !writtenTables.isEmpty())
        notifyTablesChanged(writtenTables);
    co_return result;
}

template <class Row>
QCoro::Task<> WatchStream<Row>::runOnce()
{
    auto self = guard(this);
    QPointer<AppDatabase> database = m_database;
    if (!database) {
        m_error = DatabaseError(DatabaseError::Kind::Sqlite, QStringLiteral("the database is closed"));
        co_return;
    }
    try {
        QList<Row> rows = co_await database->template run<QList<Row>>(m_query);
        if (!self)
            co_return;
        m_rows = std::move(rows);
        m_error.reset();
    } catch (const DatabaseError &e) {
        if (!self)
            co_return;
        m_rows.clear();
        m_error = e;
    }
}

} // namespace orvane::local_data
