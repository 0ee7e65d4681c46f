#pragma once

// The host's main window. The name is kept from the host's Windows origin; on
// this platform the native window is a top-level QWindow whose events reach
// HandleMessage, and the engine's view is a child window covering its client area.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWindow>

#include <memory>

class QEvent;

namespace orvane::runner {

class Win32Window;

// The top-level native window: hands every event to its owner first.
class NativeWindow final : public QWindow
{
public:
    explicit NativeWindow(Win32Window *owner) : m_owner(owner) {}
    void detach() { m_owner = nullptr; }

protected:
    bool event(QEvent *event) override;

private:
    Win32Window *m_owner;
};

class Win32Window
{
public:
    struct Point {
        int x;
        int y;
    };
    struct Size {
        int width;
        int height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Creates the native window hidden, at `origin` with `size` in logical
    // pixels (the window system applies the screen's scale). A second call
    // replaces the first window. False when the window or OnWindowCreated fails.
    bool CreateNativeWindow(const QString &title, const Point &origin, const Size &size);

    // Tears the native window down.
    void DestroyNativeWindow();

    QRect ClientArea() const;
    void AttachChildView(QWindow *child);
    // When set, the destruction of the native window ends the event loop with 0.
    void SetQuitWhenClosed(bool quitWhenClosed) { m_quitWhenClosed = quitWhenClosed; }

    QWindow *GetHandle() const { return m_window; }
    QWindow *GetChildView() const { return m_child; }

    static int LiveWindowCount();

protected:
    // Sees every event of the native window; true when the event was handled
    // and must not reach the window's default handling.
    virtual bool HandleMessage(QEvent *event);
    virtual bool OnWindowCreated();
    virtual void OnWindowDestroyed();

private:
    friend class NativeWindow;
    void onNativeWindowClosed();

    bool m_quitWhenClosed = false;
    QPointer<NativeWindow> m_window;
    QPointer<QWindow> m_child;
};

} // namespace orvane::runner
