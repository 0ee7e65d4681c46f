#include "engine/view_controller.h"
#include "plugins/plugin_table.h"
#include "plugins/share_service.h"
#include "plugins/window_manager_service.h"
#include "runner/engine_view_window.h"
#include "runner/plugin_registrant.h"
#include "runner/win32_window.h"

#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickView>
#include <QTimer>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

namespace window_test {

using namespace orvane;
using namespace orvane::runner;

namespace {

class CountingWindow : public Win32Window
{
public:
    int created = 0;
    int destroyed = 0;
    bool failCreation = false;

protected:
    bool OnWindowCreated() override
    {
        ++created;
        return !failCreation;
    }
    void OnWindowDestroyed() override { ++destroyed; }
};

engine::EngineProject windowTestProject(std::vector<std::string> args = {})
{
    engine::EngineProject p = engine::EngineProject::fromDataFolder(QStringLiteral("data"));
    p.aotLibraryPath = orvane::test::testAppModule();
    p.entryPointArguments = std::move(args);
    return p;
}

} // namespace

TEST(HostWindow, CreatedHiddenAtTheLogicalGeometry)
{
    CountingWindow w;
    ASSERT_TRUE(w.CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {1280, 720}));
    QWindow *handle = w.GetHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(handle->isVisible());
    EXPECT_EQ(handle->title(), QStringLiteral("Orvane"));
    EXPECT_EQ(handle->geometry(), QRect(10, 10, 1280, 720));
    EXPECT_EQ(w.ClientArea(), QRect(0, 0, 1280, 720));
    EXPECT_EQ(w.created, 1);

    // A second creation replaces the first window.
    ASSERT_TRUE(w.CreateNativeWindow(QStringLiteral("Orvane"), {20, 30}, {800, 600}));
    EXPECT_EQ(w.destroyed, 2); // once at each creation's start
    EXPECT_EQ(w.GetHandle()->geometry(), QRect(20, 30, 800, 600));
}

TEST(HostWindow, FailingCreationHookFailsCreation)
{
    CountingWindow w;
    w.failCreation = true;
    EXPECT_FALSE(w.CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {1280, 720}));
}

TEST(HostWindow, LiveWindowCount)
{
    const int before = Win32Window::LiveWindowCount();
    {
        CountingWindow a;
        CountingWindow b;
        EXPECT_EQ(Win32Window::LiveWindowCount(), before + 2);
    }
    EXPECT_EQ(Win32Window::LiveWindowCount(), before);
}

TEST(HostWindow, ChildViewCoversTheClientAreaOnResize)
{
    CountingWindow w;
    ASSERT_TRUE(w.CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {640, 480}));
    auto *child = new QWindow();
    w.AttachChildView(child);
    EXPECT_EQ(child->parent(), w.GetHandle());
    EXPECT_EQ(child->geometry(), QRect(0, 0, 640, 480));
    w.GetHandle()->resize(900, 700); // while hidden
    w.GetHandle()->setVisible(true);
    EXPECT_TRUE(orvane::test::waitUntil([&] { return child->geometry() == QRect(0, 0, 900, 700); }));
    w.GetHandle()->resize(1000, 750); // while shown
    EXPECT_TRUE(orvane::test::waitUntil([&] { return child->geometry() == QRect(0, 0, 1000, 750); }));
    w.DestroyNativeWindow(); // the child goes with its parent window
}

