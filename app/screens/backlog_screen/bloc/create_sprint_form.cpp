#include "app/screens/backlog_screen/bloc/create_sprint_form.h"
#include "app/app_util/app_clock.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_types.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/sprints/sprints_api_calls.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcSprintForm, "orvane.sprintform")

using namespace Qt::Literals::StringLiterals;

namespace orvane::backlog {

namespace {

std::optional<bool> g_cloud;

QString createSprintFormLocalized(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// The machine form of a create request: date, a blank, the time with seconds and milliseconds.
std::optional<QString> machineText(const std::optional<QDateTime> &dt)
{
    if (!dt)
        return std::nullopt;
    return dt->toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
}

} // namespace

CreateSprintFormController::CreateSprintFormController(QObject *parent) : QObject(parent)
{
    const QString custom = createSprintFormLocalized(u"custom"_s, u"Custom"_s);
    m_durationItems = {custom, u"1 "_s + createSprintFormLocalized(u"week"_s, u"week"_s), u"2 "_s + createSprintFormLocalized(u"week"_s, u"weeks"_s),
                       u"3 "_s + createSprintFormLocalized(u"week"_s, u"weeks"_s), u"4 "_s + createSprintFormLocalized(u"week"_s, u"weeks"_s)};
    m_durationChoice = custom;
}

void CreateSprintFormController::setCloudForTests(std::optional<bool> cloud) { g_cloud = cloud; }

bool CreateSprintFormController::cloud()
{
    if (g_cloud)
        return *g_cloud;
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

#define ORVANE_SETTER(setter, member)                                                                                  \
    void CreateSprintFormController::setter(const QString &value)                                                      \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        Q_EMIT changed();                                                                                              \
    }
ORVANE_SETTER(setMode, m_mode)
ORVANE_SETTER(setBoardId, m_boardId)
ORVANE_SETTER(setSprintId, m_sprintId)
ORVANE_SETTER(setName, m_name)
ORVANE_SETTER(setGoal, m_goal)
ORVANE_SETTER(setStartText, m_startText)
ORVANE_SETTER(setEndText, m_endText)
#undef ORVANE_SETTER

std::optional<QDateTime> CreateSprintFormController::dateOf(const QString &text)
{
    if (text.isEmpty() || text == u"None"_s)
        return std::nullopt;
    return network::SprintsApiCalls::parseDateTime(text, cloud());
}

QString CreateSprintFormController::title() const
{
    if (m_mode == u"start"_s)
        return createSprintFormLocalized(u"startSprint"_s, u"Start Sprint"_s);
    if (m_mode == u"edit"_s)
        return createSprintFormLocalized(u"editSprint"_s, u"Edit Sprint"_s);
    return createSprintFormLocalized(u"createSprint"_s, u"Create sprint"_s);
}

QString CreateSprintFormController::actionText() const
{
    if (m_mode == u"start"_s)
        return createSprintFormLocalized(u"start"_s, u"Start"_s);
    if (m_mode == u"edit"_s)
        return createSprintFormLocalized(u"update"_s, u"Update"_s);
    return createSprintFormLocalized(u"create"_s, u"Create"_s);
}

QString CreateSprintFormController::weekEnd(const QDateTime &start) const
{
    // Calendar weeks: the end keeps the start's wall-clock time across a
    // daylight-saving change.
    return network::SprintsApiCalls::dateToString(start.addDays(7 * m_weeks), cloud());
}

void CreateSprintFormController::chooseDuration(int index)
{
    if (index < 0 || index >= m_durationItems.size())
        return;
    m_durationChoice = m_durationItems.at(index);
    m_weeks = index;
    m_fixedDuration = index > 0;
    if (m_fixedDuration)
        if (const auto start = startDate())
            m_endText = weekEnd(*start);
    Q_EMIT changed();
}

void CreateSprintFormController::pickStart(int year, int month, int dayOfMonth, bool timePicked, int hour, int minute)
{
    const QDate day(year, month, dayOfMonth);
    if (!day.isValid())
        return;
    const QDateTime start(day, timePicked ? QTime(hour, minute) : QTime(0, 0));
    m_startText = network::SprintsApiCalls::dateToString(start, cloud());
    if (m_fixedDuration)
        m_endText = weekEnd(start);
    Q_EMIT changed();
}

void CreateSprintFormController::pickEnd(int year, int month, int dayOfMonth, bool timePicked, int hour, int minute)
{
    const QDate day(year, month, dayOfMonth);
    if (!day.isValid() || m_fixedDuration)
        return;
    const QDateTime end(day, timePicked ? QTime(hour, minute) : QTime(0, 0));
    m_endText = network::SprintsApiCalls::dateToString(end, cloud());
    Q_EMIT changed();
}

namespace {
void putDate(QVariantMap &out, const QString &name, QDate d)
{
    out.insert(name + u"Year"_s, d.year());
    out.insert(name + u"Month"_s, d.month());
    out.insert(name + u"Day"_s, d.day());
}
} // namespace

QVariantMap CreateSprintFormController::startPicker() const
{
    QVariantMap out{{u"hour"_s, 0}, {u"minute"_s, 0}};
    putDate(out, u"first"_s, QDate(2000, 1, 1));
    putDate(out, u"initial"_s, AppClock::today());
    putDate(out, u"last"_s, QDate(3000, 1, 1));
    return out;
}

QVariantMap CreateSprintFormController::endPicker() const
{
    const QTime now = AppClock::currentTime();
    QVariantMap out{{u"hour"_s, now.hour()}, {u"minute"_s, now.minute()}};
    putDate(out, u"last"_s, QDate(3000, 1, 1));
    if (const auto start = startDate()) {
        putDate(out, u"first"_s, start->date());
        putDate(out, u"initial"_s, start->addSecs(1).date());
    } else {
        putDate(out, u"first"_s, QDate(2000, 1, 1));
        putDate(out, u"initial"_s, AppClock::today());
    }
    return out;
}

std::optional<QString> CreateSprintFormController::validate() const
{
    const auto start = startDate();
    const auto end = endDate();
    const QString dateError = createSprintFormLocalized(u"createSprintDateError"_s, u"The start date of a sprint must be before the end date."_s);
    if (m_mode == u"create"_s) {
        if (m_name.isEmpty())
            return u"Sprint name is required"_s;
        if (start && end && *end < *start)
            return dateError;
        return std::nullopt;
    }
    if (m_mode == u"start"_s) {
        if (!start || !end)
            return u"Start Date and End Date are required"_s;
        if (*end < *start)
            return dateError;
    }
    return std::nullopt;
}

void CreateSprintFormController::showAlert(const QString &message)
{
    CommonFunctions::alertDialog(createSprintFormLocalized(u"alert"_s, u"Alert"_s), message, {}, QString(), u"ok"_s);
    Q_EMIT alert(message);
}

void CreateSprintFormController::save()
{
    if (m_busy)
        return;
    QPointer<CreateSprintFormController> self(this);
    runDetached(runSave(), u"the sprint form's save"_s);
}

QCoro::Task<> CreateSprintFormController::runSave()
{
    if (const auto message = validate()) {
        showAlert(*message);
        co_return;
    }
    QPointer<CreateSprintFormController> self(this);
    m_busy = true;
    Q_EMIT changed();
    NavigatorRoute *indicatorRoute = CommonFunctions::context() ? CommonFunctions::showTransparentLoadingIndicator() : nullptr;
    QPointer<NavigatorRoute> indicator(indicatorRoute);
    const auto closeIndicator = [&indicator] {
        if (indicator && !indicator->isCompleted())
            AppNavigator::instance()->popRoute(indicator);
    };

    if (m_mode == u"create"_s) {
        QString failure;
        bool created = false;
        try {
            auto request = network::SprintsApiCalls::setSprint(m_boardId, machineText(endDate()), m_goal, m_name,
                                                               machineText(startDate()));
            created = co_await std::move(request);
        } catch (const network::CallbackError &e) {
            failure = e.text();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        closeIndicator();
        if (!self)
            co_return;
        m_busy = false;
        Q_EMIT changed();
        if (!created) {
            // A refused create is a failure too: the form keeps its values.
            if (failure.isEmpty())
                failure = createSprintFormLocalized(u"sprintNotCreated"_s, u"The site did not create the sprint."_s);
            showAlert(network::sprintNotCreated(failure));
            co_return;
        }
        Q_EMIT finished(QVariant());
        co_return;
    }

    bool updated = false;
    QString failure;
    try {
        auto request = network::SprintsApiCalls::updateSprint(m_sprintId, m_endText, m_goal, m_name, m_startText);
        updated = co_await std::move(request);
    } catch (const network::CallbackError &e) {
        failure = e.text();
    } catch (const std::exception &e) {
        failure = network::failureWords(QString::fromUtf8(e.what()));
    }
    closeIndicator();
    if (!self)
        co_return;
    m_busy = false;
    Q_EMIT changed();
    if (!updated) {
        // The form stays open with its values; the alert says why.
        showAlert(m_mode == u"start"_s ? network::sprintNotStarted(failure) : network::sprintNotUpdated(failure));
        co_return;
    }
    Q_EMIT finished(QVariantMap{{u"endDate"_s, m_endText},
                                {u"name"_s, m_name},
                                {u"startDate"_s, m_startText},
                                {u"goal"_s, m_goal},
                                {u"startSprint"_s, m_mode == u"start"_s}});
}

} // namespace orvane::backlog

#include "moc_create_sprint_form.cpp"
