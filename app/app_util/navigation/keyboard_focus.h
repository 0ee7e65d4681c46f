#pragma once

// The keyboard's share of a window, in one place for every control:
// - Enter (Return, or the keypad's) on a focused button, menu entry or any
//   other Qt Quick Controls button presses it as Space and a click do.
// - `ringItem` is the item a focus ring is drawn around: the focused tab stop
//   while the focus is moved by keys (Tab, Shift+Tab, arrows); a press of the
//   pointer hides the ring until keys move the focus again.
// One instance watches the window it is given (`window`).

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQmlIntegration>

namespace orvane {

class KeyboardFocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool fromKeys READ fromKeys NOTIFY fromKeysChanged)
    Q_PROPERTY(QQuickItem *ringItem READ ringItem NOTIFY ringItemChanged)

public:
    explicit KeyboardFocus(QObject *parent = nullptr);
    ~KeyboardFocus() override;

    QQuickWindow *window() const { return m_window.data(); }
    void setWindow(QQuickWindow *window);
    bool fromKeys() const { return m_fromKeys; }
    QQuickItem *ringItem() const { return m_ringItem.data(); }

Q_SIGNALS:
    void windowChanged();
    void fromKeysChanged();
    void ringItemChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setFromKeys(bool fromKeys);
    void updateRing();

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_ringItem;
    bool m_fromKeys = false;
};

} // namespace orvane
