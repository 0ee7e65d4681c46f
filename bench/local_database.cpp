// Rows per second through the database worker: 10,000 account rows inserted
// one statement at a time (each awaited on the calling thread), and the whole
// table read back as rows. And the first query after a start: a new database
// object on a file that holds accounts, keyed the way the app keys it (the
// random key given raw) or as a passphrase (as earlier versions did), with
// the CPU the database thread spent until that query's answer.

#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/database_key.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using orvane::local_data::AppDatabase;
using orvane::local_data::User;

namespace {

constexpr int kRows = 10000;

// Drives a task to its end on this thread's event loop.
template <class T>
T await(QCoro::Task<T> task)
{
    QEventLoop loop;
    T out{};
    bool done = false;
    auto wrapper = [](QCoro::Task<T> t, T *o, bool *d, QEventLoop *l) -> QCoro::Task<> {
        *o = co_await t;
        *d = true;
        l->quit();
    };
    wrapper(std::move(task), &out, &done, &loop);
    if (!done)
        loop.exec();
    return out;
}

User row(int i)
{
    User u;
    u.baseUrl = u"https://site%1.example"_s.arg(i % 50);
    u.username = u"user%1"_s.arg(i);
    u.displayName = u"User number %1"_s.arg(i);
    u.emailAddress = u"user%1@example.com"_s.arg(i);
    u.authentication = u"Basic dXNlcjp0b2tlbg=="_s;
    u.authenticationType = u"Basic"_s;
    u.signature = u"Sent from Orvane"_s;
    u.timeDate = QDateTime::currentDateTime();
    return u;
}

QCoro::Task<int> insertAll(AppDatabase *db)
{
    for (int i = 0; i < kRows; ++i)
        co_await db->insertUser(row(i));
    co_return kRows;
}

QCoro::Task<int> readAll(AppDatabase *db)
{
    auto watch = db->getAllUsers();
    const QList<User> users = co_await watch->first();
    co_return int(users.size());
}

std::unique_ptr<AppDatabase> openIn(const QTemporaryDir &dir)
{
    AppDatabase::Options options;
    options.filePath = dir.path() + u"/kestrona_db.sqlite"_s;
    return std::make_unique<AppDatabase>(options);
}

void BM_InsertRows(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = openIn(dir);
        await(db->getUsersCount()); // opens and creates the file
        state.ResumeTiming();
        benchmark::DoNotOptimize(await(insertAll(db.get())));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["rows_per_second"] = benchmark::Counter(double(state.iterations() * kRows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertRows)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Fills the table in one transaction (the read benchmark's set-up).
int fillTable(orvane::local_data::SqliteConnection &c)
{
    return c.transaction([&c] {
        for (int i = 0; i < kRows; ++i)
            c.insertRow(AppDatabase::userTable(), row(i).columns(false));
        return kRows;
    });
}

void BM_ReadRows(benchmark::State &state)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    await(db->run<int>(&fillTable, {u"user_table"_s}));
    for (auto _ : state) {
        const int n = await(readAll(db.get()));
        if (n != kRows)
            state.SkipWithError("the table does not hold every row");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["rows_per_second"] = benchmark::Counter(double(state.iterations() * kRows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU time this thread has used, in milliseconds.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs on the database thread after the connection opened (keyed, schema read).
double openedAfterMs(orvane::local_data::SqliteConnection &c)
{
    c.scalar(u"SELECT COUNT(*) FROM user_table;"_s);
    return threadCpuMs();
}

void BM_FirstQueryAfterStart(benchmark::State &state)
{
    const QByteArray secret(32, '\x5c');
    const bool raw = state.range(0) == 0;
    const QString key = raw ? orvane::local_data::rawDatabaseKey(secret)
                            : orvane::local_data::passphraseDatabaseKey(secret);
    QTemporaryDir dir;
    AppDatabase::Options options;
    options.filePath = dir.path() + u"/kestrona_db.sqlite"_s;
    options.key = key;
    {
        AppDatabase db(options);
        for (int i = 0; i < 20; ++i)
            await(db.insertUser(row(i)));
    }
    double cpu = 0;
    for (auto _ : state) {
        // A new object is a new worker thread and a new connection.
        AppDatabase db(options);
        cpu += await(db.run<double>(&openedAfterMs, {}));
    }
    state.SetLabel(raw ? "raw key" : "passphrase");
    state.counters["db_thread_cpu_ms"] = benchmark::Counter(cpu / double(state.iterations()));
}
BENCHMARK(BM_FirstQueryAfterStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
