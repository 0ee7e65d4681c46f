#include "app/screens/tempo_time_sheets_screen/board_mode/timesheet_board.h"

#include "app/app_localization/app_localization.h"
#include "app/app_localization/date_forms.h"
#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/current_user_key.h"
#include "app/screens/tempo_time_sheets_screen/board_mode/timesheet_board_drop.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_entry_delete.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::tempo {

using TW = TimesheetWeek;

namespace {

qint64 secondsOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return qint64(std::trunc(value.toDouble()));
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? n : 0;
}

QString idText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return QString::number(qint64(value.toDouble()));
    return value.toString();
}

QVariant firstPresent(const QVariantMap &m, std::initializer_list<const char *> keys)
{
    for (const char *k : keys) {
        const QVariant v = m.value(QString::fromLatin1(k));
        if (v.isValid() && !v.isNull())
            return v;
    }
    return {};
}

} // namespace

TimesheetBoard::TimesheetBoard(QObject *parent) : QObject(parent)
{
    m_loader.setReuseConfiguration(true);
    connect(&m_loader, &TimesheetWeekLoader::changed, this, &TimesheetBoard::onLoaderChanged);
}

bool TimesheetBoard::loading() const { return !m_started || m_loader.firstLoading() || m_loader.reloading(); }

void TimesheetBoard::start()
{
    try {
        m_displayLocale = local_data::SharedPreferenceWrapper::getLocale();
    } catch (const std::exception &) {
    }
    m_loader.setDisplayLocale(m_displayLocale);
    m_started = true;
    // Reads the Tempo locale, then loads today's week with the configuration.
    m_loader.start();
}

void TimesheetBoard::getData(const QString &fromDate, const QString &toDate)
{
    m_started = true;
    m_loader.getData(fromDate, toDate, false, false);
}

QCoro::Task<> TimesheetBoard::load(QString fromDate, QString toDate, bool isInit)
{
    m_started = true;
    co_await m_loader.loadList(fromDate, toDate, isInit, false);
}

int TimesheetBoard::weekStart() const
{
    return TW::calendarStartDay(m_loader.configuration().value(u"weekStart"_s).toInt());
}

QDate TimesheetBoard::weekStartOf(const QDate &day, int weekStart)
{
    const int start = TW::calendarStartDay(weekStart);
    return day.addDays(-((day.dayOfWeek() - start + 7) % 7));
}

void TimesheetBoard::moveWeek(int days)
{
    const QDate first = TW::fromDayKey(weekFirst()).addDays(days);
    getData(TW::dayKey(first), TW::dayKey(first.addDays(6)));
}

void TimesheetBoard::pickDate(const QString &day)
{
    const QDate picked = TW::fromDayKey(day);
    if (!picked.isValid())
        return;
    const QDate first = weekStartOf(picked, weekStart());
    getData(TW::dayKey(first), TW::dayKey(first.addDays(6)));
}

QString TimesheetBoard::rangeTextOf(const QDate &first, const QDate &last)
{
    // The month names of the app's language, not the system's.
    const QLocale locale = localization::languageLocale();
    return locale.toString(first, u"MMM d - "_s) + u" "_s + locale.toString(last, u"MMM d, yyyy"_s);
}

QString TimesheetBoard::rangeText() const
{
    return rangeTextOf(TW::fromDayKey(weekFirst()), TW::fromDayKey(weekLast()));
}

QString TimesheetBoard::totalsText() const
{
    qint64 required = 0;
    for (const QVariant &d : std::as_const(m_days))
        required += secondsOf(d.toMap().value(u"requiredSeconds"_s));
    return CommonFunctions::calculateTimeSpent(m_weekLogged, tempoLocale()) + u" / "_s +
           CommonFunctions::calculateTimeSpent(required, tempoLocale());
}

void TimesheetBoard::onLoaderChanged()
{
    const bool done = !m_loader.firstLoading() && !m_loader.reloading() && !m_loader.error();
    if (done && m_loader.generation() != m_shownGeneration) {
        m_shownGeneration = m_loader.generation();
        showDays(m_loader.days());
    }
    Q_EMIT changed();
}

