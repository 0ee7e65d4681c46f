#include "app/local_data/local_database/app_database.h"

#include "app/local_data/local_database/database_worker.h"

#include <openssl/crypto.h>
#include <sqlcipher/sqlite3.h>

#include <QMutex>
#include <QStandardPaths>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

namespace {

// SQLite's folder for temporary files is process-wide; it is set before the
// worker starts.
void setTemporaryDirectory(const QString &path)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    char *previous = sqlite3_temp_directory;
    sqlite3_temp_directory = sqlite3_mprintf("%s", path.toUtf8().constData());
    sqlite3_free(previous);
}

} // namespace

// The store stays where installations have always kept it, the application
// data folder, and is not moved into the directories model's database folder
// (<application data>/database on the desktop). A move at start-up would
// gain the user nothing and put the stored accounts, certificates and
// favourites at risk: a second instance still holding the file open, or a
// move cut short (the file and its journal are two files), would leave the
// accounts in a file the app no longer opens. So `dbDirectory` is not used
// for the store.
//
// SQLite's folder for temporary files is left to SQLite (TMPDIR, else
// /var/tmp or /tmp) unless Options::temporaryDirectory names one: the
// desktop's cached-files folder is Documents/Jira/Cached, a folder of the
// user's own documents, where a database's scratch files do not belong, and
// SQLite documents its process-wide temp folder variable as one applications
// should not set.
QString AppDatabase::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/"_s
           + QString::fromLatin1(kFileName);
}

AppDatabase::AppDatabase(QObject *parent) : AppDatabase(Options(), parent) {}

AppDatabase::AppDatabase(Options options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    if (m_options.filePath.isEmpty())
        m_options.filePath = defaultFilePath();
}

AppDatabase::~AppDatabase()
{
    if (m_thread) {
        // Jobs already queued finish first; their results are dropped with this object.
        QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->close(); }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
        delete m_worker;
        delete m_thread;
    }
}

const QList<const TableSchema *> &AppDatabase::allTables()
{
    static const QList<const TableSchema *> tables = {
        &boardsTable(),          &createIssueTable(),     &dashboardsTable(), &filtersTable(),
        &issuesTable(),          &queueTable(),           &projectsTable(),   &recentlyViewedTable(),
        &settingsTable(),        &userTable(),            &favoriteFiltersTable(), &recentProjectsTable(),
        &homePageTable(),        &certificatesTable(),
    };
    return tables;
}

SqliteConnection &AppDatabase::connectionOf(DatabaseWorker &worker)
{
    return worker.connection();
}

void AppDatabase::post(std::function<void(DatabaseWorker &)> job)
{
    if (!m_thread) {
        if (!m_options.temporaryDirectory.isEmpty())
            setTemporaryDirectory(m_options.temporaryDirectory);
        m_thread = new QThread();
        m_thread->setObjectName(u"database"_s);
        // SQLCipher's OpenSSL keeps state for each thread that uses it (its
        // random generators and the list of what to free when the thread
        // ends) and frees it from a destructor of the thread's thread-local
        // data. That runs after wait() has returned: QThread wakes the waiter
        // before its thread has run those destructors. When the app quits
        // right after closing the database, the late freeing meets OpenSSL's
        // own clean-up at exit, which frees the same list: the heap is
        // corrupted and the process aborts (glibc: "malloc_consolidate():
        // invalid chunk size"). So the thread hands its OpenSSL state back
        // while wait() still waits for it.
        QObject::connect(m_thread, &QThread::finished, m_thread, [] { OPENSSL_thread_stop(); },
                         Qt::DirectConnection);
        m_worker = new DatabaseWorker(m_options.filePath, m_options.key, m_options.previousKeys);
        m_worker->moveToThread(m_thread);
        m_thread->start();
    }
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, job = std::move(job)] { job(*worker); }, Qt::QueuedConnection);
}

void AppDatabase::deliver(std::function<void()> f)
{
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

QCoro::Task<> discardResult(QCoro::Task<int> task)
{
    co_await task;
}

QCoro::Task<> AppDatabase::customStatement(QString sql, QVariantList params)
{
    return discardResult(run<int>([sql, params](SqliteConnection &db) { return db.execute(sql, params); }));
}

void AppDatabase::registerWatch(WatchStreamBase *watch)
{
    m_watches.push_back(watch);
}

void AppDatabase::unregisterWatch(WatchStreamBase *watch)
{
    m_watches.removeIf([watch](const QPointer<WatchStreamBase> &w) { return !w || w == watch; });
}

void AppDatabase::notifyTablesChanged(const QStringList &tables)
{
    const auto watches = m_watches;
    for (const QPointer<WatchStreamBase> &watch : watches) {
        if (!watch)
            continue;
        for (const QString &table : tables) {
            if (watch->tables().contains(table)) {
                watch->refresh();
                break;
            }
        }
    }
}

} // namespace orvane::local_data

#include "moc_app_database.cpp"
