#include "app/app_util/navigation/keyboard_focus.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace orvane {

namespace {

bool isButton(const QQuickItem *item)
{
    return item && item->inherits("QQuickAbstractButton");
}

bool movesFocus(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

KeyboardFocus::KeyboardFocus(QObject *parent) : QObject(parent) {}

KeyboardFocus::~KeyboardFocus()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void KeyboardFocus::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardFocus::updateRing);
    }
    updateRing();
    Q_EMIT windowChanged();
}

void KeyboardFocus::setFromKeys(bool fromKeys)
{
    if (m_fromKeys == fromKeys)
        return;
    m_fromKeys = fromKeys;
    Q_EMIT fromKeysChanged();
    updateRing();
}

void KeyboardFocus::updateRing()
{
    QQuickItem *focus = m_window ? m_window->activeFocusItem() : nullptr;
    if (!m_fromKeys || !focus || focus == m_window->contentItem() || !focus->activeFocusOnTab())
        focus = nullptr;
    if (m_ringItem == focus)
        return;
    m_ringItem = focus;
    Q_EMIT ringItemChanged();
}

bool KeyboardFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window.data())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        setFromKeys(false);
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (movesFocus(key->key()))
            setFromKeys(true);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        QQuickItem *focus = m_window->activeFocusItem();
        if (!enter || modifiers != Qt::NoModifier || !isButton(focus) || !focus->isEnabled())
            break;
        if (!key->isAutoRepeat()) {
            // A button takes Space as its key: Enter is handed to it as one.
            const QPointer<QQuickItem> button(focus);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::sendEvent(button, &press);
            if (button) {
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QCoreApplication::sendEvent(button, &release);
            }
        }
        key->accept();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvane
