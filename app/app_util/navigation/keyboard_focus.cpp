#include "app/app_util/navigation/keyboard_focus.h"

#include "app/app_util/navigation/app_navigator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QTimer>
#include <QQuickWindow>

#include <algorithm>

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

bool isTabStop(const QQuickItem *item)
{
    return item && item->activeFocusOnTab() && item->isVisible() && item->isEnabled();
}

// A control keys act on: a tab stop or a text field.
bool takesKeys(const QQuickItem *item)
{
    return item && item->isVisible() &&
           (item->activeFocusOnTab() || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

bool contains(const QQuickItem *outer, const QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (item == outer)
            return true;
    return false;
}

// The popup (menu, dialog) the item lies in: its popup item.
QQuickItem *popupItemOf(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickPopupItem"))
            return item;
    return nullptr;
}

// An item inside a page that says it is a layer of its own (a sheet).
QQuickItem *declaredLayerOf(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (item->property("keyboardLayer").toBool())
            return item;
    return nullptr;
}

// A field that takes several lines of typing (which would take Tab as a
// character), unless it says it handles Tab itself (`keepsTab`).
bool tabLeaves(const QQuickItem *item)
{
    return item && item->inherits("QQuickTextEdit") && !item->property("readOnly").toBool() &&
           !item->property("keepsTab").toBool();
}

// The next (or previous) item of the window's tab chain after `start` that
// is a tab stop and that `accept` takes; null when the chain comes back to
// `start` first.
template <class Accept>
QQuickItem *nextTabStopWhere(QQuickItem *start, bool forward, Accept accept)
{
    // Bounded: the chain of a large window is long, but a loop is a fault.
    constexpr int kMaxSteps = 5000;
    QQuickItem *item = start;
    for (int step = 0; step < kMaxSteps; ++step) {
        item = item->nextItemInFocusChain(forward);
        if (!item || item == start)
            return nullptr;
        if (isTabStop(item) && accept(item))
            return item;
    }
    return nullptr;
}

// The next (or previous) tab stop of the window's chain after `start`; null
// when there is none but `start`.
QQuickItem *nextTabStop(QQuickItem *start, bool forward)
{
    return nextTabStopWhere(start, forward, [](QQuickItem *) { return true; });
}

// Walks the window's tab chain from `start` (both ways) to the first tab stop
// inside `layer`; null when there is none.
QQuickItem *nextTabStopInside(QQuickItem *layer, QQuickItem *start, bool forward)
{
    return nextTabStopWhere(start, forward,
                            [layer](QQuickItem *item) { return item != layer && contains(layer, item); });
}

// The objectNames of the named parents, the nearest first, joined by "/".
QString scopeName(const QQuickItem *item)
{
    QStringList names;
    for (item = item ? item->parentItem() : nullptr; item; item = item->parentItem())
        if (!item->objectName().isEmpty())
            names.append(item->objectName());
    return names.join(u'/');
}

// The nearest named parent's name in a scopeName().
QStringView nearestOf(const QString &scope)
{
    const qsizetype end = scope.indexOf(u'/');
    return end < 0 ? QStringView(scope) : QStringView(scope).left(end);
}

// The visible tab stop under `root` named `name` whose named parents are
// those of `scope` (`exact`), or whose nearest named parent is `scope`'s.
QQuickItem *findNamed(QQuickItem *root, const QString &name, const QString &scope, bool exact)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name && isTabStop(root)) {
        const QString own = scopeName(root);
        if (exact ? own == scope : nearestOf(own) == nearestOf(scope))
            return root;
    }
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findNamed(child, name, scope, exact))
            return found;
    return nullptr;
}

} // namespace

KeyboardFocus::KeyboardFocus(QObject *parent) : QObject(parent)
{
    connect(AppNavigator::instance(), &AppNavigator::routesChanged, this, &KeyboardFocus::onRoutesChanged);
}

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
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardFocus::onFocusChanged);
    }
    m_layers.clear();
    m_lastFocus = m_window ? m_window->activeFocusItem() : nullptr;
    m_routesSeen = false;
    onRoutesChanged();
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

void KeyboardFocus::onFocusChanged()
{
    updateRing();
    QQuickItem *focus = m_window ? m_window->activeFocusItem() : nullptr;
    if (!focus || focus == m_window->contentItem())
        return;
    if (m_fromKeys)
        scrollIntoView(focus);
    // A menu or popup that took the focus, or a sheet that says it is a
    // layer: the focus goes back to where it was when it closes.
    for (QQuickItem *layer : {popupItemOf(focus), declaredLayerOf(focus)}) {
        if (layer && !std::any_of(m_layers.cbegin(), m_layers.cend(),
                                                               [&](const Layer &l) { return l.item == layer; }))
            openLayer(layer, layer->inherits("QQuickPopupItem") ? Layer::Kind::Popup : Layer::Kind::Dialog);
    }
    m_lastFocus = focus;
    if (takesKeys(focus))
        m_lastKeyTarget = focus;
    watchFocused(focus);
}