void TimesheetBoard::showDays(const QVariantList &days)
{
    m_days = days;
    m_weekLogged = 0;
    for (const QVariant &d : std::as_const(m_days))
        m_weekLogged += secondsOf(d.toMap().value(u"timeSpent"_s));
    rebuildColumns();
}

void TimesheetBoard::deleteEntry(const QString &kind, const QString &itemId)
{
    QPointer<TimesheetBoard> self(this);
    TimesheetEntryDelete::confirm(kind, [self, kind, itemId] {
        if (self)
            runDetached(self->runDelete(kind, itemId), u"deleting a Tempo entry"_s);
    });
}

QCoro::Task<> TimesheetBoard::runDelete(QString kind, QString itemId)
{
    if (m_deleteRunning || m_dropRunning)
        co_return;
    QPointer<TimesheetBoard> self(this);
    m_deleteRunning = true;
    // Cancel on the indicator's long wait stops the wait, not the deletion:
    // Tempo is then read back, and a deletion it takes later has the week
    // read again.
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    QPointer<NavigatorRoute> indicator(TimesheetEntryDelete::showIndicator(kind, wait));
    std::function<void()> lateDeleted = [self] {
        if (self)
            self->reloadWeek();
    };
    const quint64 generation = m_shownGeneration;
    const TimesheetEntryDelete::Result result = co_await TimesheetEntryDelete::run(m_days, kind, itemId, wait, std::move(lateDeleted));
    if (indicator && !indicator->isCompleted())
        AppNavigator::instance()->popRoute(indicator);
    if (!self)
        co_return;
    m_deleteRunning = false;
    // A week loaded meanwhile already comes without the deleted item.
    if (result.outcome == TimesheetEntryDelete::Outcome::Deleted && generation == m_shownGeneration) {
        showDays(result.days);
        Q_EMIT changed();
    }
    if (!result.toast.isEmpty())
        CommonFunctions::showToast(result.toast);
}

void TimesheetBoard::rebuildColumns()
{
    const QString locale = tempoLocale();
    const QString of = localization::AppLocalization::current()->text(u"of"_s, u"of"_s);
    QVariantList columns;
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        const QVariantMap day = m_days.at(i).toMap();
        const QString dayKey = day.value(u"dateFormatted"_s).toString();
        const qint64 spent = secondsOf(day.value(u"timeSpent"_s));
        const qint64 required = secondsOf(day.value(u"requiredSeconds"_s));
        QVariantList worklogs;
        for (const QVariant &w : day.value(u"issues"_s).toList()) {
            const QVariantMap item = w.toMap();
            const QVariantMap issue = item.value(u"issue"_s).toMap();
            const QString icon = issue.value(u"issueType"_s).toMap().value(u"iconUrl"_s).toString();
            worklogs.append(QVariantMap{
                {u"kind"_s, u"worklog"_s},
                {u"id"_s, TimesheetBoardDrop::worklogId(item)},
                {u"dayKey"_s, dayKey},
                {u"title"_s, issue.value(u"summary"_s).toString()},
                {u"key"_s, issue.value(u"key"_s).toString()},
                {u"iconUrl"_s, icon.isEmpty() ? QString() : CommonFunctions::getImageUrl(icon)},
                {u"duration"_s, CommonFunctions::calculateTimeSpent(secondsOf(item.value(u"timeSpentSeconds"_s)), locale)},
                {u"item"_s, item}});
        }
        QVariantList plans;
        for (const QVariant &p : day.value(u"plans"_s).toList()) {
            const QVariantMap item = p.toMap();
            const QVariantMap info = item.value(u"planItemInfo"_s).toMap();
            QString type = item.value(u"planItemType"_s).toString();
            if (type.isEmpty())
                type = item.value(u"planItem"_s).toMap().value(u"type"_s).toString();
            const qint64 perDay = secondsOf(firstPresent(item, {"plannedSecondsPerDay", "secondsPerDay", "timePlannedSeconds"}));
            plans.append(QVariantMap{
                {u"kind"_s, u"plan"_s},
                {u"id"_s, TimesheetBoardDrop::planId(item)},
                {u"dayKey"_s, dayKey},
                {u"planType"_s, type},
                {u"title"_s, type == u"PROJECT"_s ? info.value(u"name"_s).toString() : info.value(u"summary"_s).toString()},
                {u"key"_s, idText(info.value(u"key"_s))},
                {u"iconUrl"_s, QString()},
                {u"duration"_s, CommonFunctions::calculateTimeSpent(perDay, locale)},
                {u"item"_s, item}});
        }
        columns.append(QVariantMap{
            {u"index"_s, int(i)},
            {u"dayKey"_s, dayKey},
            {u"day"_s, day.value(u"day"_s)},
            {u"date"_s, day.value(u"date"_s)},
            {u"holiday"_s, day.value(u"type"_s).toString() == u"HOLIDAY"_s},
            {u"timeText"_s, QString(CommonFunctions::calculateTimeSpent(spent, locale) + u' ' + of + u' ' +
                                    CommonFunctions::calculateTimeSpent(required, locale))},
            {u"progress"_s, std::clamp(double(spent) / double(required == 0 ? 1 : required), 0.0, 1.0)},
            {u"worklogs"_s, worklogs},
            {u"plans"_s, plans}});
    }
    m_columns = columns;
}

