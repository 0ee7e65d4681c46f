#pragma once

// The state of the side-by-side layout: the proportion of the available width
// that lies left of the divider, and where each pane goes.
//
// `paneProportion` always gives the start pane's share; in a right-to-left
// layout the start pane sits on the right, so the stored proportion (the share
// left of the divider) becomes 1 − paneProportion once, at creation. A later
// change of paneProportion does not move a layout that is already shown.

#include <QObject>
#include <QLoggingCategory>
#include <QtQml/qqmlregistration.h>

Q_DECLARE_LOGGING_CATEGORY(lcTwoPane)

namespace orvane {

class TwoPaneProportion : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum PanePriority { Both, Start, End };
    Q_ENUM(PanePriority)

    Q_PROPERTY(double proportion READ proportion NOTIFY layoutChanged)
    Q_PROPERTY(double minProportion READ minProportion WRITE setMinProportion NOTIFY layoutChanged)
    Q_PROPERTY(bool isDraggable READ isDraggable WRITE setIsDraggable NOTIFY layoutChanged)
    Q_PROPERTY(bool hasEndPane READ hasEndPane WRITE setHasEndPane NOTIFY layoutChanged)
    Q_PROPERTY(PanePriority panePriority READ panePriority WRITE setPanePriority NOTIFY layoutChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY layoutChanged)
    // Where the panes go, in unmirrored x from the left edge.
    Q_PROPERTY(bool showStart READ showStart NOTIFY layoutChanged)
    Q_PROPERTY(bool showEnd READ showEnd NOTIFY layoutChanged)
    Q_PROPERTY(bool showStrip READ showStrip NOTIFY layoutChanged)
    Q_PROPERTY(double startX READ startX NOTIFY layoutChanged)
    Q_PROPERTY(double startWidth READ startWidth NOTIFY layoutChanged)
    Q_PROPERTY(double endX READ endX NOTIFY layoutChanged)
    Q_PROPERTY(double endWidth READ endWidth NOTIFY layoutChanged)

public:
    static constexpr double kMaxProportion = 0.8;
    static constexpr double kStripWidth = 10;

    explicit TwoPaneProportion(QObject *parent = nullptr) : QObject(parent) {}

    // The creation step: takes paneProportion (flipped for right-to-left) and
    // writes its three lines to the debug log. Later calls do nothing.
    Q_INVOKABLE void initialize(double paneProportion, bool rightToLeft);
    // One drag step of dx logical pixels (positive to the right). Returns
    // whether the proportion was moved (and proportionChange emitted).
    Q_INVOKABLE bool drag(double dx);

    double proportion() const { return m_proportion; }
    double minProportion() const { return m_minProportion; }
    void setMinProportion(double value);
    bool isDraggable() const { return m_isDraggable; }
    void setIsDraggable(bool value);
    bool hasEndPane() const { return m_hasEndPane; }
    void setHasEndPane(bool value);
    PanePriority panePriority() const { return m_priority; }
    void setPanePriority(PanePriority value);
    double width() const { return m_width; }
    void setWidth(double value);
    bool rightToLeft() const { return m_rightToLeft; }

    bool showStart() const { return !m_hasEndPane || m_priority != End; }
    bool showEnd() const { return m_hasEndPane && m_priority != Start; }
    bool showStrip() const { return showEnd() && m_isDraggable; }
    double startX() const;
    double startWidth() const;
    double endX() const;
    double endWidth() const;

signals:
    void layoutChanged();
    // The share left of the divider after a drag step.
    void proportionChange(double proportion);

private:
    bool both() const { return m_hasEndPane && m_priority == Both; }
    double boundary() const { return m_proportion * m_width; }

    bool m_initialized = false;
    double m_proportion = 0.5;
    double m_minProportion = 0.3;
    bool m_isDraggable = true;
    bool m_hasEndPane = false;
    PanePriority m_priority = Both;
    double m_width = 0;
    bool m_rightToLeft = false;
};

} // namespace orvane
