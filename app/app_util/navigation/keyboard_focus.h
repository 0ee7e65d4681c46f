#pragma once

// The keyboard's share of a window, in one place for every control:
// - Enter (Return, or the keypad's) on a focused button, menu entry or any
//   other Qt Quick Controls button presses it as Space and a click do.
// - `ringItem` is the item a focus ring is drawn around: the focused tab stop
//   while the focus is moved by keys (Tab, Shift+Tab, arrows); a press of the
//   pointer hides the ring until keys move the focus again.
// - Layers: a dialog or sheet of the navigator (an overlay route), a Qt
//   Quick Controls popup or menu, an item that sets `keyboardLayer: true`
//   once it takes the focus (a sheet inside a page), and a page pushed while
//   the focus is moved by keys. When one opens, its first tab stop takes the
//   focus (unless the focus is already on one inside it); when it closes,
//   the focus goes back to the item that held it before it opened (or, when
//   that one is gone, to the one before that layer's opener), unless the
//   person has moved it on meanwhile (a control of the page below that took
//   it by itself once a page went does not keep it). Tab and
//   Shift+Tab stay inside an open dialog or sheet, going round its tab stops.
// - Tab and Shift+Tab leave a text area as any other field (no tab character
//   is typed), unless the area sets `keepsTab: true` and handles Tab itself.
// - A control that keys move the focus to inside a scrolled list or page is
//   scrolled into view.
// One instance watches the window it is given (`window`).

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQmlIntegration>

#include <QList>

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
    // A control to give the focus back to; when it is gone (a list built
    // again), the one that has its name inside parents of the same names, or
    // else inside a nearest parent of the same name.
    struct ReturnTarget
    {
        QPointer<QQuickItem> item;
        QString name;
        // The names of its named parents, the nearest first, joined by "/".
        QString scope;
    };
    struct Layer
    {
        enum class Kind { Dialog, Popup, Page };
        QPointer<QQuickItem> item;
        Kind kind = Kind::Dialog;
        // Where the focus goes back to, the nearest first.
        QList<ReturnTarget> returnTo;
    };

    void setFromKeys(bool fromKeys);
    void updateRing();
    void onFocusChanged();
    void onRoutesChanged();
    void scrollIntoView(QQuickItem *item);
    // Follows the named tab stop that has the focus, to give the focus to
    // its namesake when its list makes it again.
    void watchFocused(QQuickItem *focus);
    void openLayer(QQuickItem *item, Layer::Kind kind);
    void closeLayer(QQuickItem *item);
    void focusFirst(QPointer<QQuickItem> layer);
    // `closed` is the layer that closed (null once it is gone), `page` says
    // it was a page, `inputAtClose` is m_inputCount when it closed. A control
    // that is gone is looked for by its name `tries` more times, a tenth of
    // a second apart, while its list is built again.
    void giveBack(QList<ReturnTarget> returnTo, QPointer<QQuickItem> closed, bool page, quint64 inputAtClose,
                  int tries = 15);
    // The open layer the item lies in (the innermost), or -1.
    qsizetype layerIndexOf(const QQuickItem *item) const;
    // Moves the focus to the next (or previous) tab stop of the top dialog;
    // false when no dialog is on top.
    bool tabInsideTopLayer(bool forward);
    // The last open layer that shows, or -1.
    qsizetype topLayer() const;

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_ringItem;
    QPointer<QQuickItem> m_lastFocus;
    // The last tab stop or text field that had the focus (or that the focus
    // is going back to).
    QPointer<QQuickItem> m_lastKeyTarget;
    QPointer<QQuickItem> m_watched;
    QMetaObject::Connection m_watch;
    QList<QPointer<QQuickItem>> m_routeItems;
    QList<Layer> m_layers;
    bool m_fromKeys = false;
    bool m_routesSeen = false;
    // Key presses and pointer presses the window has had.
    quint64 m_inputCount = 0;
    // The focus when Tab was pressed (null once the key is let go).
    QPointer<QQuickItem> m_tabbedFrom;
    // The tab stop that Tab goes to from there.
    QPointer<QQuickItem> m_tabTarget;
};

} // namespace orvane

