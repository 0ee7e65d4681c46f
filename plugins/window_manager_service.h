#pragma once

// Window management of the main window: bounds, position, maximise, prevent
// close, show, focus and window events. Units are the window system's logical
// pixels, the same for what is reported and what is accepted.

#include "engine/engine_api.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

namespace orvane::plugins {

enum class WindowEvent {
    Close,      // the user asked to close while prevent-close is set
    Focus,
    Blur,
    Maximize,
    Unmaximize,
    Minimize,
    Restore,
    Resized,
    Moved,
};

class WindowListener
{
public:
    virtual ~WindowListener() = default;
    virtual void onWindowEvent(WindowEvent event) = 0;
};

struct WindowOptions {
    std::optional<QSizeF> size;
    bool center = false;
    std::optional<QSizeF> minimumSize;
};

class WindowManagerService : public engine::PluginService
{
public:
    static constexpr std::string_view kPluginName = "window_manager";

    virtual void ensureInitialized() = 0;
    // Applies the options to the window in its normal state once it can be
    // shown, then calls `ready` (from the event loop).
    virtual void waitUntilReadyToShow(const WindowOptions &options, std::function<void()> ready) = 0;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    virtual void focus() = 0;
    virtual bool isFocused() const = 0;

    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual bool isMaximized() const = 0;
    virtual bool isMinimized() const = 0;

    virtual QRectF bounds() const = 0;
    virtual void setBounds(const QRectF &bounds) = 0;
    virtual QPointF position() const = 0;
    virtual void setPosition(const QPointF &position) = 0;
    virtual QSizeF size() const = 0;
    virtual void setSize(const QSizeF &size) = 0;
    virtual void setMinimumSize(const QSizeF &size) = 0;
    virtual void center() = 0;

    virtual void setPreventClose(bool prevent) = 0;
    virtual bool isPreventClose() const = 0;
    // Closes the window (prevent-close aside): the host's loop then ends.
    virtual void close() = 0;

    virtual void addListener(WindowListener *listener) = 0;
    virtual void removeListener(WindowListener *listener) = 0;
};

} // namespace orvane::plugins
