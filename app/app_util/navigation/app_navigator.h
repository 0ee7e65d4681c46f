#pragma once

// The app-wide navigator. C++ owns the route stack: pages shown by the root
// view's StackView and overlays (dialog frames, the loading indicator) placed
// on a layer above every page. Each route completes once, with the value it
// is popped with, or with nothing when it is removed without one; a pushed
// route is awaited as a task. Views reach the same navigator as the QML
// singleton `AppNavigator`.
//
// Every way out the user takes (Escape, a close or back button, a click on a
// dialog's barrier) goes through `requestClose`, which asks the route's page
// (a dialog frame's `contentItem`, else the route's item) three things, each
// optional:
//   - `holdsChanges` (a function or a bool property): the page holds input
//     the user has not saved; the discard dialog asks before it is dropped;
//   - `discardChanges()`: the user leaves; the page drops its input;
//   - `closeValue`: the value the route completes with when the user leaves
//     (a dialog that hands a value back hands the same one however closed).
// A route whose item or page sets `blocksEscape` has no such way out.

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSizeF>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

class AppNavigator;

class NavigatorRoute : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("routes are made by AppNavigator")
    Q_PROPERTY(bool completed READ isCompleted NOTIFY finished)
    Q_PROPERTY(QQuickItem *item READ item CONSTANT)

public:
    enum class Kind { Page, Overlay };

    Kind kind() const { return m_kind; }
    QQuickItem *item() const { return m_item; }
    QUrl source() const { return m_source; }
    bool isCompleted() const { return m_completed; }
    QVariant result() const { return m_result; }

    // Completes with the value the route is popped with.
    static QCoro::Task<QVariant> awaitResult(QPointer<NavigatorRoute> route);

Q_SIGNALS:
    // Once, when the route is popped or removed.
    void finished(const QVariant &result);

private:
    friend class AppNavigator;
    NavigatorRoute(Kind kind, QUrl source, QObject *parent);
    void complete(const QVariant &result);

    Kind m_kind;
    QUrl m_source;
    QPointer<QQuickItem> m_item;
    QPointer<QQmlComponent> m_component;
    bool m_completed = false;
    bool m_closeAsked = false; // the discard dialog is open for it
    QVariant m_result;
};

class AppNavigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY routesChanged)
    // Whether a way back is there: a binding follows it as routes come and
    // go (a page made for an overlay is built before its route is added).
    Q_PROPERTY(bool canGoBack READ canPop NOTIFY routesChanged)
    Q_PROPERTY(bool attached READ isAttached NOTIFY attachedChanged)

