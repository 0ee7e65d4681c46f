/*
 * Shows pages on an attached stack view and overlays on a layer above it, and pairs each shown
 * item with a route whose result the opener can await. Opening builds the QML component, creates
 * the item and registers the route in one list, newest last, which decides what is on top and
 * which overlays are visible. An asked-for close takes the route off that list, disposes of the
 * item and completes the route with a value. Where a page holds input, requestClose and
 * askToDiscard put a discard dialog before the loss. Nothing can be shown until attach has given
 * both stack and layer.
 */
#include "app/app_util/navigation/app_navigator.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/qml_task_guard.h"

#include "app/app_util/navigation/escape_key_rule.h"

#include <QCoro/QCoroQml>
#include <QCoro/QCoroSignal>

#include <QJSEngine>
#include <QJSValue>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcNavigator, "orvane.navigator")

namespace orvane {

namespace {

const QUrl kDiscardDialog(u"qrc:/Orvane/app_util/dialogs/DiscardChangesDialog.qml"_s);

// The one Escape rule of the navigator's window.
EscapeKeyRule *escapeRule(AppNavigator *navigator)
{
    // The pointer clears itself when the rule is destroyed, so the next call makes a new one
    // instead of returning a dangling one.
    static QPointer<EscapeKeyRule> rule;
    if (!rule)
        rule = new EscapeKeyRule(navigator);
    return rule;
}

// The page the view started with (pushed by the view itself, so no route's):
// the home of the signed-in app, whose panes may hold input too.
QQuickItem *startPage(QQuickItem *stack, const QList<NavigatorRoute *> &routes)
{
    if (!stack || stack->property("depth").toInt() < 1)
        return nullptr;
    QQuickItem *first = nullptr;
    QMetaObject::invokeMethod(stack, "get", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
    // After a replace-all the bottom page belongs to a route and is already checked as such, so it
    // is not reported here a second time.
    for (const NavigatorRoute *route : routes)
        if (first && route->item() == first)
            return nullptr;
    return first;
}

} // namespace

NavigatorRoute::NavigatorRoute(Kind kind, QUrl source, QObject *parent)
    : QObject(parent), m_kind(kind), m_source(std::move(source))
{
}

// The first completion wins: detach and the later destruction of the item may both end up here.
// Flag and result are set before finished is emitted, so a receiver that calls back finds the
// route completed, and deletion waits for the event loop so receivers can still read the route.
void NavigatorRoute::complete(const QVariant &result)
{
    if (m_completed)
        return;
    m_completed = true;
    // A value QML pops (a JavaScript object or array) arrives wrapped in a
    // QJSValue; awaiting C++ reads maps, lists and strings.
    m_result = result.metaType() == QMetaType::fromType<QJSValue>() ? result.value<QJSValue>().toVariant() : result;
    Q_EMIT finished(m_result);
    deleteLater();
}

QCoro::Task<QVariant> NavigatorRoute::awaitResult(QPointer<NavigatorRoute> route)
{
    // A null route is what a failed opening returns, so its awaiter gets an invalid QVariant at
    // once. A completed route answers from its stored result, because finished is not emitted a
    // second time.
    if (!route)
        co_return QVariant();
    if (route->isCompleted())
        co_return route->result();
    const QVariant value = co_await qCoro(route.data(), &NavigatorRoute::finished);
    co_return value;
}

AppNavigator::AppNavigator(QObject *parent) : QObject(parent) {}

AppNavigator *AppNavigator::instance()
{
    // Made on first use as a child of the application object, which destroys it at the end; the
    // pointer then reads null.
    static QPointer<AppNavigator> navigator;
    if (!navigator)
        navigator = new AppNavigator(QCoreApplication::instance());
    return navigator;
}

AppNavigator *AppNavigator::create(QQmlEngine *, QJSEngine *)
{
    // QML can use the tasks returned by pushPage and confirmDiscard only once QCoro's types are
    // registered.
    QCoro::Qml::registerTypes();
    AppNavigator *navigator = instance();
    // C++ code shares this object through instance(), so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    return navigator;
}

void AppNavigator::attach(QQuickItem *stackView, QQuickItem *overlayLayer)
{
    // Moving to another stack completes the old one's routes with empty values; attaching the same
    // stack again keeps them.
    if (m_stack && m_stack != stackView)
        detach(m_stack);
    m_stack = stackView;
    m_overlayLayer = overlayLayer;
    if (m_stack) {
        EscapeKeyRule *rule = escapeRule(this);
        rule->watch(m_stack->window());
        // The stack may get its window later or move to another one, so the Escape rule follows
        // it.
        connect(m_stack, &QQuickItem::windowChanged, rule, [rule](QQuickWindow *window) { rule->watch(window); });
    }
    Q_EMIT attachedChanged();
}

void AppNavigator::detach(QQuickItem *stackView)
{
    // A view that was already replaced can detach late; ignoring it keeps its successor attached.
    if (!stackView || stackView != m_stack)
        return;
    // The list and both pointers are cleared before any route completes, because a receiver of
    // finished may call back into the navigator and must find it detached.
    const auto routes = m_routes;
    m_routes.clear();
    if (m_stack) {
        EscapeKeyRule *rule = escapeRule(this);
        disconnect(m_stack, &QQuickItem::windowChanged, rule, nullptr);
        rule->watch(nullptr);
    }
    m_stack = nullptr;
    m_overlayLayer = nullptr;
    for (const auto &route : routes) {
        if (route)
            route->complete(QVariant());
    }
    Q_EMIT routesChanged();
    Q_EMIT attachedChanged();
}

bool AppNavigator::isAttached() const { return m_stack && m_overlayLayer; }

QQmlEngine *AppNavigator::engine() const { return m_stack ? qmlEngine(m_stack) : nullptr; }

QSizeF AppNavigator::size() const
{
    // The layer's size goes before the stack's; with neither, the result is an invalid QSizeF.
    if (m_overlayLayer)
        return m_overlayLayer->size();
    return m_stack ? m_stack->size() : QSizeF();
}

// Returns a component that can create items at once, owned by `owner`, or null. A missing engine
// is only logged, while a component that fails is also told to the user.
QQmlComponent *AppNavigator::buildComponent(const QUrl &source, QObject *owner)
{
    QQmlEngine *qml = engine();
    if (!qml) {
        qCWarning(lcNavigator).noquote() << "no navigator to show" << source.toString() << "on";
        return nullptr;
    }
    auto *component = new QQmlComponent(qml, source, QQmlComponent::PreferSynchronous, owner);
    // PreferSynchronous still loads network sources in the background; such a component has no
    // error yet but is not ready, and counts as failed here.
    if (component->isError() || !component->isReady()) {
        reportFailure(source, component);
        delete component;
        return nullptr;
    }
    return component;
}

void AppNavigator::reportFailure(const QUrl &source, const QQmlComponent *component)
{
    QStringList reasons;
    if (component) {
        for (const QQmlError &error : component->errors()) {
            const QString description = error.description().trimmed();
            // Repeated descriptions are told once: errors "A", "A", "B" become "A; B". The log
            // line below keeps the complete error string.
            if (!description.isEmpty() && !reasons.contains(description))
                reasons.append(description);
        }
        qCWarning(lcNavigator).noquote() << "cannot show" << source.toString() << ":"
                                         << component->errorString().trimmed();
    }
    reportFailure(source, reasons.join(u"; "_s));
}

void AppNavigator::reportFailure(const QUrl &source, const QString &reason)
{
    // A URL ending in a slash has no file name, so the whole URL is named instead.
    const QString name = source.fileName().isEmpty() ? source.toString() : source.fileName();
    const QString told = reason.isEmpty() ? u"it could not be created"_s : reason;
    qCWarning(lcNavigator).noquote() << "not shown:" << source.toString() << ":" << told;
    Q_EMIT routeFailed(source, told);
    // The page stays where it was; the user learns what did not open.
    const QString text =
        localization::AppLocalization::current()->text(u"viewCannotBeOpened"_s, u"This view cannot be opened"_s);
    CommonFunctions::showToast(text + u" ("_s + name + u"): "_s + told);
}

// Compiles the source without creating an item; a source that does not compile is reported as in a
// real opening. The deleted pointer is only compared with null.
bool AppNavigator::checkBuilds(const QUrl &source)
{
    QQmlComponent *component = buildComponent(source, this);
    delete component;
    return component != nullptr;
}

NavigatorRoute *AppNavigator::placePage(const QUrl &page, const QVariantMap &properties, bool removeAll)
{
    if (!isAttached()) {
        qCWarning(lcNavigator).noquote() << "no navigator to show" << page.toString() << "on";
        return nullptr;
    }
    // Built before the stack is touched, so a page that does not compile leaves the present pages
    // and routes as they were.
    QQmlComponent *component = buildComponent(page, this);
    if (!component)
        return nullptr;

    QVariant created;
    // Both are functions of the QML stack; untyped QML functions take and return QVariant, so the
    // arguments are wrapped to match.
    const char *method = removeAll ? "orvaneReplaceAll" : "orvanePush";
    const bool invoked =
        QMetaObject::invokeMethod(m_stack, method, Q_RETURN_ARG(QVariant, created),
                                  Q_ARG(QVariant, QVariant::fromValue<QObject *>(component)),
                                  Q_ARG(QVariant, QVariant(properties)));
    auto *item = qobject_cast<QQuickItem *>(created.value<QObject *>());
    if (!invoked || !item) {
        reportFailure(page, component);
        delete component;
        return nullptr;
    }
    // The stack owns the page; its component goes with it.
    connect(item, &QObject::destroyed, component, &QObject::deleteLater);

    if (removeAll) {
        // The old pages are left to the stack, but overlays live in the layer and have to be
        // deleted here. Clearing the list first keeps receivers of finished from seeing routes
        // that are gone; their openers get an empty value.
        const auto removed = m_routes;
        m_routes.clear();
        for (const auto &route : removed) {
            if (!route)
                continue;
            if (route->m_kind == NavigatorRoute::Kind::Overlay && route->m_item)
                route->m_item->deleteLater();
            route->complete(QVariant());
        }
    }

    auto *route = new NavigatorRoute(NavigatorRoute::Kind::Page, page, this);
    route->m_item = item;
    route->m_component = component;
    addRoute(route);
    return route;
}

NavigatorRoute *AppNavigator::pushRoute(const QUrl &page, const QVariantMap &properties)
{
    return placePage(page, properties, false);
}

NavigatorRoute *AppNavigator::pushAndRemoveAllRoute(const QUrl &page, const QVariantMap &properties)
{
    return placePage(page, properties, true);
}

NavigatorRoute *AppNavigator::showOverlayRoute(const QUrl &overlay, const QVariantMap &properties)
{
    if (!isAttached()) {
        qCWarning(lcNavigator).noquote() << "no navigator to show" << overlay.toString() << "on";
        return nullptr;
    }
    // The route comes first so that it can own the component: deleting the route in the failure
    // branches frees both.
    auto *route = new NavigatorRoute(NavigatorRoute::Kind::Overlay, overlay, this);
    QQmlComponent *component = buildComponent(overlay, route);
    if (!component) {
        delete route;
        return nullptr;
    }
    // Created in the layer's context, the overlay can use the names visible there.
    QQmlContext *context = qmlContext(m_overlayLayer);
    QObject *object = component->createWithInitialProperties(properties, context);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        reportFailure(overlay, component);
        delete object;
        delete route;
        return nullptr;
    }
    // C++ ownership keeps the JavaScript garbage collector from taking the item. The visual parent
    // gets it drawn in the layer, and the QObject parent ties its lifetime to the layer.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParentItem(m_overlayLayer);
    item->setParent(m_overlayLayer);
    route->m_item = item;
    route->m_component = component;
    addRoute(route);
    return route;
}

// Registers the route and watches for its item being destroyed by something other than
// removeRoute. The route then completes with an empty value, so its opener does not wait forever.
// When removeAll finds nothing, detach or a replace-all has already dropped the route and no
// change is announced.
void AppNavigator::addRoute(NavigatorRoute *route)
{
    connect(route->m_item.data(), &QObject::destroyed, route, [this, route] {
        if (m_routes.removeAll(route) > 0) {
            restack();
            Q_EMIT routesChanged();
        }
        route->complete(QVariant());
    });
    m_routes.append(route);
    restack();
    Q_EMIT routesChanged();
}

// The page is placed during the call itself, not when the task is first awaited.
QCoro::Task<QVariant> AppNavigator::push(QUrl page, QVariantMap properties)
{
    return NavigatorRoute::awaitResult(pushRoute(page, properties));
}

QCoro::Task<QVariant> AppNavigator::pushAndRemoveAll(QUrl page, QVariantMap properties)
{
    return NavigatorRoute::awaitResult(pushAndRemoveAllRoute(page, properties));
}

QCoro::Task<QVariant> AppNavigator::showOverlay(QUrl overlay, QVariantMap properties)
{
    return NavigatorRoute::awaitResult(showOverlayRoute(overlay, properties));
}

namespace {
QCoro::Task<QVariant> discardAnswer(QPointer<QQuickItem> page)
{
    // This check has to come first: askToDiscard takes a null page to mean every page of the app.
    if (!page)
        co_return QVariant(true);
    const bool ok = co_await AppNavigator::askToDiscard(page);
    co_return QVariant(ok);
}
} // namespace

QCoro::QmlTask AppNavigator::confirmDiscard(QQuickItem *page)
{
    // A page that is gone holds nothing: the step goes on.
    QPointer<QQuickItem> asked(page);
    return qmlTaskFor(this, discardAnswer(asked));
}

QCoro::QmlTask AppNavigator::pushPage(const QUrl &page, const QVariantMap &properties)
{
    return qmlTaskFor(this, push(page, properties));
}

QCoro::QmlTask AppNavigator::pushPageAndRemoveAll(const QUrl &page, const QVariantMap &properties)
{
    return qmlTaskFor(this, pushAndRemoveAll(page, properties));
}

QList<NavigatorRoute *> AppNavigator::routes() const
{
    QList<NavigatorRoute *> out;
    for (const auto &route : m_routes) {
        if (route)
            out.append(route);
    }
    return out;
}

NavigatorRoute *AppNavigator::topRoute() const
{
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

// Accepts a route or an item anywhere inside one, climbing the visual parents until a route's own
// item is met: a button in a dialog gives the dialog's route. A route already off the list gives
// null.
NavigatorRoute *AppNavigator::routeOf(QObject *object) const
{
    if (auto *route = qobject_cast<NavigatorRoute *>(object))
        return m_routes.contains(route) ? route : nullptr;
    for (auto *item = qobject_cast<QQuickItem *>(object); item; item = item->parentItem()) {
        for (const auto &route : m_routes) {
            if (route && route->m_item == item)
                return route;
        }
    }
    return nullptr;
}

bool AppNavigator::canPop() const
{
    NavigatorRoute *top = topRoute();
    if (!top)
        return false;
    // An overlay on top can go at any depth; a page needs another below it, so at depth 1 the last
    // page stays.
    if (top->m_kind == NavigatorRoute::Kind::Overlay)
        return true;
    return m_stack && m_stack->property("depth").toInt() > 1;
}

// Closes without asking about held input; requestClose is the way that asks.
bool AppNavigator::pop(const QVariant &value)
{
    if (!canPop())
        return false;
    removeRoute(topRoute(), value);
    return true;
}

bool AppNavigator::popRoute(QObject *routeOrItem, const QVariant &value)
{
    NavigatorRoute *route = routeOf(routeOrItem);
    if (!route)
        return false;
    // removeRoute pops whatever page is on top without naming it, so letting a lower page through
    // would close the wrong one. Overlays have no such order.
    if (route->m_kind == NavigatorRoute::Kind::Page) {
        // Only the page on top of the stack can leave it.
        if (!m_stack || m_stack->property("currentItem").value<QQuickItem *>() != route->m_item.data() ||
            m_stack->property("depth").toInt() <= 1) {
            qCWarning(lcNavigator).noquote() << "cannot pop" << route->m_source.toString()
                                             << ": it is not the top page above another";
            return false;
        }
    }
    removeRoute(route, value);
    return true;
}

// Finds the object asked for holdsChanges, discardChanges and closeValue: the item's contentItem
// when it has one, else the item itself.
QQuickItem *AppNavigator::pageOf(const NavigatorRoute *route)
{
    if (!route || !route->m_item)
        return nullptr;
    if (auto *content = route->m_item->property("contentItem").value<QQuickItem *>())
        return content;
    return route->m_item;
}

void AppNavigator::discardPageChanges(QQuickItem *page)
{
    // discardChanges is optional for a page; looking it up first avoids the warning invokeMethod
    // gives for a missing method.
    if (page && page->metaObject()->indexOfMethod("discardChanges()") >= 0)
        QMetaObject::invokeMethod(page, "discardChanges", Qt::DirectConnection);
}

// A page may answer through a function or a plain property. One that offers neither yields an
// invalid QVariant, which reads as false.
bool AppNavigator::pageHoldsChanges(QQuickItem *page)
{
    if (!page)
        return false;
    const QMetaObject *meta = page->metaObject();
    const int index = meta->indexOfMethod("holdsChanges()");
    if (index >= 0) {
        const QMetaMethod method = meta->method(index);
        // The return argument must match the declared type: a function typed bool needs a bool, an
        // untyped QML function a QVariant, which may in turn wrap a QJSValue.
        if (method.returnMetaType() == QMetaType::fromType<bool>()) {
            bool holds = false;
            method.invoke(page, Qt::DirectConnection, Q_RETURN_ARG(bool, holds));
            return holds;
        }
        QVariant holds;
        method.invoke(page, Qt::DirectConnection, Q_RETURN_ARG(QVariant, holds));
        if (holds.metaType() == QMetaType::fromType<QJSValue>())
            return holds.value<QJSValue>().toBool();
        return holds.toBool();
    }
    return page->property("holdsChanges").toBool();
}

bool AppNavigator::holdsChanges() const
{
    for (const auto &route : m_routes) {
        if (route && pageHoldsChanges(pageOf(route)))
            return true;
    }
    return pageHoldsChanges(startPage(m_stack, routes()));
}

// False for a null or removed route, so it can be asked again after a wait. blocksEscape on either
// the item or its content refuses; an overlay may leave from under others, a page only from the
// top with another below.
bool AppNavigator::canLeave(NavigatorRoute *route) const
{
    if (!route || !m_routes.contains(route))
        return false;
    QQuickItem *page = pageOf(route);
    if ((route->m_item && route->m_item->property("blocksEscape").toBool())
        || (page && page->property("blocksEscape").toBool()))
        return false;
    if (route->m_kind == NavigatorRoute::Kind::Page)
        return m_stack && m_stack->property("currentItem").value<QQuickItem *>() == route->m_item.data()
               && m_stack->property("depth").toInt() > 1;
    return true;
}

// True means the close is done or being asked about, not that the route is gone; false means it
// was refused or the dialog could not be shown.
bool AppNavigator::requestClose(QObject *routeOrItem)
{
    NavigatorRoute *route = routeOf(routeOrItem);
    if (route && route->m_closeAsked)
        return true; // the discard dialog is open for it already
    if (!canLeave(route))
        return false;
    if (!pageHoldsChanges(pageOf(route))) {
        leave(route);
        return true;
    }
    NavigatorRoute *ask = showOverlayRoute(kDiscardDialog);
    if (!ask)
        return false; // nothing is dropped unasked
    // Keeps a second request from opening another dialog for the same route.
    route->m_closeAsked = true;
    QPointer<NavigatorRoute> asked(route);
    // The route may vanish or be covered while the dialog is open, hence the weak pointer and the
    // second canLeave. An empty answer, as from a destroyed dialog, keeps the page.
    connect(ask, &NavigatorRoute::finished, this, [this, asked](const QVariant &answer) {
        if (!asked)
            return;
        asked->m_closeAsked = false;
        if (answer.toString() == u"discard"_s && canLeave(asked))
            leave(asked);
    });
    return true;
}

// True tells the caller to go on. A null page asks about all routes and the start page together.
QCoro::Task<bool> AppNavigator::askToDiscard(QPointer<QQuickItem> page)
{
    static QPointer<NavigatorRoute> asking;
    AppNavigator *navigator = instance();
    const bool holds = page ? pageHoldsChanges(page) : navigator->holdsChanges();
    if (!holds)
        co_return true;
    // One question at a time: a second caller is refused at once rather than queued behind the
    // open dialog.
    if (asking)
        co_return false;
    asking = navigator->showOverlayRoute(kDiscardDialog);
    if (!asking)
        co_return false; // nothing is dropped unasked
    const QVariant answer = co_await NavigatorRoute::awaitResult(asking);
    asking = nullptr;
    if (answer.toString() != u"discard"_s)
        co_return false;
    // Weak pointers, because dropping the input of one page may destroy another that is still to
    // be visited.
    QList<QPointer<QQuickItem>> holders;
    if (page)
        holders.append(page);
    else {
        // Fetched again because the navigator may have been replaced during the wait.
        AppNavigator *now = instance();
        for (NavigatorRoute *route : now->routes())
            holders.append(pageOf(route));
        holders.append(startPage(now->m_stack, now->routes()));
    }
    for (const QPointer<QQuickItem> &holder : std::as_const(holders))
        if (holder && pageHoldsChanges(holder))
            discardPageChanges(holder);
    co_return true;
}

void AppNavigator::leave(NavigatorRoute *route)
{
    QPointer<NavigatorRoute> leaving(route);
    QVariant value;
    if (QQuickItem *page = pageOf(route)) {
        // Read before the input is dropped, since discardChanges may reset the value or destroy
        // the page.
        value = page->property("closeValue");
        discardPageChanges(page);
    }
    // Dropping the input may have closed the page already.
    if (leaving && m_routes.contains(leaving))
        removeRoute(leaving, value);
}

// Takes the route off the list first and completes it last, so whoever awaits it resumes with the
// list and the overlays already updated. A page must be the top one when this is called.
void AppNavigator::removeRoute(NavigatorRoute *route, const QVariant &value)
{
    m_routes.removeAll(route);
    if (route->m_item) {
        // The route is done: a late destruction of its item changes nothing.
        disconnect(route->m_item, &QObject::destroyed, route, nullptr);
        if (route->m_kind == NavigatorRoute::Kind::Overlay) {
            // deleteLater acts only once the event loop runs; hiding makes the overlay disappear
            // at once.
            route->m_item->setVisible(false);
            route->m_item->deleteLater();
        } else if (m_stack) {
            QVariant ignored;
            QMetaObject::invokeMethod(m_stack, "orvanePop", Q_RETURN_ARG(QVariant, ignored));
        }
    }
    restack();
    Q_EMIT routesChanged();
    route->complete(value);
}

void AppNavigator::restack()
{
    // An overlay shows while no page has been pushed above it.
    bool pageAbove = false;
    // Goes from newest to oldest. With page A, overlay B, page C, overlay D, D stays visible, C
    // sets the flag, and B is hidden until C leaves.
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        NavigatorRoute *route = *it;
        if (!route)
            continue;
        if (route->m_kind == NavigatorRoute::Kind::Page)
            pageAbove = true;
        else if (route->m_item)
            route->m_item->setVisible(!pageAbove);
    }
}

} // namespace orvane

#include "moc_app_navigator.cpp"
