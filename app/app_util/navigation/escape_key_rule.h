#pragma once

// Escape, anywhere in the navigator's window, follows one rule: the items
// under the focus (a popup, a field's suggestions) may take it first when they
// belong to the top route; otherwise it closes the topmost overlay (a dialog,
// a sheet, a menu), except one whose item sets `blocksEscape` (the loading
// indicator); with no overlay open it pops the top page, except the first
// one. Either way it leaves through the navigator's `requestClose`, which
// asks before a page's unsaved input is dropped. Pressed inside an item that sets `embeddedPane` (the details pane of a
// two-pane page, a side panel) it pops no page. It never quits the application.

#include <QObject>
#include <QPointF>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

namespace orvane {

class AppNavigator;
class NavigatorRoute;

class EscapeKeyRule : public QObject
{
public:
    explicit EscapeKeyRule(AppNavigator *navigator);

    // The window whose Escape presses the rule takes (null: none).
    void watch(QQuickWindow *window);
    // Escape with `focus` (null: nothing) holding the focus, once the items
    // did not take it.
    void handleEscape(QQuickItem *focus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inEmbeddedPane(QQuickItem *focus, NavigatorRoute *route) const;
    // Gives the keys to the embedded pane of the top page at a pressed point.
    void focusPaneAt(const QPointF &scenePoint);

    AppNavigator *m_navigator;
    QPointer<QQuickWindow> m_window;
    bool m_delivering = false;
};

} // namespace orvane
