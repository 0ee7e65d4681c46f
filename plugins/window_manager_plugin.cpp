/*
 * Controls the host's top-level window and reports its changes to listeners. The window is asked
 * of the registrar on each call and may be null: actions then do nothing, and queries give false
 * or an empty value. Events arrive through the delegate that the constructor adds, pass
 * handleTopLevelEvent and go out through notify. The handler returns true only for a close it
 * holds back. The registrar is kept as a plain pointer and must stay valid as long as this object
 * is used.
 */
#include "plugins/window_manager_plugin.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace orvane::plugins {

WindowManagerPlugin::WindowManagerPlugin(engine::PluginRegistrar *registrar) : m_registrar(registrar)
{
    m_delegateId = registrar->addTopLevelEventDelegate([this](QEvent *e) { return handleTopLevelEvent(e); });
}

WindowManagerPlugin::~WindowManagerPlugin() = default;

QWindow *WindowManagerPlugin::window() const { return m_registrar->topLevelWindow(); }

void WindowManagerPlugin::waitUntilReadyToShow(const WindowOptions &options, std::function<void()> ready)
{
    if (window()) {
        // The order matters: setSize clamps to the minimum, so that comes first, and centring
        // needs the final size.
        if (options.minimumSize)
            setMinimumSize(*options.minimumSize);
        if (options.size)
            setSize(*options.size);
        if (options.center)
            center();
    }
    // Queued even when there is no window, so ready runs from the event loop and not inside this
    // call.
    QTimer::singleShot(0, [ready = std::move(ready)] {
        if (ready)
            ready();
    });
}

void WindowManagerPlugin::show()
{
    if (QWindow *w = window())
        w->setVisible(true);
}

void WindowManagerPlugin::hide()
{
    if (QWindow *w = window())
        w->setVisible(false);
}

bool WindowManagerPlugin::isVisible() const
{
    QWindow *w = window();
    return w && w->isVisible();
}

void WindowManagerPlugin::focus()
{
    if (QWindow *w = window())
        w->requestActivate();
}

bool WindowManagerPlugin::isFocused() const
{
    QWindow *w = window();
    return w && w->isActive();
}

void WindowManagerPlugin::maximize()
{
    // The minimized flag is cleared because a window carrying both would stay minimized; other
    // flags, such as full screen, are kept.
    if (QWindow *w = window())
        w->setWindowStates((w->windowStates() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void WindowManagerPlugin::unmaximize()
{
    if (QWindow *w = window())
        w->setWindowStates(w->windowStates() & ~Qt::WindowMaximized);
}

bool WindowManagerPlugin::isMaximized() const
{
    QWindow *w = window();
    return w && (w->windowStates() & Qt::WindowMaximized);
}

bool WindowManagerPlugin::isMinimized() const
{
    QWindow *w = window();
    return w && (w->windowStates() & Qt::WindowMinimized);
}

QRectF WindowManagerPlugin::bounds() const
{
    QWindow *w = window();
    return w ? QRectF(w->geometry()) : QRectF();
}

void WindowManagerPlugin::setBounds(const QRectF &bounds)
{
    if (QWindow *w = window())
        w->setGeometry(bounds.toRect());
}

QPointF WindowManagerPlugin::position() const
{
    QWindow *w = window();
    return w ? QPointF(w->position()) : QPointF();
}

void WindowManagerPlugin::setPosition(const QPointF &position)
{
    if (QWindow *w = window())
        w->setPosition(position.toPoint());
}

QSizeF WindowManagerPlugin::size() const
{
    QWindow *w = window();
    return w ? QSizeF(w->size()) : QSizeF();
}

void WindowManagerPlugin::setSize(const QSizeF &size)
{
    // Asking for 300 x 200 with a minimum of 400 x 150 gives 400 x 200, as each dimension is
    // raised on its own.
    if (QWindow *w = window())
        w->resize(size.toSize().expandedTo(w->minimumSize()));
}

void WindowManagerPlugin::setMinimumSize(const QSizeF &size)
{
    if (QWindow *w = window()) {
        w->setMinimumSize(size.toSize());
        // A window already smaller than the new minimum is enlarged at once, and only where it is
        // too small: 500 x 300 with a minimum of 600 x 200 becomes 600 x 300.
        if (w->width() < size.width() || w->height() < size.height())
            w->resize(w->size().expandedTo(size.toSize()));
    }
}

void WindowManagerPlugin::center()
{
    QWindow *w = window();
    if (!w)
        return;
    // A window without a screen of its own is centred on the primary one.
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out panels and docks, so the window is centred in the space that
    // is really free.
    const QRect area = screen->availableGeometry();
    QRect g = w->geometry();
    // Only the copied rectangle moves, and its size is kept: 800 x 600 in a 1920 x 1040 area at
    // the origin lands at 560, 220.
    g.moveCenter(area.center());
    w->setPosition(g.topLeft());
}

void WindowManagerPlugin::close()
{
    if (QWindow *w = window())
        w->close();
}

void WindowManagerPlugin::addListener(WindowListener *listener)
{
    // Null is ignored, and so is a second registration, so a listener hears each event once.
    // Listeners are not owned and must be removed before they are destroyed.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void WindowManagerPlugin::removeListener(WindowListener *listener) { std::erase(m_listeners, listener); }

void WindowManagerPlugin::notify(WindowEvent event)
{
    // A listener may remove itself while it is told.
    const auto listeners = m_listeners;
    // The second look at the live list skips a listener that an earlier one has just removed and
    // that may be gone by now. One added meanwhile is not in the copy and waits for the next
    // event.
    for (auto *l : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end())
            l->onWindowEvent(event);
    }
}

bool WindowManagerPlugin::handleTopLevelEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close:
        // Listeners hear of a close only while closing is prevented; the window then stays open
        // and the decision is theirs. Otherwise the event goes on untouched and nobody is told.
        if (m_preventClose) {
            event->ignore();
            notify(WindowEvent::Close);
            return true;
        }
        return false;
    case QEvent::Move:
        notify(WindowEvent::Moved);
        return false;
    case QEvent::Resize:
        notify(WindowEvent::Resized);
        return false;
    case QEvent::FocusIn:
        notify(WindowEvent::Focus);
        return false;
    case QEvent::FocusOut:
        notify(WindowEvent::Blur);
        return false;
    case QEvent::WindowStateChange: {
        auto *w = window();
        const Qt::WindowStates now = w ? w->windowStates() : Qt::WindowNoState;
        const Qt::WindowStates before = m_lastStates;
        // Stored before anyone is notified, so a state change that a listener triggers is compared
        // with the new state and not reported twice.
        m_lastStates = now;
        // The maximized and minimized flags are compared separately, so one change can send two
        // events. A maximized window that is minimized but keeps its maximized flag sends only
        // Minimize, and only Restore when it comes back.
        if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized))
            notify(WindowEvent::Maximize);
        else if (!(now & Qt::WindowMaximized) && (before & Qt::WindowMaximized))
            notify(WindowEvent::Unmaximize);
        if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
            notify(WindowEvent::Minimize);
        else if (!(now & Qt::WindowMinimized) && (before & Qt::WindowMinimized))
            notify(WindowEvent::Restore);
        return false;
    }
    default:
        return false;
    }
}

void registerWindowManagerPlugin(engine::PluginRegistrar *registrar)
{
    // The registrar serves twice: the plug-in keeps it to reach the window and its events, and it
    // receives the finished plug-in.
    registrar->publish(std::make_shared<WindowManagerPlugin>(registrar));
}

} // namespace orvane::plugins
