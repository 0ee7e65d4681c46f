#include "app/window_manager/desktop_window_manager.h"

#include "app/core/coro.h"
#include "app/core/host_engine.h"
#include "app/app_util/navigation/app_navigator.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QQuickView>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcWindow, "orvane.window")

namespace orvane::window_manager {

namespace {

const QString kWidthKey = u"window_width"_s;
const QString kHeightKey = u"window_height"_s;
const QString kDxKey = u"window_position_dx"_s;
const QString kDyKey = u"window_position_dy"_s;
const QString kMaximizedKey = u"window_is_maximized"_s;

bool g_closing = false;
DesktopWindowManager::ShutdownStep g_shutdownStep;
std::chrono::milliseconds g_shutdownTimeout = std::chrono::seconds(10);

plugins::WindowManagerService *service() { return hostPlugin<plugins::WindowManagerService>(); }

// A stored value that is not a number counts as missing.
std::optional<double> readDouble(const QSettings &s, const QString &key)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<bool> readBool(const QSettings &s, const QString &key)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return std::nullopt;
    const QString text = v.toString().trimmed().toLower();
    if (text == u"true"_s || text == u"1"_s)
        return true;
    if (text == u"false"_s || text == u"0"_s)
        return false;
    return std::nullopt;
}

} // namespace

QSettings DesktopWindowManager::preferenceStore()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                     QCoreApplication::applicationName());
}

QCoro::Task<> DesktopWindowManager::init()
{
    const QSettings prefs = preferenceStore();
    const std::optional<double> width = readDouble(prefs, kWidthKey);
    const std::optional<double> height = readDouble(prefs, kHeightKey);

    // The engine view's current size, in the same logical pixels the window
    // manager works in.
    QSizeF fallback(1280, 720);
    if (auto *engine = hostEngine(); engine && engine->view())
        fallback = QSizeF(engine->view()->size());

    auto *wm = service();
    if (!wm) {
        qCWarning(lcWindow) << "no window manager in this host: the window is left as it is";
        co_return;
    }
    wm->ensureInitialized();
    plugins::WindowOptions options;
    options.size = QSizeF(std::max(width.value_or(fallback.width()), kMinimumWindowWidth),
                          std::max(height.value_or(fallback.height()), kMinimumWindowHeight));
    options.center = true;
    options.minimumSize = QSizeF(kMinimumWindowWidth, kMinimumWindowHeight);
    wm->waitUntilReadyToShow(options, [] { runDetached(onReadyToShow(), u"showing the main window"_s); });
}

QCoro::Task<> DesktopWindowManager::onReadyToShow()
{
    co_await restoreWindowState();
    if (auto *wm = service()) {
        wm->show();
        wm->focus();
    }
}

QCoro::Task<> DesktopWindowManager::restoreWindowState()
{
    auto *wm = service();
    if (!wm)
        co_return;
    const QSettings prefs = preferenceStore();
    const std::optional<double> dx = readDouble(prefs, kDxKey);
    const std::optional<double> dy = readDouble(prefs, kDyKey);
    const std::optional<double> width = readDouble(prefs, kWidthKey);
    const std::optional<double> height = readDouble(prefs, kHeightKey);
    const bool maximized = readBool(prefs, kMaximizedKey).value_or(false);

    // The bounds go first: a window manager ignores or undoes new bounds on a
    // maximised window, and these are the bounds it returns to when restored.
    wm->unmaximize();
    if (dx && dy && width && height) {
        double left = *dx;
        double top = *dy;
        if (left == kMinimisedPosition || top == kMinimisedPosition)
            left = top = 0;
        // A hand-edited store cannot make the window smaller than its minimum.
        const double w = std::max(*width, kMinimumWindowWidth);
        const double h = std::max(*height, kMinimumWindowHeight);
        wm->setBounds(QRectF(QPointF(left, top), QPointF(left + w, top + h)));
    }
    if (maximized)
        wm->maximize();
}

void DesktopWindowManager::saveWindowPosition()
{
    if (auto *wm = service()) {
        const QPointF p = wm->position();
        QSettings prefs = preferenceStore();
        prefs.setValue(kDxKey, p.x());
        prefs.setValue(kDyKey, p.y());
    }
}

void DesktopWindowManager::saveWindowSize()
{
    if (auto *wm = service()) {
        const QSizeF s = wm->size();
        QSettings prefs = preferenceStore();
        prefs.setValue(kWidthKey, s.width());
        prefs.setValue(kHeightKey, s.height());
    }
}

void DesktopWindowManager::saveWindowMaximizedState()
{
    if (auto *wm = service())
        preferenceStore().setValue(kMaximizedKey, wm->isMaximized());
}

