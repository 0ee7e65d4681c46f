#include "app/window_manager/desktop_window_manager_wrapper.h"

namespace orvane::window_manager {

DesktopWindowManagerWrapper::DesktopWindowManagerWrapper(QQuickItem *parent) : QQuickItem(parent) {}

DesktopWindowManagerWrapper::~DesktopWindowManagerWrapper() { m_handler.detach(); }

void DesktopWindowManagerWrapper::componentComplete()
{
    QQuickItem::componentComplete();
    if (m_handler.attach())
        Q_EMIT attachedChanged();
}

} // namespace orvane::window_manager

#include "moc_desktop_window_manager_wrapper.cpp"
