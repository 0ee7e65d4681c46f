#include "tests/support/test_support.h"
#include "tests/support/day_argument.h"

#include "app/local_data/preference_store.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>

#include <ctime>
#include <memory>
#include "tests/support/test_paths.h"

namespace orvane::test {

namespace {

std::unique_ptr<QTemporaryDir> g_root;

// The moment and zone the program started with (its day argument, or the
// environment), which every test begins from.
QByteArray g_startNow;
QByteArray g_startZone;

void restoreVariable(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

// Gives each test fresh XDG folders and HOME, so nothing it writes survives it
// or touches the user's own files, and begins it as a process of its own
// would: on the program's starting moment and zone (a test before it may have
// set or reset the clock), with the preference store read from its own
// folders. The suites of a day of the table run in one process each.
class TempXdgListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        restoreVariable("ORVANE_NOW", g_startNow);
        restoreVariable("TZ", g_startZone);
        tzset();
        AppClock::setNow(AppClock::parseMoment(QString::fromUtf8(g_startNow)));
        g_root = std::make_unique<QTemporaryDir>();
        const QString root = g_root->path();
        for (const char *sub : {"config", "data", "cache", "state", "runtime"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("HOME", root.toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
        qputenv("XDG_STATE_HOME", (root + QStringLiteral("/state")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
        // Nothing a test starts reaches the user's own session bus (and its key
        // store); a test that needs one runs a private bus.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // QSettings keeps the folder it saw first for the whole process.
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, root + QStringLiteral("/config"));
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        // Deferred deletions of the test run before its folder goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // What the test stored stays in its folder; the next test reads its own.
        try {
            local_data::PreferenceStore::reload();
        } catch (const std::exception &) {
            // A test that removed its own folders leaves nothing to write.
        }
        g_root.reset();
    }
};

} // namespace

QString testRoot() { return g_root ? g_root->path() : QString(); }

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString fixturePath(const QString &relative)
{
    return (orvane::test::fixturesDir() + QStringLiteral("/")) + relative;
}

QByteArray readFixture(const QString &relative)
{
    QFile f(fixturePath(relative));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture: " + relative.toStdString());
    return f.readAll();
}

} // namespace orvane::test

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    orvane::test::applyDayArgument(argc, argv);
    orvane::test::g_startNow = qEnvironmentVariableIsSet("ORVANE_NOW") ? qgetenv("ORVANE_NOW") : QByteArray();
    orvane::test::g_startZone = qEnvironmentVariableIsSet("TZ") ? qgetenv("TZ") : QByteArray();
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ::testing::UnitTest::GetInstance()->listeners().Append(new orvane::test::TempXdgListener);
    return RUN_ALL_TESTS();
}
