/*
 * Checks that the main window's bounds and maximised state are restored at start, stored while the
 * window changes, and written before the application ends with code 0. Most tests build a
 * HostWindow, which makes its engine the host engine so that DesktopWindowManager can reach the
 * window, and then act through the window manager service. Window changes arrive through the event
 * loop, so results are waited for and not read at once. The preference store is the state they
 * share: store() fills it and stored() reads it back as text. The fixture points that store at the
 * test's folder and resets the close state, which would otherwise carry over from one test to the
 * next.
 */
#include "app/window_manager/desktop_window_manager.h"

#include "app/core/host_engine.h"
#include "engine/view_controller.h"
#include "runner/engine_view_window.h"

#include "tests/support/test_support.h"

#include <QCoro/QCoroTimer>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cmath>
#include "tests/support/test_paths.h"

// The plugin's registration function is declared at file scope.
Q_IMPORT_QML_PLUGIN(OrvanePlugin)

namespace desktop_window_manager_test {

using namespace orvane;
using namespace orvane::window_manager;
using namespace std::chrono_literals;

namespace {

// The host's main window with the stand-in application library, as the
// application's host engine.
struct HostWindow {
    std::unique_ptr<runner::EngineViewWindow> window;
    // Borrowed from the engine, which belongs to the window. It must not be used once the window
    // has closed.
    plugins::WindowManagerService *wm = nullptr;

    HostWindow()
    {
        auto project = engine::EngineProject::fromDataFolder(QStringLiteral("data"));
        // Has to be set before the window is made, because the window takes the project in its
        // constructor.
        project.aotLibraryPath = orvane::test::testAppModule();
        window = std::make_unique<runner::EngineViewWindow>(project);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // is thrown. The destructor does not run then, but the host engine has not been set yet
        // either.
        if (!window->CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {1280, 720}))
            throw std::runtime_error("no host window");
        setHostEngine(window->controller()->engine());
        wm = window->controller()->engine()->pluginAs<plugins::WindowManagerService>();
    }
    // The body runs before the members are destroyed, so the host engine is cleared while the
    // engine still exists.
    ~HostWindow() { setHostEngine(nullptr); }
};

// Adds or replaces the given keys and leaves others alone, so a caller that needs a known state
// clears the store first. The values are written out at the latest when prefs goes out of scope.
void store(const QVariantMap &values)
{
    QSettings prefs = DesktopWindowManager::preferenceStore();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        prefs.setValue(it.key(), it.value());
}

// Turns each value into text, because QSettings may return a number from memory but returns text
// once it has read the INI file. A key that is not stored is left out instead of being given as
// empty, so a comparison of whole maps also notices a missing key.
QVariantMap stored()
{
    const QSettings prefs = DesktopWindowManager::preferenceStore();
    QVariantMap out;
    for (const char *key :
         {"window_width", "window_height", "window_position_dx", "window_position_dy", "window_is_maximized"}) {
        const QString k = QString::fromLatin1(key);
        if (prefs.contains(k))
            out[k] = prefs.value(k).toString();
    }
    return out;
}

// Centres in the available area, which leaves out task bars, using whole pixels. For 1000x700 in
// an area of 1920x1080 at the origin, the centre is (959, 539) and the top left corner becomes
// (460, 190).
QPointF centredOnScreen(const QSizeF &size)
{
    QRect r(QPoint(0, 0), size.toSize());
    r.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    return QPointF(r.topLeft());
}

// The offscreen platform nudges a window that would start left of or above
// its frame margin (2 px) by that margin, once per geometry change; sizes are exact.
bool placedAt(const QRectF &actual, const QPointF &position, const QSizeF &size)
{
    // The 4 px allow for two nudges of 2 px: a window meant for (0, 0) passes at (4, 4) and fails
    // at (5, 4).
    return actual.size() == size && std::abs(actual.x() - position.x()) <= 4 &&
           std::abs(actual.y() - position.y()) <= 4;
}

// Leaves out window_is_maximized, which a caller adds where it matters.
QVariantMap bounds(double x, double y, double w, double h)
{
    return {{"window_position_dx", x}, {"window_position_dy", y}, {"window_width", w}, {"window_height", h}};
}

// Notes, from inside the shutdown step, whether the window is still open and what has been stored
// by then. It takes pointers because it goes on after its caller has returned, so their targets
// must live until the event loop ends. The sleep makes a close path that does not wait for the
// step end with ran still false.
QCoro::Task<> recordShutdown(bool *ran, QWindow *window, bool *windowOpen, QVariantMap *onDisk)
{
    co_await QCoro::sleepFor(20ms); // work that takes a while, like a database queue
    *ran = true;
    *windowOpen = window && window->isVisible();
    *onDisk = stored();
}

class DesktopWindowManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QSettings keeps the config folder it saw first for the whole
        // process: point it at this test's folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, test::testRoot() + QStringLiteral("/config"));
        // The close state belongs to the process and not to a window. A request left from an
        // earlier test would make this test's own request count as a second one, which is ignored.
        DesktopWindowManager::resetCloseState();
    }
    void TearDown() override
    {
        // The step may hold references to a finished test's local variables, so it must not stay
        // registered.
        DesktopWindowManager::setShutdownStep({});
        DesktopWindowManager::resetCloseState();
    }
};

} // namespace

