#include "app/app_util/navigation/tab_stop.h"

#include <QKeyEvent>
#include <QQmlEngine>

#include <cmath>

namespace orvane {

TabStopAttached::TabStopAttached(QObject *parent) : QObject(parent), m_item(qobject_cast<QQuickItem *>(parent))
{
    if (!m_item)
        return;
    m_item->setActiveFocusOnTab(true);
    m_item->installEventFilter(this);
}

void TabStopAttached::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (m_item)
        m_item->setActiveFocusOnTab(enabled);
    Q_EMIT enabledChanged();
}

void TabStopAttached::setArrows(bool arrows)
{
    if (m_arrows == arrows)
        return;
    m_arrows = arrows;
    Q_EMIT arrowsChanged();
}

QQuickItem *TabStopAttached::neighbour(bool forward) const
{
    QQuickItem *parent = m_item->parentItem();
    if (!parent)
        return nullptr;
    // The nearest row below (or above) among the parent's, by place: a list
    // view creates its rows in any order.
    QQuickItem *best = nullptr;
    const auto rows = parent->childItems();
    for (QQuickItem *item : rows) {
        if (item == m_item || !item->isVisible() || !item->isEnabled())
            continue;
        auto *other = qobject_cast<TabStopAttached *>(qmlAttachedPropertiesObject<TabStop>(item, false));
        if (!other || !other->m_arrows || !other->m_enabled)
            continue;
        const qreal dy = item->y() - m_item->y();
        if ((forward ? dy <= 0 : dy >= 0))
            continue;
        if (!best || std::abs(dy) < std::abs(best->y() - m_item->y()))
            best = item;
    }
    return best;
}

bool TabStopAttached::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_item.data() || event->type() != QEvent::KeyPress || !m_enabled)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (m_arrows && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_item->window() &&
        m_item->window()->activeFocusItem() == m_item) {
        if (QQuickItem *next = neighbour(key->key() == Qt::Key_Down))
            next->forceActiveFocus(key->key() == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        key->accept();
        return true;
    }
    const bool press = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    if (!press || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !m_item->window() || m_item->window()->activeFocusItem() != m_item ||
        !m_item->isEnabled())
        return QObject::eventFilter(watched, event);
    key->accept();
    if (!key->isAutoRepeat())
        Q_EMIT activated();
    return true;
}

} // namespace orvane
