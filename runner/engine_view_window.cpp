#include "runner/engine_view_window.h"

#include "runner/plugin_registrant.h"

#include <QEvent>
#include <QQuickView>

namespace orvane::runner {

EngineViewWindow::EngineViewWindow(const engine::EngineProject &project) : m_project(project) {}

EngineViewWindow::~EngineViewWindow()
{
    // The controller goes before the native window of the base destructor.
    DestroyNativeWindow();
}

bool EngineViewWindow::OnWindowCreated()
{
    if (!Win32Window::OnWindowCreated())
        return false;

    const QRect frame = ClientArea();
    m_controller = std::make_unique<engine::ViewController>(frame.width(), frame.height(), m_project);
    if (!m_controller->engine() || !m_controller->view())
        return false;

    RegisterAllPlugins(m_controller->engine());
    AttachChildView(m_controller->view());
    // The window stays hidden after the first frame: the application shows it
    // once it has restored the saved bounds.
    if (!m_controller->engine()->run())
        return false;
    m_controller->forceRedraw();
    return true;
}

void EngineViewWindow::OnWindowDestroyed()
{
    if (m_controller) {
        auto controller = std::move(m_controller);
        controller.reset();
    }
}

bool EngineViewWindow::HandleMessage(QEvent *event)
{
    if (m_controller && m_controller->handleTopLevelEvent(event))
        return true;
    if (event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::FontChange) {
        if (m_controller && m_controller->engine())
            m_controller->engine()->reloadSystemFonts();
    }
    return Win32Window::HandleMessage(event);
}

} // namespace orvane::runner
