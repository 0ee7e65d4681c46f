#include "app/screens/issue_details_screen/common_functions/sla_row.h"

#include "app/theme_manager/theme_manager.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

using theme::ColorKey;
namespace sd = models::service_desk;

QString friendly(const std::optional<sd::GoalDuration> &duration)
{
    return duration ? duration->friendly.value_or(QString()) : QString();
}

QColor colourOf(const SlaRow::Colour &key)
{
    if (!key)
        return QColor(Qt::white);
    return QColor::fromRgba(theme::ThemeManager::instance().getColor(*key));
}

QString iconName(SlaRow::Icon icon)
{
    switch (icon) {
    case SlaRow::Icon::Pause: return u"pause"_s;
    case SlaRow::Icon::Clock: return u"clock"_s;
    case SlaRow::Icon::Cross: return u"cross"_s;
    case SlaRow::Icon::Check: return u"check"_s;
    }
    return {};
}

} // namespace

SlaRow::SlaRow(QString name, std::optional<sd::CompletedCycles> completed, std::optional<sd::OngoingCycle> ongoing,
               bool paused)
    : m_name(std::move(name)), m_completed(std::move(completed)), m_ongoing(std::move(ongoing)), m_paused(paused)
{
}

QString SlaRow::timeText() const
{
    if (m_ongoing)
        return friendly(m_ongoing->remainingTime);
    return m_completed ? friendly(m_completed->remainingTime) : QString();
}

QString SlaRow::goalText() const
{
    const std::optional<sd::GoalDuration> &goal = m_ongoing ? m_ongoing->goalDuration
                                                            : (m_completed ? m_completed->goalDuration : std::nullopt);
    return u"within "_s + (goal ? goal->friendly.value_or(QString()) : u"No time added"_s);
}

SlaRow::Look SlaRow::look() const
{
    if (m_ongoing) {
        if (m_paused)
            return {ColorKey::PausedSla, ColorKey::BreachedSla, ColorKey::GrayText, Icon::Pause, std::nullopt};
        if (m_ongoing->breached.value_or(false))
            return {ColorKey::RedColor, ColorKey::BreachedSla, ColorKey::BreachedSlaText, Icon::Clock,
                    ColorKey::BreachedSla};
        return {std::nullopt, std::nullopt, ColorKey::BreachedSlaText, Icon::Clock, ColorKey::BreachedSlaText};
    }
    if (m_completed && m_completed->breached.value_or(false))
        return {std::nullopt, std::nullopt, ColorKey::RedColor, Icon::Cross, ColorKey::RedColor};
    return {std::nullopt, std::nullopt, ColorKey::SlaAccepted, Icon::Check, ColorKey::SlaAccepted};
}

QVariantMap SlaRow::toMap() const
{
    const Look l = look();
    return {{u"name"_s, m_name},
            {u"time"_s, timeText()},
            {u"goal"_s, goalText()},
            {u"icon"_s, iconName(l.icon)},
            {u"outerBox"_s, colourOf(l.outerBox)},
            {u"innerBox"_s, colourOf(l.innerBox)},
            {u"timeColour"_s, colourOf(l.timeText)},
            {u"iconColour"_s, colourOf(l.iconColour)}};
}

QList<SlaRow> SlaRow::rowsOf(const sd::SlaResponse &page)
{
    QList<SlaRow> rows;
    for (const sd::SlaValues &sla : page.values.value_or(QList<sd::SlaValues>())) {
        const QString name = sla.name.value_or(QString());
        if (sla.ongoingCycle) {
            rows.push_back(SlaRow(name, std::nullopt, sla.ongoingCycle, sla.ongoingCycle->paused.value_or(false)));
            continue;
        }
        for (const sd::CompletedCycles &cycle : sla.completedCycles.value_or(QList<sd::CompletedCycles>()))
            rows.push_back(SlaRow(name, cycle, std::nullopt, false));
    }
    return rows;
}

} // namespace orvane::issue_details