TEST_F(DesktopWindowManagerTest, RestoresStoredStateThenShows)
{
    struct Case {
        const char *name;
        QVariantMap values;
        QSizeF size;
        std::optional<QPointF> position; // absent: centred
        bool maximized = false;
    };
    QVariantMap withMaximized = bounds(30, 40, 900, 650);
    withMaximized["window_is_maximized"] = true;
    // A width that is not a number counts as missing. The expected result keeps the stored height
    // of 650, takes the width of 1280 from the view, and centres the window although a position is
    // stored.
    QVariantMap brokenWidth = bounds(30, 40, 900, 650);
    brokenWidth["window_width"] = "wide";
    // One coordinate of -32000 discards the whole position: (30, -32000) gives (0, 0) and not (30,
    // 0). A stored size below the minimum is raised to it, so 300x200 becomes 400x600 while the
    // position stays.
    const Case cases[] = {
        {"first run: the view's size, centred", {}, QSizeF(1280, 720), {}},
        {"all four values", bounds(30, 40, 900, 650), QSizeF(900, 650), QPointF(30, 40)},
        {"minimised position", bounds(-32000, 40, 900, 650), QSizeF(900, 650), QPointF(0, 0)},
        {"minimised position in y", bounds(30, -32000, 900, 650), QSizeF(900, 650), QPointF(0, 0)},
        {"size only", {{"window_width", 1000}, {"window_height", 700}}, QSizeF(1000, 700), {}},
        {"below the minimum size", bounds(30, 40, 300, 200), QSizeF(400, 600), QPointF(30, 40)},
        {"maximised, then the stored bounds", withMaximized, QSizeF(900, 650), QPointF(30, 40), true},
        {"a width that is not a number is missing", brokenWidth, QSizeF(1280, 650), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The cases share one store. Without clearing it, "size only" would still find the
            // position of the case before it.
            QSettings prefs = DesktopWindowManager::preferenceStore();
            prefs.clear();
        }
        store(c.values);
        HostWindow host;
        ASSERT_NE(host.wm, nullptr);
        QWindow *w = host.window->GetHandle();
        // The window must stay hidden until init() has applied the stored state, or the user would
        // see it jump.
        EXPECT_FALSE(w->isVisible());
        test::runTask(DesktopWindowManager::init());
        ASSERT_TRUE(test::waitUntil([&] { return w->isVisible(); }));
        EXPECT_EQ(host.wm->isMaximized(), c.maximized);
        if (c.maximized) {
            // Back from maximised, the window has the stored bounds.
            host.wm->unmaximize();
            ASSERT_TRUE(test::waitUntil([&] { return !host.wm->isMaximized(); }));
        }
        const QPointF position = c.position.value_or(centredOnScreen(c.size));
        // The geometry can settle some event loop rounds after the window is shown, so this waits
        // instead of comparing once.
        EXPECT_TRUE(test::waitUntil([&] { return placedAt(host.wm->bounds(), position, c.size); }))
            << "bounds " << host.wm->bounds().x() << "," << host.wm->bounds().y() << " "
            << host.wm->bounds().width() << "x" << host.wm->bounds().height();
        EXPECT_EQ(w->minimumSize(), QSize(400, 600));
    }
}

TEST_F(DesktopWindowManagerTest, StoresMovesResizesAndMaximisingWhileAttached)
{
    HostWindow host;
    host.wm->show();
    DesktopWindowEventHandler handler;
    ASSERT_TRUE(handler.attach());
    // Attaching also takes over closing: the window no longer closes by itself, which gives the
    // close path time to save.
    EXPECT_TRUE(host.wm->isPreventClose());

    host.wm->setBounds(QRectF(50, 60, 700, 800));
    EXPECT_TRUE(test::waitUntil([&] { return stored() == QVariantMap(bounds(50, 60, 700, 800)); }))
        << stored().size();

    host.wm->maximize();
    EXPECT_TRUE(test::waitUntil([&] { return stored().value("window_is_maximized") == "true"; }));
    host.wm->unmaximize();
    EXPECT_TRUE(test::waitUntil([&] { return stored().value("window_is_maximized") == "false"; }));

    // Detached: nothing is stored any more.
    handler.detach();
    const QVariantMap before = stored();
    host.wm->setBounds(QRectF(10, 20, 640, 610));
    // Waits until the window has really changed. Otherwise the store could be unchanged merely
    // because nothing had happened yet.
    EXPECT_TRUE(test::waitUntil([&] { return host.wm->bounds() == QRectF(10, 20, 640, 610); }));
    // A late write would come from the event loop, so it is given a chance to run before the
    // comparison.
    test::spin(20);
    EXPECT_EQ(stored(), before);
}

