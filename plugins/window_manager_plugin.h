#pragma once

#include "engine/engine_api.h"
#include "plugins/window_manager_service.h"

#include <QPointer>
#include <QWindow>

#include <vector>

namespace orvane::plugins {

// Window management over the top-level window of the engine's view.
class WindowManagerPlugin final : public WindowManagerService
{
public:
    explicit WindowManagerPlugin(engine::PluginRegistrar *registrar);
    ~WindowManagerPlugin() override;

    void ensureInitialized() override {}
    void waitUntilReadyToShow(const WindowOptions &options, std::function<void()> ready) override;

    void show() override;
    void hide() override;
    bool isVisible() const override;
    void focus() override;
    bool isFocused() const override;

    void maximize() override;
    void unmaximize() override;
    bool isMaximized() const override;
    bool isMinimized() const override;

    QRectF bounds() const override;
    void setBounds(const QRectF &bounds) override;
    QPointF position() const override;
    void setPosition(const QPointF &position) override;
    QSizeF size() const override;
    void setSize(const QSizeF &size) override;
    void setMinimumSize(const QSizeF &size) override;
    void center() override;

    void setPreventClose(bool prevent) override { m_preventClose = prevent; }
    bool isPreventClose() const override { return m_preventClose; }
    void close() override;

    void addListener(WindowListener *listener) override;
    void removeListener(WindowListener *listener) override;

    // Sees every event of the top-level window first.
    bool handleTopLevelEvent(QEvent *event);

private:
    QWindow *window() const;
    void notify(WindowEvent event);

    engine::PluginRegistrar *m_registrar;
    int m_delegateId = 0;
    bool m_preventClose = false;
    Qt::WindowStates m_lastStates;
    std::vector<WindowListener *> m_listeners;
};

void registerWindowManagerPlugin(engine::PluginRegistrar *registrar);

} // namespace orvane::plugins