public:
    static AppNavigator *instance();
    static AppNavigator *create(QQmlEngine *, QJSEngine *);

    // The root view hands over its StackView (an AppNavigatorView's `stack`)
    // and the layer overlays are placed on. A second attach replaces the first.
    Q_INVOKABLE void attach(QQuickItem *stackView, QQuickItem *overlayLayer);
    // The view goes away: every route completes without a value.
    Q_INVOKABLE void detach(QQuickItem *stackView);
    bool isAttached() const;

    QQmlEngine *engine() const;
    QQuickItem *overlayLayer() const { return m_overlayLayer; }
    // The space the navigator's routes have (the window's logical size).
    QSizeF size() const;

    // Pushes the page built from a QML file with the given properties.
    // Null when there is no navigator or the file cannot be built or created
    // (logged, and told in a toast).
    NavigatorRoute *pushRoute(const QUrl &page, const QVariantMap &properties = {});
    // Pushes the page and removes every other page and overlay.
    NavigatorRoute *pushAndRemoveAllRoute(const QUrl &page, const QVariantMap &properties = {});
    // Places an item built from a QML file above every page, parented to the
    // overlay layer.
    NavigatorRoute *showOverlayRoute(const QUrl &overlay, const QVariantMap &properties = {});

    // The same, completing with the popped value (nothing when the route
    // could not be shown).
    QCoro::Task<QVariant> push(QUrl page, QVariantMap properties = {});
    QCoro::Task<QVariant> pushAndRemoveAll(QUrl page, QVariantMap properties = {});
    QCoro::Task<QVariant> showOverlay(QUrl overlay, QVariantMap properties = {});

    // Pops the top route with the value; false when only the first page is left.
    Q_INVOKABLE bool pop(const QVariant &value = {});
    // Pops the route that is `routeOrItem` or shows that item, wherever it is.
    Q_INVOKABLE bool popRoute(QObject *routeOrItem, const QVariant &value = {});
    Q_INVOKABLE bool canPop() const;

    // A view that could not be built or created: logged, `routeFailed`, and a
    // toast naming the file and the reason.
    void reportFailure(const QUrl &source, const QString &reason);
    // Whether the QML file builds (compiled now, nothing created); reported as
    // above when it does not.
    bool checkBuilds(const QUrl &source);
    // A way out the user takes from the route that is `routeOrItem` or shows
    // that item: a page holding unsaved input asks with the discard dialog
    // and stays unless the user discards; otherwise the page drops its input
    // and the route completes with its `closeValue`. False when the route
    // cannot be left this way (none, the first page, a page that is not on
    // top, or one that blocks it).
    Q_INVOKABLE bool requestClose(QObject *routeOrItem);
    // Whether any route's page holds unsaved input.
    Q_INVOKABLE bool holdsChanges() const;
    // Before a step that drops the input of every page (signing out,
    // switching the account) or of `page` alone (another issue picked beside
    // it): true at once when none is held; otherwise the discard dialog asks,
    // and on "ok" the pages drop their input and it is true. False on cancel,
    // when the dialog cannot be shown, or while it is open for another step.
    static QCoro::Task<bool> askToDiscard(QPointer<QQuickItem> page = {});
    // The page a route shows: a dialog frame's content, else its item.
    static QQuickItem *pageOf(const NavigatorRoute *route);
    static bool pageHoldsChanges(QQuickItem *page);
    // The page drops its input (its `discardChanges()`, when it has one).
    static void discardPageChanges(QQuickItem *page);
    // For views that hand the question on to the page they show (a shell, a
    // pane): the same two, for an item that may be null.
    Q_INVOKABLE bool holdsChangesOf(QQuickItem *page) const { return pageHoldsChanges(page); }
    Q_INVOKABLE void discardChangesOf(QQuickItem *page) const { discardPageChanges(page); }

    // For views: askToDiscard for one page, as a QML task (`.then(ok => …)`).
    Q_INVOKABLE QCoro::QmlTask confirmDiscard(QQuickItem *page);
    // For views: the same as the tasks above, as QML tasks (`.then(value => …)`).
    Q_INVOKABLE QCoro::QmlTask pushPage(const QUrl &page, const QVariantMap &properties = {});
    Q_INVOKABLE QCoro::QmlTask pushPageAndRemoveAll(const QUrl &page, const QVariantMap &properties = {});

    int depth() const { return int(m_routes.size()); }
    QList<NavigatorRoute *> routes() const;
    NavigatorRoute *topRoute() const;
    // The route that shows the item (or an item inside it).
    NavigatorRoute *routeOf(QObject *item) const;

Q_SIGNALS:
    void routesChanged();
    void attachedChanged();
    // A page or overlay could not be built or created: it is not shown, the
    // routes stay as they were, and a toast names the file and the reason.
    void routeFailed(const QUrl &source, const QString &reason);

private:
    explicit AppNavigator(QObject *parent = nullptr);
    QQmlComponent *buildComponent(const QUrl &source, QObject *owner);
    void reportFailure(const QUrl &source, const QQmlComponent *component);
    NavigatorRoute *placePage(const QUrl &page, const QVariantMap &properties, bool removeAll);
    void removeRoute(NavigatorRoute *route, const QVariant &value);
    bool canLeave(NavigatorRoute *route) const;
    void leave(NavigatorRoute *route);
    // Puts a made route on top; a route whose item goes some other way is
    // dropped from the stack and completes with nothing.
    void addRoute(NavigatorRoute *route);
    void restack();

    QPointer<QQuickItem> m_stack;
    QPointer<QQuickItem> m_overlayLayer;
    QList<QPointer<NavigatorRoute>> m_routes; // bottom to top
};

} // namespace orvane
