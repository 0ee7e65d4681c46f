#include "app/screens/log_work_screen/view/log_work_form_controller.h"
#include "app/app_util/app_clock.h"

#include "app/app_localization/app_localization.h"

#include "app/screens/log_work_screen/utils/date_formatter_handler.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

using log_work::DateFormatterHandler;

namespace {

std::optional<QString> logWorkFormTextOf(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    if (it == map.cend())
        return std::nullopt;
    return it->toString();
}

std::optional<qint64> secondsOf(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    if (it == map.cend())
        return std::nullopt;
    return it->toLongLong();
}

} // namespace

LogWorkFormController::LogWorkFormController(QObject *parent)
    : QObject(parent), m_date(AppClock::now()), m_startDate(m_date),
      m_sink([](AddLogWorkEvent e) { addLogWorkEvent(e); })
{
}

bool LogWorkFormController::holdsChanges() const
{
    return !m_timeSpent.trimmed().isEmpty() || !m_description.trimmed().isEmpty() || m_remainingEstimateChanged
           || m_date != m_startDate;
}

void LogWorkFormController::setTimeTracking(const QVariantMap &map)
{
    // The same time tracking again (the form's binding re-read as a save
    // starts or fails) keeps what was typed.
    if (m_started && map == m_timeTrackingMap)
        return;
    m_started = true;
    m_timeTrackingMap = map;
    if (map.isEmpty()) {
        m_timeTracking.reset();
    } else {
        models::TimeTracking t;
        t.originalEstimate = logWorkFormTextOf(map, u"originalEstimate"_s);
        t.remainingEstimate = logWorkFormTextOf(map, u"remainingEstimate"_s);
        t.timeSpent = logWorkFormTextOf(map, u"timeSpent"_s);
        t.originalEstimateSeconds = secondsOf(map, u"originalEstimateSeconds"_s);
        t.remainingEstimateSeconds = secondsOf(map, u"remainingEstimateSeconds"_s);
        t.timeSpentSeconds = secondsOf(map, u"timeSpentSeconds"_s);
        m_timeTracking = t;
    }
    // The form starts over from the time tracking it was given.
    m_remainingEstimate = m_timeTracking ? m_timeTracking->remainingEstimate.value_or(QString()) : QString();
    m_remainingEstimateChanged = false;
    Q_EMIT changed();
}

void LogWorkFormController::setRemainingEstimate(const QString &text)
{
    m_remainingEstimate = text;
    const std::optional<QString> shown = m_timeTracking ? m_timeTracking->remainingEstimate : std::nullopt;
    m_remainingEstimateChanged = !shown || text.trimmed() != shown->trimmed();
    Q_EMIT changed();
}

namespace {

QString invalidDurationText()
{
    return localization::AppLocalization::current()->text(u"invalidData"_s, u"Invalid Data"_s) +
           u" (eg. 3w 4d 12h)"_s;
}

} // namespace

void LogWorkFormController::setTimeSpent(const QString &text)
{
    if (text == m_timeSpent)
        return;
    m_timeSpent = text;
    m_siteErrors.remove(u"timeSpent"_s);
    Q_EMIT changed();
}

void LogWorkFormController::setDescription(const QString &text)
{
    if (text == m_description)
        return;
    m_description = text;
    m_siteErrors.remove(u"comment"_s);
    Q_EMIT changed();
}

void LogWorkFormController::setDate(const QDateTime &date)
{
    if (date == m_date)
        return;
    m_date = date;
    m_siteErrors.remove(u"started"_s);
    Q_EMIT changed();
}

void LogWorkFormController::showSiteErrors(const QVariantMap &errors)
{
    m_siteErrors = errors;
    Q_EMIT changed();
}

QString LogWorkFormController::timeSpentError() const
{
    if (const QString site = m_siteErrors.value(u"timeSpent"_s).toString(); !site.isEmpty())
        return site;
    // Nothing typed yet is no error while typing; Log Time still refuses it.
    if (m_timeSpent.trimmed().isEmpty())
        return {};
    return DateFormatterHandler::convertWholeToSeconds(m_timeSpent) < 0 ? invalidDurationText() : QString();
}

QString LogWorkFormController::remainingEstimateError() const
{
    const QString estimate = m_remainingEstimate.trimmed();
    if (estimate.isEmpty())
        return {};
    return DateFormatterHandler::convertWholeToSeconds(estimate) < 0 ? invalidDurationText() : QString();
}

QString LogWorkFormController::loggedText() const
{
    const qint64 spent = m_timeTracking ? m_timeTracking->timeSpentSeconds.value_or(0) : 0;
    return log_work::convertSecondsToReadableTime(spent);
}

QString LogWorkFormController::originalEstimateText() const
{
    return m_timeTracking ? m_timeTracking->originalEstimate.value_or(QString()) : QString();
}

QString LogWorkFormController::clockIcon() const { return log_work::clockIconName(m_timeTracking); }

std::optional<AddLogWorkEvent> LogWorkFormController::submission() const
{
    // The whole text must be the duration: "30m 2h" would log less than typed.
    const qint64 spent = DateFormatterHandler::convertWholeToSeconds(m_timeSpent);
    if (spent < 0)
        return std::nullopt;
    const QString estimate = m_remainingEstimate.trimmed();
    if (!estimate.isEmpty() && DateFormatterHandler::convertWholeToSeconds(estimate) < 0)
        return std::nullopt;
    AddLogWorkEvent event;
    event.started = m_date;
    event.timeSpentSeconds = spent;
    if (m_remainingEstimateChanged)
        event.newEstimate = estimate;
    if (!m_description.isEmpty())
        event.comment = m_description.trimmed();
    return event;
}

void LogWorkFormController::submit()
{
    const auto event = submission();
    if (!event) {
        Q_EMIT invalidData();
        return;
    }
    m_sink(*event);
}

} // namespace orvane

#include "moc_log_work_form_controller.cpp"
