#pragma once

// One SLA cycle as the SLA section shows it: the remaining time in a box
// whose colours and icon tell whether the cycle runs, is paused, was met or
// was breached, beside the SLA's name and its goal.

#include "app/network/service_desk_responses/sla_response.h"
#include "app/theme_manager/theme_types.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane::issue_details {

class SlaRow
{
public:
    enum class Icon { Pause, Clock, Cross, Check };

    // A colour from the theme; none stands for white.
    using Colour = std::optional<theme::ColorKey>;

    struct Look {
        Colour outerBox;
        Colour innerBox;
        Colour timeText;
        Icon icon = Icon::Clock;
        Colour iconColour;
        bool operator==(const Look &) const = default;
    };

    // Exactly one of the two cycles is given; `paused` is the ongoing cycle's
    // flag (false for a completed one).
    SlaRow(QString name, std::optional<models::service_desk::CompletedCycles> completed,
           std::optional<models::service_desk::OngoingCycle> ongoing, bool paused);

    QString name() const { return m_name; }
    // The remaining time's friendly text; empty when the cycle has none.
    QString timeText() const;
    // "within " and the goal's friendly text, or "No time added".
    QString goalText() const;
    Look look() const;
    // The row for QML: name, time, goal, icon ("pause", "clock", "cross",
    // "check") and the four colours.
    QVariantMap toMap() const;

    // The rows of an SLA page: an SLA with an ongoing cycle gives that cycle
    // alone, one without gives each completed cycle in order.
    static QList<SlaRow> rowsOf(const models::service_desk::SlaResponse &page);

private:
    QString m_name;
    std::optional<models::service_desk::CompletedCycles> m_completed;
    std::optional<models::service_desk::OngoingCycle> m_ongoing;
    bool m_paused = false;
};

} // namespace orvane::issue_details