void TimesheetBoard::dragStarted()
{
    m_dragging = true;
    Q_EMIT dragChanged();
}

void TimesheetBoard::dragCancelled()
{
    if (m_dropRunning)
        return;
    m_hovered = -1;
    m_dragging = false;
    Q_EMIT dragChanged();
}

void TimesheetBoard::setHoveredColumn(int index)
{
    if (m_hovered == index)
        return;
    m_hovered = index;
    Q_EMIT dragChanged();
}

qreal TimesheetBoard::autoScrollStep(qreal x, qreal left, qreal width, qreal offset, qreal maxOffset)
{
    if (x < left + 100)
        offset = std::max<qreal>(0, offset - 7);
    if (x > left + width - 100)
        offset = std::min<qreal>(std::max<qreal>(0, maxOffset), offset + 7);
    return offset;
}

void TimesheetBoard::drop(const QString &sourceDay, const QString &kind, const QString &itemId, int targetIndex)
{
    runDetached(runDrop(sourceDay, kind, itemId, targetIndex), u"moving a card to another day"_s);
}

QCoro::Task<> TimesheetBoard::runDrop(QString sourceDay, QString kind, QString itemId, int targetIndex)
{
    if (m_dropRunning)
        co_return;
    QPointer<TimesheetBoard> self(this);
    m_dropRunning = true;
    m_dragging = true;
    Q_EMIT dragChanged();
    // Cancel on the indicator's long wait stops the wait, not the deletion:
    // Tempo is then read back, and a deletion it takes later has the week
    // read again.
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    QPointer<NavigatorRoute> indicator(TimesheetEntryDelete::showIndicator(kind, wait));
    std::function<void()> lateDeleted = [self] {
        if (self)
            self->reloadWeek();
    };

    const auto acc = network::CurrentAccount::get().value_or(network::ActiveAccount{});
    DropAccount account{acc.isCloud, acc.accountId, network::CurrentUserKey::orUserName(acc.username)};
    const quint64 generation = m_shownGeneration;
    const TimesheetBoardDrop::Result result =
        co_await TimesheetBoardDrop::run(m_days, sourceDay, kind, itemId, targetIndex, account);

    if (indicator && !indicator->isCompleted())
        AppNavigator::instance()->popRoute(indicator);
    if (!self)
        co_return;
    if (result.outcome == TimesheetBoardDrop::Outcome::Moved && generation == m_shownGeneration) {
        m_days = result.days;
        rebuildColumns();
        Q_EMIT changed();
    }
    if (!result.toast.isEmpty())
        CommonFunctions::showToast(result.toast);
    m_dropRunning = false;
    m_hovered = -1;
    m_dragging = false;
    Q_EMIT dragChanged();
}

} // namespace orvane::tempo

#include "moc_timesheet_board.cpp"