void KeyboardFocus::watchFocused(QQuickItem *focus)
{
    if (focus == m_watched || !isTabStop(focus) || focus->objectName().isEmpty())
        return;
    disconnect(m_watch);
    m_watched = focus;
    // A list read anew while one of its rows holds the focus (a save that
    // reloads it) takes that row away and makes it again: the focus goes to
    // the row made in its place, while the list is still shown.
    QPointer<QQuickItem> list;
    for (QQuickItem *up = focus->parentItem(); up && !list; up = up->parentItem())
        if (up->inherits("QQuickFlickable"))
            list = up;
    if (!list)
        return;
    const ReturnTarget target{nullptr, focus->objectName(), scopeName(focus)};
    m_watch = connect(focus, &QObject::destroyed, this, [this, list, target] {
        QMetaObject::invokeMethod(this, [this, list, target] {
            if (m_fromKeys && list && list->isVisible())
                giveBack({target}, nullptr, false, m_inputCount);
        }, Qt::QueuedConnection);
    });
}

void KeyboardFocus::scrollIntoView(QQuickItem *item)
{
    // Each list or page around the item, the innermost first, shows it.
    for (QQuickItem *flick = item->parentItem(); flick; flick = flick->parentItem()) {
        if (!flick->inherits("QQuickFlickable"))
            continue;
        auto *content = flick->property("contentItem").value<QQuickItem *>();
        if (!content || !contains(content, item))
            continue;
        const QRectF r = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const auto follow = [&](const char *position, const char *origin, const char *extent, qreal low, qreal high,
                                qreal view) {
            const qreal at = flick->property(position).toReal();
            qreal to = at;
            if (high - low > view || low < at)
                to = low;
            else if (high > at + view)
                to = high - view;
            const qreal first = flick->property(origin).toReal();
            const qreal last = first + std::max<qreal>(0, flick->property(extent).toReal() - view);
            to = std::clamp(to, first, std::max(first, last));
            if (!qFuzzyCompare(to + 1, at + 1))
                flick->setProperty(position, to);
        };
        follow("contentY", "originY", "contentHeight", r.top(), r.bottom(), flick->height());
        follow("contentX", "originX", "contentWidth", r.left(), r.right(), flick->width());
    }
}

void KeyboardFocus::onRoutesChanged()
{
    const QList<NavigatorRoute *> routes = AppNavigator::instance()->routes();
    QList<QPointer<QQuickItem>> items;
    for (NavigatorRoute *route : routes)
        if (route->item())
            items.append(route->item());
    for (const auto &gone : std::as_const(m_routeItems))
        if (!gone || !items.contains(gone))
            closeLayer(gone);
    // The pages there when the window is given were not opened by keys.
    const bool first = !m_routesSeen;
    m_routesSeen = true;
    for (NavigatorRoute *route : routes) {
        QQuickItem *item = route->item();
        if (!item || m_routeItems.contains(item))
            continue;
        if (route->kind() == NavigatorRoute::Kind::Overlay)
            openLayer(item, Layer::Kind::Dialog);
        else if (!first && m_fromKeys)
            openLayer(item, Layer::Kind::Page);
    }
    m_routeItems = items;
}

qsizetype KeyboardFocus::layerIndexOf(const QQuickItem *item) const
{
    for (qsizetype i = m_layers.size() - 1; i >= 0; --i)
        if (m_layers.at(i).item && contains(m_layers.at(i).item, item))
            return i;
    return -1;
}

qsizetype KeyboardFocus::topLayer() const
{
    for (qsizetype i = m_layers.size() - 1; i >= 0; --i)
        if (m_layers.at(i).item && m_layers.at(i).item->isVisible())
            return i;
    return -1;
}