void DesktopWindowManager::saveWindowState()
{
    auto *wm = service();
    if (!wm)
        return;
    const QRectF b = wm->bounds();
    const bool maximized = wm->isMaximized();
    QSettings prefs = preferenceStore();
    prefs.setValue(kDxKey, b.left());
    prefs.setValue(kDyKey, b.top());
    prefs.setValue(kWidthKey, b.right() - b.left());
    prefs.setValue(kHeightKey, b.bottom() - b.top());
    prefs.setValue(kMaximizedKey, maximized);
}

void DesktopWindowManager::requestClose()
{
    if (g_closing)
        return;
    g_closing = true;
    // Out of the window's own close event: the window is closed from here.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { runDetached(closePath(), u"closing the application"_s); },
        Qt::QueuedConnection);
}

QCoro::Task<> DesktopWindowManager::closePath()
{
    if (auto *wm = service()) {
        try {
            wm->setPreventClose(false);
        } catch (const std::exception &e) {
            qCWarning(lcWindow) << "lifting prevent-close failed:" << e.what();
        }
    }
    try {
        saveWindowState();
    } catch (const std::exception &e) {
        qCWarning(lcWindow) << "saving the window state failed:" << e.what();
    }
    {
        QSettings prefs = preferenceStore();
        prefs.sync();
        if (prefs.status() != QSettings::NoError)
            qCWarning(lcWindow) << "the preference store could not be written:" << prefs.status();
    }
    if (g_shutdownStep) {
        try {
            if (!co_await withTimeout(g_shutdownStep(), g_shutdownTimeout))
                qCWarning(lcWindow) << "the shutdown step did not finish in time";
        } catch (const std::exception &e) {
            qCWarning(lcWindow) << "the shutdown step failed:" << e.what();
        }
    }
    if (auto *wm = service()) {
        try {
            // The host tears the engine down with its window: nothing of it is used after this.
            wm->close();
        } catch (const std::exception &e) {
            qCWarning(lcWindow) << "closing the window failed:" << e.what();
        }
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void DesktopWindowManager::setShutdownStep(ShutdownStep step) { g_shutdownStep = std::move(step); }

void DesktopWindowManager::setShutdownTimeout(std::chrono::milliseconds timeout) { g_shutdownTimeout = timeout; }

bool DesktopWindowManager::isClosing() { return g_closing; }

void DesktopWindowManager::resetCloseState() { g_closing = false; }

// --- the listener ---

void DesktopWindowManager::askThenClose()
{
    // A page holding input the user has not saved asks first, with the same
    // discard dialog its own ways out show; "cancel" keeps the window open.
    static QPointer<NavigatorRoute> asking;
    if (asking)
        return;
    AppNavigator *navigator = AppNavigator::instance();
    if (isClosing() || !navigator->isAttached() || !navigator->holdsChanges()) {
        requestClose();
        return;
    }
    asking = navigator->showOverlayRoute(QUrl(u"qrc:/Orvane/app_util/dialogs/DiscardChangesDialog.qml"_s));
    if (!asking)
        return; // nothing is dropped unasked
    QObject::connect(asking, &NavigatorRoute::finished, asking, [](const QVariant &answer) {
        if (answer.toString() == u"discard"_s)
            DesktopWindowManager::requestClose();
    });
}

DesktopWindowEventHandler::~DesktopWindowEventHandler() { detach(); }

bool DesktopWindowEventHandler::attach()
{
    if (m_service)
        return true;
    m_service = service();
    if (!m_service) {
        qCWarning(lcWindow) << "no window manager in this host: window bounds are not stored";
        return false;
    }
    m_service->addListener(this);
    m_service->setPreventClose(true);
    return true;
}

void DesktopWindowEventHandler::detach()
{
    // While the host tears the engine down its services go first: only a
    // service that is still published is told.
    if (m_service && service() == m_service)
        m_service->removeListener(this);
    m_service = nullptr;
}

void DesktopWindowEventHandler::onWindowEvent(plugins::WindowEvent event)
{
    using plugins::WindowEvent;
    switch (event) {
    case WindowEvent::Moved:
        DesktopWindowManager::saveWindowPosition();
        break;
    case WindowEvent::Resized:
        DesktopWindowManager::saveWindowSize();
        break;
    case WindowEvent::Maximize:
    case WindowEvent::Unmaximize:
        DesktopWindowManager::saveWindowMaximizedState();
        break;
    case WindowEvent::Close:
        DesktopWindowManager::askThenClose();
        break;
    default:
        break;
    }
}

} // namespace orvane::window_manager
