#pragma once

#include "app/window_manager/desktop_window_manager.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::window_manager {

// Wraps the navigator in QML: while it exists the window's bounds are stored
// on every change and closing goes through the close path. Its children are
// shown unchanged.
class DesktopWindowManagerWrapper : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool attached READ attached NOTIFY attachedChanged)

public:
    explicit DesktopWindowManagerWrapper(QQuickItem *parent = nullptr);
    ~DesktopWindowManagerWrapper() override;

    bool attached() const { return m_handler.isAttached(); }

Q_SIGNALS:
    void attachedChanged();

protected:
    void componentComplete() override;

private:
    DesktopWindowEventHandler m_handler;
};

} // namespace orvane::window_manager
