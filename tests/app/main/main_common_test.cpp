/*
 * Runs the start sequence and the closing write step with test doubles, and checks what ran, in
 * which order and with what result. For the start, a set of callbacks that append their names to
 * one shared log is handed to `mainCommon`, and the log and the locale given to the root view are
 * compared with each case's expectation. For the close, a database insert is started without being
 * awaited, and `finishPendingWrites` must not return before it is done and the preference is in
 * its file.
 */
#include "app/main/main_common.h"

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/preference_store.h"
#include "tests/app/local_data/database_test_support.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

QStringList g_log;

// A step that takes a while, as the real ones do, then records itself.
QCoro::Task<> slowStep(QString name, bool fail)
{
    // Suspending before the log entry makes the order meaningful: if the caller did not await this
    // step, later steps would log ahead of it.
    co_await QCoro::sleepFor(15ms);
    // Logged before the throw, so a failing step still appears in the log.
    g_log << name;
    if (fail)
        throw std::runtime_error("step failed");
}

struct Failures {
    bool updater = false;
    bool locale = false;
    bool windowManager = false;
};

// `rootViewLocale` is kept as a raw pointer and written when the root view step runs, so it must
// outlive the returned steps.
StartupSteps recordingSteps(Failures failures, QString *rootViewLocale)
{
    StartupSteps s;
    s.ensureBinding = [] { g_log << u"binding"_s; };
    s.setUpInjections = [] { return slowStep(u"injections"_s, false); };
    s.initWindowManager = [f = failures.windowManager] { return slowStep(u"windowManager"_s, f); };
    s.configureUpdater = [f = failures.updater] { return slowStep(u"updater"_s, f); };
    s.checkApp = [](const FlavorConfig &config) { g_log << u"checkApp:"_s + config.flavor; };
    s.readSavedLocale = [f = failures.locale]() -> QString {
        g_log << u"locale"_s;
        if (f)
            throw std::runtime_error("the preference store is unreadable");
        return u"de"_s;
    };
    s.registerCertificatesManager = [] { g_log << u"certificates"_s; };
    s.allowOrientations = [] { g_log << u"orientations"_s; };
    s.initDateFormatting = [] { g_log << u"dateFormatting"_s; };
    s.runRootView = [rootViewLocale](const FlavorConfig &config, const QString &locale) {
        g_log << u"rootView:"_s + config.flavor;
        *rootViewLocale = locale;
    };
    return s;
}

} // namespace

TEST(MainCommonTest, startsInOrderAndSurvivesUpdaterAndLocaleFailures)
{
    const QStringList fullOrder = {u"binding"_s,      u"injections"_s,     u"windowManager"_s,
                                   u"updater"_s,      u"checkApp:desktop"_s, u"locale"_s,
                                   u"certificates"_s, u"orientations"_s,   u"dateFormatting"_s,
                                   u"rootView:desktop"_s};
    struct Case {
        const char *name;
        Failures failures;
        QStringList log;
        QString locale; // what the root view gets; empty: it does not run
    };
    // The inner braces fill `Failures` in declaration order: updater, locale, window manager. So
    // {false, true, false} fails only the locale read, which leaves the log complete but turns
    // "de" into "en".
    const Case cases[] = {
        {"everything works", {}, fullOrder, u"de"_s},
        {"the updater fails", {true, false, false}, fullOrder, u"de"_s},
        {"the saved locale cannot be read", {false, true, false}, fullOrder, u"en"_s},
        {"the window manager fails", {false, false, true},
         {u"binding"_s, u"injections"_s, u"windowManager"_s}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        QString locale;
        runTask(mainCommon(FlavorConfig{u"desktop"_s}, recordingSteps(c.failures, &locale)));
        EXPECT_EQ(g_log, c.log);
        EXPECT_EQ(locale, c.locale);
    }
}

namespace {
bool g_written = false;
QCoro::Task<> insertThenMark(local_data::AppDatabase *database)
{
    local_data::User row;
    row.baseUrl = u"https://a.example"_s;
    row.username = u"ann"_s;
    co_await database->insertUser(row);
    // Reached only once the insert has completed; if it throws, the flag stays false.
    g_written = true;
}
} // namespace

TEST(MainCommonTest, closePathStepWritesPreferencesAndWaitsForTheDatabase)
{
    local_data::PreferenceStore::reload();
    auto database = openTestDatabase();
    AppBlocValues::setAppDatabaseForTests(database.get());

    local_data::PreferenceStore::instance().setBool(u"isLoggedIn"_s, true);
    g_written = false;
    runDetached(insertThenMark(database.get()), u"a write nobody awaits"_s);
    // The insert must still be pending here, or the check after `finishPendingWrites` would prove
    // nothing about waiting.
    ASSERT_FALSE(g_written);

    runTask(finishPendingWrites(), kDbTimeout);
    EXPECT_TRUE(g_written);
    // Another reader of the file sees the value.
    const local_data::PreferenceStore onDisk(local_data::PreferenceStore::instance().filePath());
    EXPECT_EQ(onDisk.boolValue(u"isLoggedIn"_s), true);

    // The pointer is cleared while the local `database` still exists, so no later test finds a
    // dangling one.
    AppBlocValues::setAppDatabaseForTests(nullptr);
    local_data::PreferenceStore::reload();
}
