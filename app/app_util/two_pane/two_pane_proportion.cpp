#include "app/app_util/two_pane/two_pane_proportion.h"

#include <algorithm>

Q_LOGGING_CATEGORY(lcTwoPane, "orvane.two_pane")

namespace orvane {

void TwoPaneProportion::initialize(double paneProportion, bool rightToLeft)
{
    if (m_initialized)
        return;
    m_initialized = true;
    m_rightToLeft = rightToLeft;
    const double before = paneProportion;
    double p = paneProportion;
    if (rightToLeft && p < 1)
        p = 1 - p;
    qCDebug(lcTwoPane) << "InitState";
    qCDebug(lcTwoPane).noquote() << "InitState bf : " + QString::number(before);
    qCDebug(lcTwoPane).noquote() << "InitState aft : " + QString::number(p);
    m_proportion = p;
    emit layoutChanged();
}

bool TwoPaneProportion::drag(double dx)
{
    if (!m_isDraggable || !showStrip() || m_width <= 0)
        return false;
    m_proportion = std::clamp(m_proportion + dx / m_width, m_minProportion, kMaxProportion);
    emit layoutChanged();
    emit proportionChange(m_proportion);
    return true;
}

void TwoPaneProportion::setMinProportion(double value)
{
    if (value == m_minProportion)
        return;
    m_minProportion = value;
    emit layoutChanged();
}

void TwoPaneProportion::setIsDraggable(bool value)
{
    if (value == m_isDraggable)
        return;
    m_isDraggable = value;
    emit layoutChanged();
}

void TwoPaneProportion::setHasEndPane(bool value)
{
    if (value == m_hasEndPane)
        return;
    m_hasEndPane = value;
    emit layoutChanged();
}

void TwoPaneProportion::setPanePriority(PanePriority value)
{
    if (value == m_priority)
        return;
    m_priority = value;
    emit layoutChanged();
}

void TwoPaneProportion::setWidth(double value)
{
    if (value == m_width)
        return;
    m_width = value;
    emit layoutChanged();
}

double TwoPaneProportion::startX() const
{
    if (!both())
        return 0;
    return m_rightToLeft ? boundary() : 0;
}

double TwoPaneProportion::startWidth() const
{
    if (!showStart())
        return 0;
    if (!both())
        return m_width;
    return m_rightToLeft ? m_width - boundary() : boundary();
}

double TwoPaneProportion::endX() const
{
    if (!both())
        return 0;
    return m_rightToLeft ? 0 : boundary();
}

double TwoPaneProportion::endWidth() const
{
    if (!showEnd())
        return 0;
    if (!both())
        return m_width;
    return m_rightToLeft ? boundary() : m_width - boundary();
}

} // namespace orvane

#include "moc_two_pane_proportion.cpp"
