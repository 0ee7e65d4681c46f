#pragma once

// Helpers for the local database tests: a database file under the test's
// temporary folder and Debian's `sqlcipher` command-line tool to build older
// files and to look at a file from outside the application.

#include "app/local_data/local_database/app_database.h"
#include "tests/support/test_support.h"

#include <QProcess>
#include <QString>

#include <memory>
#include <optional>

namespace orvane::test {

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `sql` through the sqlcipher tool on `path`, keyed first when `key` is given.
inline CliResult sqlcipherCli(const QString &path, const std::optional<QString> &key, const QString &sql)
{
    QString script;
    if (key) {
        QString escaped = *key;
        escaped.replace(u'\'', QStringLiteral("''"));
        script += QStringLiteral("PRAGMA key = '") + escaped + QStringLiteral("';\n");
    }
    script += sql + u'\n';
    QProcess process;
    process.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), path});
    process.waitForStarted();
    process.write(script.toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

inline QString testDatabasePath()
{
    return testRoot() + QStringLiteral("/data/kestrona_db.sqlite");
}

inline std::unique_ptr<local_data::AppDatabase> openTestDatabase(std::optional<QString> key = std::nullopt)
{
    local_data::AppDatabase::Options options;
    options.filePath = testDatabasePath();
    if (key)
        options.key = *key;
    return std::make_unique<local_data::AppDatabase>(options);
}

// Every database statement may wait for the disk: generous time-outs keep
// the tests steady on a busy machine.
inline constexpr std::chrono::seconds kDbTimeout{60};

template <class T>
T runDb(QCoro::Task<T> task)
{
    return runTask(std::move(task), kDbTimeout);
}

inline void runDb(QCoro::Task<> task)
{
    runTask(std::move(task), kDbTimeout);
}

template <class Condition>
bool waitFor(Condition condition)
{
    return waitUntil(std::move(condition), kDbTimeout);
}

// Waits until the watch has delivered `count` results.
template <class Row>
bool waitForDeliveries(const local_data::WatchStream<Row> &watch, int count)
{
    return waitFor([&] { return watch.deliveries() >= count; });
}

} // namespace orvane::test
