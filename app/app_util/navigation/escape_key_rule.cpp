#include "app/app_util/navigation/escape_key_rule.h"

#include "app/app_util/navigation/app_navigator.h"

#include <QCoreApplication>

#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopedValueRollback>

namespace orvane {

EscapeKeyRule::EscapeKeyRule(AppNavigator *navigator) : QObject(navigator), m_navigator(navigator) {}

void EscapeKeyRule::watch(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

namespace {

// The topmost visible item at a scene point under `item`, `item` itself when
// no child holds the point, null when `item` does not.
QQuickItem *itemAt(QQuickItem *item, const QPointF &scenePoint)
{
    if (!item || !item->isVisible() || !item->isEnabled())
        return nullptr;
    QList<QQuickItem *> children = item->childItems();
    // Drawn bottom to top: by z, and among equal z in the order of the children.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem *found = itemAt(*it, scenePoint))
            return found;
    }
    const bool inside = item->contains(item->mapFromScene(scenePoint));
    return inside ? item : nullptr;
}

} // namespace

void EscapeKeyRule::focusPaneAt(const QPointF &scenePoint)
{
    NavigatorRoute *top = m_navigator->topRoute();
    if (!top || top->kind() != NavigatorRoute::Kind::Page || !top->item())
        return;
    QQuickItem *pane = nullptr;
    for (QQuickItem *item = itemAt(top->item(), scenePoint); item && item != top->item(); item = item->parentItem()) {
        if (item->property("embeddedPane").toBool()) {
            pane = item;
            break;
        }
    }
    if (!pane)
        return;
    for (QQuickItem *item = m_window->activeFocusItem(); item; item = item->parentItem()) {
        if (item == pane)
            return; // something in the pane has the keys already
    }
    pane->forceActiveFocus(Qt::MouseFocusReason);
}

bool EscapeKeyRule::eventFilter(QObject *watched, QEvent *event)
{
    // A press in an embedded pane gives it the keys (what is pressed may take
    // them next), whatever in the pane handles the press itself.
    if (event->type() == QEvent::MouseButtonPress && watched == m_window.data()) {
        focusPaneAt(static_cast<QMouseEvent *>(event)->scenePosition());
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress || m_delivering || watched != m_window.data())
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QQuickItem *focus = m_window->activeFocusItem();
    if (focus == m_window->contentItem())
        focus = nullptr;
    // The items under the focus come first only when they belong to the top
    // route (or to a popup, which belongs to none): a page below an open
    // dialog does not see the key.
    NavigatorRoute *owner = focus ? m_navigator->routeOf(focus) : nullptr;
    if (focus && (!owner || owner == m_navigator->topRoute())) {
        const QScopedValueRollback<bool> delivering(m_delivering, true);
        key->setAccepted(false);
        QCoreApplication::sendEvent(m_window, key);
        if (key->isAccepted())
            return true;
    }
    handleEscape(focus);
    key->accept();
    return true;
}

bool EscapeKeyRule::inEmbeddedPane(QQuickItem *focus, NavigatorRoute *route) const
{
    for (QQuickItem *item = focus; item && item != route->item(); item = item->parentItem()) {
        if (item->property("embeddedPane").toBool())
            return true;
    }
    return false;
}

void EscapeKeyRule::handleEscape(QQuickItem *focus)
{
    NavigatorRoute *top = m_navigator->topRoute();
    if (!top)
        return;
    if (top->kind() == NavigatorRoute::Kind::Page && focus && m_navigator->routeOf(focus) == top
        && inEmbeddedPane(focus, top))
        return;
    // The navigator's one way out: it asks a page that holds input first.
    m_navigator->requestClose(top);
}

} // namespace orvane
