#pragma once

// Makes any item a control of the keyboard, as a button is: the item a view
// attaches `TabStop` to is reached by Tab and Shift+Tab, and Enter, the
// keypad's Enter and Space on it emit `activated`, which the view connects to
// the step its pointer handler takes:
//
//     Item {
//         TabStop.onActivated: open()
//         MouseArea { anchors.fill: parent; onClicked: parent.open() }
//     }
//
// `TabStop.enabled: false` takes the item out of the tab order (a control
// that does nothing in this state). With `TabStop.arrows: true` the rows of a
// list (the items of one parent that all set it) are walked by Up and Down
// as well.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>

namespace orvane {

class TabStopAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool arrows READ arrows WRITE setArrows NOTIFY arrowsChanged)

public:
    explicit TabStopAttached(QObject *parent);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool arrows() const { return m_arrows; }
    void setArrows(bool arrows);

Q_SIGNALS:
    void enabledChanged();
    void arrowsChanged();
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The next (or previous) row of the same list, or null.
    QQuickItem *neighbour(bool forward) const;

    QPointer<QQuickItem> m_item;
    bool m_enabled = true;
    bool m_arrows = false;
};

class TabStop : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TabStop is an attached property")
    QML_ATTACHED(TabStopAttached)

public:
    static TabStopAttached *qmlAttachedProperties(QObject *object) { return new TabStopAttached(object); }
};

} // namespace orvane
