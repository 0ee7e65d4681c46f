#pragma once

// The main window's bounds across runs and its close path. The host creates
// the window hidden; init() sizes and centres it once the window manager is
// ready, then restores the stored state and shows it. While the wrapper's
// listener is attached, every move, resize, maximise and unmaximise is stored,
// and a close request saves everything before the process ends with 0.
//
// The five values live directly in the application's QSettings store:
// "window_width", "window_height", "window_position_dx", "window_position_dy"
// (doubles, the window manager's logical pixels) and "window_is_maximized".

#include "plugins/window_manager_service.h"

#include <QCoro/QCoroTask>

#include <QLoggingCategory>
#include <QSettings>

#include <chrono>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcWindow)

namespace orvane::window_manager {

inline constexpr double kMinimumWindowWidth = 400;
inline constexpr double kMinimumWindowHeight = 600;
// A stored coordinate of this value (a minimised window's position) restores at 0, 0.
inline constexpr double kMinimisedPosition = -32000;

class DesktopWindowManager
{
public:
    DesktopWindowManager() = delete;

    // Asks the window manager to size (stored size, else the engine view's
    // current size), centre and limit the window once it can be shown; then
    // restores the stored state, shows and focuses it. Returns after asking.
    static QCoro::Task<> init();
    static QCoro::Task<> restoreWindowState();

    static void saveWindowPosition();
    static void saveWindowSize();
    static void saveWindowMaximizedState();
    // Bounds and maximised state, all five values.
    static void saveWindowState();

    // The close path, started from the event loop (never inside the window's
    // own close event): lifts prevent-close, saves the state, flushes the
    // preference store, runs the shutdown step, closes the window and ends the
    // event loop with 0. Each step is best-effort. A second request while one
    // runs is ignored.
    static void requestClose();
    // The window's close button: while a page holds input the user has not
    // saved, the discard dialog asks first ("cancel" keeps the window);
    // otherwise, and once the user discards, the close path runs.
    static void askThenClose();

    // Work that must finish before the process ends (the database worker's
    // queue); awaited with a time-out in the close path.
    using ShutdownStep = std::function<QCoro::Task<>()>;
    static void setShutdownStep(ShutdownStep step);
    static void setShutdownTimeout(std::chrono::milliseconds timeout);

    // The preference store the five values live in.
    static QSettings preferenceStore();

    // For tests: whether a close path is running, and forgetting that it ran.
    static bool isClosing();
    static void resetCloseState();

private:
    static QCoro::Task<> closePath();
    static QCoro::Task<> onReadyToShow();
};

// Stores the window's bounds while it is attached: the C++ side of
// DesktopWindowManagerWrapper, also usable on its own.
class DesktopWindowEventHandler final : public plugins::WindowListener
{
public:
    DesktopWindowEventHandler() = default;
    ~DesktopWindowEventHandler() override;
    DesktopWindowEventHandler(const DesktopWindowEventHandler &) = delete;
    DesktopWindowEventHandler &operator=(const DesktopWindowEventHandler &) = delete;

    // Registers with the window manager and sets prevent-close; false when
    // the host has no window manager.
    bool attach();
    void detach();
    bool isAttached() const { return m_service != nullptr; }

    void onWindowEvent(plugins::WindowEvent event) override;

private:
    plugins::WindowManagerService *m_service = nullptr;
};

} // namespace orvane::window_manager
