#include "runner/win32_window.h"

#include "runner/dark_mode.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

namespace orvane::runner {

namespace {
int g_liveWindows = 0;
}

bool NativeWindow::event(QEvent *event)
{
    if (m_owner && m_owner->HandleMessage(event))
        return true;
    const bool result = QWindow::event(event);
    // A close the window accepted ends the native window: the owner tears down.
    if (event->type() == QEvent::Close && event->isAccepted() && m_owner)
        m_owner->onNativeWindowClosed();
    return result;
}

Win32Window::Win32Window() { ++g_liveWindows; }

Win32Window::~Win32Window()
{
    --g_liveWindows;
    DestroyNativeWindow();
}

int Win32Window::LiveWindowCount() { return g_liveWindows; }

bool Win32Window::CreateNativeWindow(const QString &title, const Point &origin, const Size &size)
{
    DestroyNativeWindow();

    auto *window = new NativeWindow(this);
    window->setTitle(title);
    window->setFlags(Qt::Window);
    window->setGeometry(origin.x, origin.y, size.width, size.height);
    window->create();
    if (!window->handle()) {
        window->detach();
        delete window;
        return false;
    }
    m_window = window;
    ApplySystemDarkMode(window);
    return OnWindowCreated();
}

void Win32Window::DestroyNativeWindow()
{
    OnWindowDestroyed();
    if (m_window) {
        NativeWindow *w = m_window;
        m_window = nullptr;
        w->detach();
        w->destroy();
        // The window may be inside its own event handler: delete it from the loop.
        w->deleteLater();
    }
    m_child = nullptr;
}

void Win32Window::onNativeWindowClosed()
{
    DestroyNativeWindow();
    if (m_quitWhenClosed)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

QRect Win32Window::ClientArea() const
{
    return m_window ? QRect(QPoint(0, 0), m_window->size()) : QRect();
}

void Win32Window::AttachChildView(QWindow *child)
{
    m_child = child;
    if (!child || !m_window)
        return;
    child->setParent(m_window);
    child->setGeometry(ClientArea());
    child->setVisible(true);
    child->requestActivate();
}

bool Win32Window::HandleMessage(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show: // a size set while hidden is applied when the window shows
        if (m_child)
            m_child->setGeometry(ClientArea());
        return false;
    case QEvent::FocusIn:
        if (m_child)
            m_child->requestActivate();
        return false;
    case QEvent::ThemeChange:
        ApplySystemDarkMode(m_window);
        return false;
    default:
        return false;
    }
}

bool Win32Window::OnWindowCreated() { return true; }

void Win32Window::OnWindowDestroyed() {}

} // namespace orvane::runner