void KeyboardFocus::openLayer(QQuickItem *item, Layer::Kind kind)
{
    if (!m_window || !item)
        return;
    Layer layer;
    layer.item = item;
    layer.kind = kind;
    QQuickItem *focus = m_window->activeFocusItem();
    QQuickItem *opener = focus && !contains(item, focus) && focus != m_window->contentItem() ? focus : m_lastFocus.data();
    // Moved by keys, the focus may rest on a page or scope between two
    // controls (a menu just closed, a page pushed): the control it came
    // from opened this one.
    if (m_fromKeys && !takesKeys(opener) && m_lastKeyTarget && !contains(item, m_lastKeyTarget))
        opener = m_lastKeyTarget;
    if (opener && !contains(item, opener)) {
        layer.returnTo.append({opener, opener->objectName(), scopeName(opener)});
        // The opener may lie in a layer that closes with this one (a menu's
        // entry): that layer's opener comes next.
        const qsizetype outer = layerIndexOf(opener);
        if (outer >= 0)
            layer.returnTo.append(m_layers.at(outer).returnTo);
    }
    m_layers.append(layer);
    if (kind != Layer::Kind::Page) {
        // A popup closes by hiding; a sheet too.
        connect(item, &QQuickItem::visibleChanged, this, [this, item] {
            if (!item->isVisible() && (item->inherits("QQuickPopupItem") || item->property("keyboardLayer").toBool()))
                closeLayer(item);
        });
    }
    connect(item, &QObject::destroyed, this, [this] { closeLayer(nullptr); });
    // After the opener's own steps (a popup focusing its field, a menu opened
    // a moment later): the first tab stop, unless one inside already has it.
    // A menu opened by the pointer leaves its entries to the arrows.
    if (kind != Layer::Kind::Popup || m_fromKeys) {
        const QPointer<QQuickItem> opened(item);
        QMetaObject::invokeMethod(this, [this, opened] { focusFirst(opened); }, Qt::QueuedConnection);
    }
}

void KeyboardFocus::closeLayer(QQuickItem *item)
{
    for (qsizetype i = m_layers.size() - 1; i >= 0; --i) {
        Layer &layer = m_layers[i];
        if (layer.item && layer.item != item)
            continue;
        if (layer.item)
            disconnect(layer.item, nullptr, this, nullptr);
        const QList<ReturnTarget> returnTo = layer.returnTo;
        const QPointer<QQuickItem> closed = layer.item;
        const bool page = layer.kind == Layer::Kind::Page;
        const quint64 input = m_inputCount;
        m_layers.removeAt(i);
        // The focus is on its way back to the opener: a layer opened before
        // it gets there (a page picked from a menu) has that opener too.
        if (!returnTo.isEmpty() && returnTo.constFirst().item)
            m_lastKeyTarget = returnTo.constFirst().item;
        QMetaObject::invokeMethod(this, [this, returnTo, closed, page, input] { giveBack(returnTo, closed, page, input); },
                                  Qt::QueuedConnection);
    }
}

void KeyboardFocus::focusFirst(QPointer<QQuickItem> layer)
{
    if (!m_window || !layer || !layer->isVisible())
        return;
    const qsizetype top = topLayer();
    if (top < 0 || m_layers.at(top).item != layer)
        return;
    QQuickItem *focus = m_window->activeFocusItem();
    if (focus && contains(layer, focus) && focus != layer && focus->activeFocusOnTab())
        return;
    if (QQuickItem *first = nextTabStopInside(layer, layer, true)) {
        first->forceActiveFocus(Qt::TabFocusReason);
        return;
    }
    // Nothing to tab to (a message, a loading indicator): the keys still go
    // to it, so Escape reaches it.
    if (m_layers.at(top).kind == Layer::Kind::Dialog && !(focus && contains(layer, focus)))
        layer->forceActiveFocus(Qt::OtherFocusReason);
}