TEST(HostWindow, QuitWhenClosedEndsTheLoopWithZero)
{
    CountingWindow w;
    ASSERT_TRUE(w.CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {400, 300}));
    w.SetQuitWhenClosed(true);
    QWindow *handle = w.GetHandle();
    QTimer::singleShot(0, handle, [handle] { handle->close(); });
    // A safety net so a broken close path fails instead of hanging; it ends with the test.
    QObject guard;
    QTimer::singleShot(5000, &guard, [] { QCoreApplication::exit(42); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(w.GetHandle(), nullptr);
}

TEST(HostWindow, ClosingWithoutQuitFlagLeavesTheLoopRunning)
{
    CountingWindow w;
    ASSERT_TRUE(w.CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {400, 300}));
    QWindow *handle = w.GetHandle();
    QTimer::singleShot(0, handle, [handle] { handle->close(); });
    QObject guard;
    QTimer::singleShot(300, &guard, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_EQ(w.GetHandle(), nullptr);
}

TEST(EngineWindow, RunsTheEntryPointWithTheArgumentsAfterThePlugins)
{
    EngineViewWindow w(windowTestProject({"--one", "zwei"}));
    ASSERT_TRUE(w.CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {1280, 720}));
    QQuickView *view = w.controller()->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->property("orvaneTestArguments").toStringList(), (QStringList{"--one", "zwei"}));
    // The plug-ins were registered before the entry point ran, in table order.
    QStringList expected;
    for (const auto &e : plugins::pluginTable())
        if (e.registerFn)
            expected << QString::fromLatin1(e.registrarName);
    EXPECT_EQ(view->property("orvaneTestPlugins").toStringList(), expected);
    EXPECT_EQ(view->parent(), w.GetHandle());
    EXPECT_EQ(view->size(), QSize(1280, 720));
    EXPECT_FALSE(w.GetHandle()->isVisible());
}

TEST(EngineWindow, NamedEntryPoint)
{
    auto project = windowTestProject();
    project.entryPointName = "orvane_other_entry";
    EngineViewWindow w(project);
    ASSERT_TRUE(w.CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {640, 480}));
    EXPECT_EQ(w.controller()->view()->property("orvaneTestEntry").toString(), QStringLiteral("other"));
}

TEST(EngineWindow, CreationFailsWithoutAUsableApplicationLibrary)
{
    struct Case {
        const char *name;
        engine::EngineProject project;
    };
    auto missing = windowTestProject();
    missing.aotLibraryPath = orvane::test::testRoot() + QStringLiteral("/data/app.so");
    auto noEntry = windowTestProject();
    noEntry.entryPointName = "no_such_entry";
    auto failing = windowTestProject({"--fail-start"});
    const Case cases[] = {{"missing library", missing}, {"missing entry point", noEntry}, {"entry fails", failing}};
    for (const auto &c : cases) {
        EngineViewWindow w(c.project);
        EXPECT_FALSE(w.CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {640, 480})) << c.name;
    }
}

TEST(Plugins, RegisteredInTableOrderAndFoundByName)
{
    // The table is numbered 1..20 in order with unique names.
    const auto table = plugins::pluginTable();
    ASSERT_EQ(table.size(), 20u);
    QSet<QString> names;
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].number, int(i + 1));
        names.insert(QString::fromLatin1(table[i].registrarName));
    }
    EXPECT_EQ(names.size(), 20);

    EngineViewWindow w(windowTestProject());
    ASSERT_TRUE(w.CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {640, 480}));
    auto *engine = w.controller()->engine();
    EXPECT_EQ(engine->pluginNames(),
              (QStringList{"auto_updater", "web_view", "screen", "share", "sqlcipher", "url_launcher", "window_manager", "key_store"}));
    EXPECT_NE(engine->pluginAs<plugins::ShareService>(), nullptr);
    auto *wm = engine->pluginAs<plugins::WindowManagerService>();
    ASSERT_NE(wm, nullptr);
    EXPECT_EQ(engine->plugin("window_manager"), wm);
    EXPECT_EQ(engine->plugin("firebase_core"), nullptr); // listed, not built
    EXPECT_EQ(engine->plugin("nothing"), nullptr);
}

TEST(HostProcess, ExitsWithOneWhenTheApplicationLibraryIsMissing)
{
    // A copy of the executable with an empty data folder beside it.
    const QString dir = orvane::test::testRoot() + QStringLiteral("/install");
    QDir().mkpath(dir + QStringLiteral("/data"));
    ASSERT_TRUE(QFile::copy(orvane::test::orvaneBinary(), dir + QStringLiteral("/orvane")));
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(dir + QStringLiteral("/orvane"), {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
}

TEST(HostProcess, ShowsTheApplicationWindow)
{
    const QString shot = orvane::test::testRoot() + QStringLiteral("/shot.png");
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORVANE_SCREENSHOT"), shot);
    env.insert(QStringLiteral("ORVANE_SCREENSHOT_DELAY_MS"), QStringLiteral("100"));
    p.setProcessEnvironment(env);
    p.start(orvane::test::orvaneBinary(), {});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1280, 720));
}

} // namespace window_test