TEST_F(DesktopWindowManagerTest, CloseSavesEverythingFlushesAndExitsWithZero)
{
    bool ran = false;
    bool windowOpenDuringShutdown = false;
    QVariantMap onDiskDuringShutdown;
    int rc = -1;
    QRectF maximisedBounds;
    {
        HostWindow host;
        QWindow *w = host.window->GetHandle();
        host.wm->show();
        host.wm->setBounds(QRectF(30, 40, 900, 650));
        DesktopWindowEventHandler handler;
        ASSERT_TRUE(handler.attach());
        host.wm->maximize();
        ASSERT_TRUE(test::waitUntil([&] { return host.wm->isMaximized(); }));
        // Read before the close, because the service goes with the window. These are the bounds
        // the close must store, not the 900x650 set earlier.
        maximisedBounds = host.wm->bounds();
        DesktopWindowManager::setShutdownStep([&ran, w, &windowOpenDuringShutdown, &onDiskDuringShutdown] {
            return recordShutdown(&ran, w, &windowOpenDuringShutdown, &onDiskDuringShutdown);
        });

        // The user's close button: the window stays until the close path closes it.
        QTimer::singleShot(0, w, [w] { w->close(); });
        QObject safetyNet; // a broken close path fails instead of hanging, and the timer dies with the test
        // Code 42 sets a timeout apart from the 0 of a regular close.
        QTimer::singleShot(5000, &safetyNet, [] { QCoreApplication::exit(42); });
        rc = QCoreApplication::exec();
        EXPECT_EQ(host.window->GetHandle(), nullptr);
        // Cleared by hand because the engine was destroyed during exec(), before this HostWindow
        // reaches its destructor.
        setHostEngine(nullptr); // the engine went with its window
    }
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(windowOpenDuringShutdown); // the window closes last
    QVariantMap expected = bounds(maximisedBounds.x(), maximisedBounds.y(), maximisedBounds.width(),
                                  maximisedBounds.height());
    // stored() gives texts, so the expected numbers are turned into texts as well before the maps
    // are compared.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        it.value() = it.value().toString();
    expected["window_is_maximized"] = "true";
    // The copy taken during the shutdown step already has all five values, so saving comes before
    // that step and not after it.
    EXPECT_EQ(onDiskDuringShutdown, expected);
    EXPECT_EQ(stored(), expected);
    // The INI file on disk holds them before the process ends.
    QFile ini(DesktopWindowManager::preferenceStore().fileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("window_is_maximized=true"));
}

TEST_F(DesktopWindowManagerTest, CloseEndsWithZeroEvenWithoutAWindowManager)
{
    setHostEngine(nullptr);
    // Called before exec(), where QCoreApplication::exit() would do nothing because no loop is
    // running. The close path must therefore end the loop from within it.
    DesktopWindowManager::requestClose();
    DesktopWindowManager::requestClose(); // a second request is ignored
    QObject safetyNet;
    QTimer::singleShot(5000, &safetyNet, [] { QCoreApplication::exit(42); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(DesktopWindowManagerTest, WrapperAttachesForItsLifetimeInQml)
{
    HostWindow host;
    host.wm->show();
    // Uses the QML engine of the host's own view, so the wrapper is created in the same engine as
    // the application's interface.
    QQmlComponent component(host.window->controller()->view()->engine());
    component.setData("import Orvane\nDesktopWindowManagerWrapper { }", QUrl(QStringLiteral("qrc:/test.qml")));
    std::unique_ptr<QObject> wrapper(component.create());
    ASSERT_NE(wrapper, nullptr) << component.errorString().toStdString();
    EXPECT_TRUE(wrapper->property("attached").toBool());
    EXPECT_TRUE(host.wm->isPreventClose());
    host.wm->setBounds(QRectF(70, 80, 720, 640));
    EXPECT_TRUE(test::waitUntil([&] { return stored() == QVariantMap(bounds(70, 80, 720, 640)); }))
        << QDebug::toString(stored()).toStdString();

    wrapper.reset();
    host.wm->setBounds(QRectF(90, 80, 720, 640));
    // Shows that the window did move to 90 after the wrapper was destroyed, so the 70 still stored
    // below means that the wrapper had detached.
    EXPECT_TRUE(test::waitUntil([&] { return host.wm->position() == QPointF(90, 80); }));
    test::spin(20);
    EXPECT_EQ(stored().value("window_position_dx"), "70");
}

} // namespace desktop_window_manager_test
