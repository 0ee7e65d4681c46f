// The database thread leaves nothing of OpenSSL to free once it has been
// waited for. SQLCipher's OpenSSL keeps per-thread state that it otherwise
// frees as the thread ends, after QThread::wait() has returned; an app that
// quits right then has that freeing meet OpenSSL's own clean-up at exit, and
// the heap is corrupted. The check runs in a process of its own (a death
// test re-executes the program), where OpenSSL's memory functions can still
// be replaced to see which thread frees what, and when.

#include "tests/app/local_data/database_test_support.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QFileInfo>

#include <openssl/crypto.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace database_thread_end_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::local_data;
using namespace orvane::test;

namespace {

std::atomic<pid_t> g_databaseThread{0};
// Set once the database object has been destroyed (its thread waited for).
std::atomic<bool> g_closed{false};
std::atomic<int> g_lateFrees{0};
pthread_key_t g_holdKey;

void *watchedMalloc(size_t size, const char *, int) { return std::malloc(size); }
void *watchedRealloc(void *p, size_t size, const char *, int) { return std::realloc(p, size); }
void watchedFree(void *p, const char *, int)
{
    if (p && g_closed.load() && gettid() == g_databaseThread.load())
        g_lateFrees.fetch_add(1);
    std::free(p);
}

// A destructor of the database thread's thread-local data that runs before
// OpenSSL's own (its key is made before OpenSSL makes one) and holds the
// thread's end until the database object is gone: whatever OpenSSL frees
// after it is freed after the wait.
void holdUntilClosed(void *)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!g_closed.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool threadIsGone(pid_t tid)
{
    return !QFileInfo::exists(u"/proc/self/task/"_s + QString::number(tid));
}

[[noreturn]] void openCloseAndCountLateFrees()
{
    if (pthread_key_create(&g_holdKey, &holdUntilClosed) != 0) {
        std::fputs("no thread-local key\n", stderr);
        std::_Exit(3);
    }
    if (CRYPTO_set_mem_functions(&watchedMalloc, &watchedRealloc, &watchedFree) != 1) {
        std::fputs("OpenSSL had allocated before the check began\n", stderr);
        std::_Exit(3);
    }
    auto database = openTestDatabase();
    // A new file: SQLCipher draws its salt from OpenSSL's generator on this thread.
    std::function<int(SqliteConnection &)> work = [](SqliteConnection &db) {
        g_databaseThread.store(gettid());
        pthread_setspecific(g_holdKey, &g_holdKey);
        return db.execute(u"CREATE TABLE IF NOT EXISTS probe (x INTEGER);"_s);
    };
    QCoro::waitFor(database->run<int>(std::move(work)));
    const pid_t tid = g_databaseThread.load();
    database.reset();
    g_closed.store(true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!threadIsGone(tid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!threadIsGone(tid)) {
        std::fputs("the database thread did not end\n", stderr);
        std::_Exit(4);
    }
    const int late = g_lateFrees.load();
    std::fprintf(stderr, "OpenSSL frees by the database thread after it was waited for: %d\n", late);
    std::_Exit(late == 0 ? 0 : 1);
}

} // namespace

TEST(DatabaseThreadEnd, leavesNothingOfOpenSslToFreeAfterTheWait)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openCloseAndCountLateFrees(), testing::ExitedWithCode(0),
                "OpenSSL frees by the database thread after it was waited for: 0");
}

} // namespace database_thread_end_test