void KeyboardFocus::giveBack(QList<ReturnTarget> returnTo, QPointer<QQuickItem> closed, bool page, quint64 inputAtClose,
                             int tries)
{
    if (!m_window)
        return;
    const qsizetype top = topLayer();
    QQuickItem *focus = m_window->activeFocusItem();
    // A sheet or popup closes at the end of its animation: the person may
    // already be typing elsewhere, which stays as it is. A page goes at
    // once: a control of the page below that took the focus since, without
    // a key or a press of the person's (a list taking the focus it finds
    // idle), is not where the person went.
    if (focus && focus != m_window->contentItem() && !(closed && contains(closed, focus)) && focus->isVisible() &&
        (focus->activeFocusOnTab() || focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit")) &&
        (!page || m_inputCount != inputAtClose))
        return;
    // Another layer opened meanwhile and holds the focus.
    if (top >= 0 && focus && contains(m_layers.at(top).item, focus) && focus != m_layers.at(top).item)
        return;
    // The focus goes back only where keys may act now: inside the top layer,
    // else inside the navigator's top page or dialog.
    const NavigatorRoute *route = AppNavigator::instance()->topRoute();
    QQuickItem *allowed = top >= 0 && m_layers.at(top).kind == Layer::Kind::Popup ? m_layers.at(top).item.data()
                          : route && route->item() ? route->item()
                          : top >= 0 ? m_layers.at(top).item.data()
                                     : nullptr;
    // A row taken out of its list (the list built again) lingers until its
    // deletion comes round: it is gone all the same.
    const auto goneFromWindow = [this](const ReturnTarget &t) { return !t.item || t.item->window() != m_window; };
    for (const ReturnTarget &target : std::as_const(returnTo)) {
        QQuickItem *item = goneFromWindow(target) ? nullptr : target.item.data();
        if (!item && !target.name.isEmpty()) {
            // The one in the same place first (the same row of a list read
            // anew), else one beside the same named parent.
            QQuickItem *root = allowed ? allowed : m_window->contentItem();
            item = findNamed(root, target.name, target.scope, true);
            if (!item)
                item = findNamed(root, target.name, target.scope, false);
        }
        if (item && item->isVisible() && item->isEnabled() && item->window() == m_window &&
            (!allowed || contains(allowed, item))) {
            item->forceActiveFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The opener's list is being built again (its rows read anew after a
    // save): its namesake comes a moment later.
    const bool gone = std::any_of(returnTo.cbegin(), returnTo.cend(), [&goneFromWindow](const ReturnTarget &t) {
        return goneFromWindow(t) && !t.name.isEmpty();
    });
    if (gone && tries > 0) {
        QTimer::singleShot(100, this, [this, returnTo, closed, page, inputAtClose, tries] {
            giveBack(returnTo, closed, page, inputAtClose, tries - 1);
        });
        return;
    }
    if (top >= 0)
        focusFirst(m_layers.at(top).item);
}

bool KeyboardFocus::tabInsideTopLayer(bool forward)
{
    const qsizetype top = topLayer();
    if (top < 0 || m_layers.at(top).kind != Layer::Kind::Dialog)
        return false;
    QQuickItem *layer = m_layers.at(top).item;
    QQuickItem *focus = m_window->activeFocusItem();
    // A popup inside the dialog keeps its own tab order.
    if (focus && popupItemOf(focus) && !contains(layer, popupItemOf(focus)))
        return false;
    QQuickItem *start = focus && contains(layer, focus) ? focus : layer;
    if (QQuickItem *next = nextTabStopInside(layer, start, forward))
        next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Nothing else to go to: the focus stays inside.
    return true;
}

bool KeyboardFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window.data())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        ++m_inputCount;
        setFromKeys(false);
        break;
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Tab || key->isAutoRepeat())
            break;
        // Tab took the focus to a view that is a stop of its own (a swiped
        // page view) and that handed it to its page, which is no control and
        // shows no ring: it goes on to the page's first control.
        QQuickItem *focus = m_window->activeFocusItem();
        const bool moved = focus && focus != m_tabbedFrom;
        const QPointer<QQuickItem> target = m_tabTarget;
        m_tabbedFrom = nullptr;
        m_tabTarget = nullptr;
        if (!moved || focus == m_window->contentItem())
            break;
        // A page view entered by Tab gives the focus back to the control of
        // its page that had it last (the send button under a list): Tab
        // enters it at its page's first control instead, as it reads.
        if (target && target->inherits("QQuickSwipeView") && focus != target && contains(target, focus)) {
            QQuickItem *first = nextTabStopInside(target, target, true);
            if (first && first != focus)
                first->forceActiveFocus(Qt::TabFocusReason);
        } else if (!takesKeys(focus) && layerIndexOf(focus) == topLayer()) {
            if (QQuickItem *next = nextTabStop(focus, true))
                next->forceActiveFocus(Qt::TabFocusReason);
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        ++m_inputCount;
        if (movesFocus(key->key()))
            setFromKeys(true);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            tabInsideTopLayer(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier))) {
            key->accept();
            return true;
        }
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            tabLeaves(m_window->activeFocusItem())) {
            // Tab leaves a text area as it leaves any other field.
            QQuickItem *field = m_window->activeFocusItem();
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (QQuickItem *next = nextTabStop(field, forward))
                next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            key->accept();
            return true;
        }
        // Tab forwards is left to the item and Qt; where it rests is looked
        // at when the key is let go.
        if (key->key() == Qt::Key_Tab &&
            !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            m_tabbedFrom = m_window->activeFocusItem();
            m_tabTarget = m_tabbedFrom ? nextTabStop(m_tabbedFrom, true) : nullptr;
        }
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
