#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week_loader.h"
#include "app/app_util/app_clock.h"

#include "app/app_localization/app_localization.h"
#include "app/app_localization/date_forms.h"
#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/current_user_key.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/projects/projects_api_calls.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"
#include "app/network/tempo_responses/tempo_models.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/screens/tempo_time_sheets_screen/board_mode/timesheet_board_drop.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/tempo_user_key.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_entry_delete.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcTempoUserKey)

namespace orvane::tempo {

using network::ApiResponse;
using network::TempoApiCalls;
using TW = TimesheetWeek;

namespace {

// A step of a load that cannot go on.
struct LoadFailed {
    QString why;
};

network::ActiveAccount timesheetWeekLoaderAccount() { return network::CurrentAccount::get().value_or(network::ActiveAccount{}); }

models::tempo::TempoAccount tempoAccount()
{
    const auto a = timesheetWeekLoaderAccount();
    return {a.isCloud, a.baseUrl, a.accountId};
}

QList<QString> workerIds()
{
    const auto a = timesheetWeekLoaderAccount();
    if (a.isCloud)
        return {a.accountId};
    return {network::CurrentUserKey::orUserName(a.username)};
}

// The parsed body of a 200 reply; absent for anything else.
std::optional<QVariant> timesheetWeekLoaderOkBody(const TempoApiCalls::Reply &reply)
{
    if (!reply || reply->statusCode != 200)
        return std::nullopt;
    auto parsed = json::JsonValue::parse(reply->body);
    if (parsed.isLeft())
        return std::nullopt;
    return parsed.rightValue().toVariant();
}

QVariantList listOf(const QVariant &value, const QString &what)
{
    if (value.typeId() != QMetaType::QVariantList)
        throw LoadFailed{what + u" is not a list"_s};
    return value.toList();
}

// Cloud: the body's "results"; Data Center: the body itself.
QVariantList itemsOf(const QVariant &body, bool cloud, const QString &what)
{
    if (cloud) {
        if (body.typeId() != QMetaType::QVariantMap)
            throw LoadFailed{what + u" is not an object"_s};
        return listOf(body.toMap().value(u"results"_s), what);
    }
    return listOf(body, what);
}

QVariantList scheduleEntries(const QVariant &body, bool cloud)
{
    if (cloud)
        return itemsOf(body, true, u"the schedule"_s);
    const QVariantList outer = listOf(body, u"the schedule"_s);
    if (outer.isEmpty() || outer.first().typeId() != QMetaType::QVariantMap)
        throw LoadFailed{u"the schedule has no days"_s};
    return listOf(outer.first().toMap().value(u"days"_s), u"the schedule's days"_s);
}

qint64 integerOf(const QVariant &value)
{
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (ok)
        return n;
    const double d = value.toDouble(&ok);
    return ok ? qint64(d) : 0;
}

bool timesheetWeekLoaderIsDigits(const QString &text)
{
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    return digits.match(text).hasMatch();
}

QString timesheetWeekLoaderIdText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.canConvert<qlonglong>() && value.isValid() && !value.isNull())
        return QString::number(value.toLongLong());
    return {};
}

QString planType(const QVariantMap &plan)
{
    const QString dc = plan.value(u"planItemType"_s).toString();
    return dc.isEmpty() ? plan.value(u"planItem"_s).toMap().value(u"type"_s).toString() : dc;
}

QString timesheetWeekLoaderPlanItemId(const QVariantMap &plan)
{
    const QString id = timesheetWeekLoaderIdText(plan.value(u"planItem"_s).toMap().value(u"id"_s));
    return id.isEmpty() ? timesheetWeekLoaderIdText(plan.value(u"planItemId"_s)) : id;
}

QVariantMap timesheetWeekLoaderNormalisedIssue(const QVariant &raw, const models::tempo::TempoAccount &acc)
{
    if (raw.typeId() != QMetaType::QVariantMap)
        return {};
    const json::JsonValue value = json::JsonValue::fromVariant(raw);
    const auto issue = models::tempo::TempoIssue::fromJson(value.node(), acc);
    return issue.toJson().toVariant().toMap();
}

std::optional<QVariantMap> planInfoFrom(const QVariant &raw)
{
    try {
        const json::JsonValue value = json::JsonValue::fromVariant(raw);
        return models::tempo::TempoPlan::fromJson(value.node()).toJson().toVariant().toMap();
    } catch (const std::exception &e) {
        qCDebug(lcTempoUserKey) << "a plan item could not be read:" << e.what();
        return std::nullopt;
    }
}

QString textOf(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

QString dayLabel(int weekday) { return textOf(TW::dayLabelKey(weekday), TW::dayLabelFallback(weekday)); }

// A day of the schedule as the week views read it, with no worklogs or plans
// yet; `actualDate` is the day's start in the form its view wants.
QVariantMap timesheetWeekLoaderDay(const QVariantMap &entry, QDate d, const QLocale &locale, const QVariant &actualDate)
{
    return QVariantMap{{u"day"_s, dayLabel(d.dayOfWeek())},
                       {u"dateFormatted"_s, TW::dayKey(d)},
                       {u"timeSpent"_s, qint64(0)},
                       {u"issues"_s, QVariantList()},
                       {u"date"_s, locale.toString(d, u"dd.MM"_s)},
                       {u"actualDate"_s, actualDate},
                       {u"plans"_s, QVariantList()},
                       {u"openDay"_s, entry.value(u"openDay"_s)},
                       {u"requiredSeconds"_s, integerOf(entry.value(u"requiredSeconds"_s))},
                       {u"type"_s, entry.value(u"type"_s)}};
}

// Puts a worklog under its day: among the day's issues, its time added to the day's.
void timesheetWeekLoaderAddWorklog(QVariant &day, const QVariantMap &item)
{
    QVariantMap map = day.toMap();
    QVariantList issues = map.value(u"issues"_s).toList();
    issues.append(item);
    map.insert(u"issues"_s, issues);
    map.insert(u"timeSpent"_s, integerOf(map.value(u"timeSpent"_s)) + integerOf(item.value(u"timeSpentSeconds"_s)));
    day = map;
}

QDateTime localStart(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid()) {
        const QDate d = TW::dayOfDateText(text);
        if (d.isValid())
            t = d.startOfDay();
    }
    if (t.isValid())
        t.setTimeSpec(Qt::LocalTime);
    return t;
}

} // namespace

TimesheetWeekLoader::TimesheetWeekLoader(QObject *parent) : QObject(parent)
{
    m_selected = m_focused = m_weekFirst = m_weekLast = todayDate();
}

bool TimesheetWeekLoader::isCloud() const { return timesheetWeekLoaderAccount().isCloud; }

QLocale TimesheetWeekLoader::displayLocale() const
{
    return m_displayLocale.isEmpty() ? localization::languageLocale() : localization::localeOfLanguage(m_displayLocale);
}

QString TimesheetWeekLoader::weekFirst() const { return TW::dayKey(m_weekFirst); }
QString TimesheetWeekLoader::weekLast() const { return TW::dayKey(m_weekLast); }
QString TimesheetWeekLoader::selectedDay() const { return TW::dayKey(m_selected); }
QString TimesheetWeekLoader::focusedDay() const { return TW::dayKey(m_focused); }

QString TimesheetWeekLoader::monthTitle() const
{
    const QString month = displayLocale().standaloneMonthName(m_focused.month(), QLocale::LongFormat);
    // Month names shorter than three letters are shown whole.
    return month.left(3) + u' ' + QString::number(m_focused.year());
}

QVariantList TimesheetWeekLoader::stripDays() const
{
    QVariantList out;
    const WeekRange week = TW::weekOf(m_focused, m_calendarStartDay);
    const QLocale locale = displayLocale();
    for (int i = 0; i < 7; ++i) {
        const QDate d = week.first.addDays(i);
        out.append(QVariantMap{{u"key"_s, TW::dayKey(d)},
                               {u"number"_s, d.day()},
                               {u"weekday"_s, locale.dayName(d.dayOfWeek(), QLocale::ShortFormat)},
                               {u"selected"_s, d == m_selected},
                               {u"labelSelected"_s, d.day() == m_selected.day()},
                               {u"today"_s, d == todayDate()}});
    }
    return out;
}

double TimesheetWeekLoader::progress() const
{
    const qint64 required = m_shownRequired == 0 ? 1 : m_shownRequired;
    return std::clamp(double(m_shownLogged) / double(required), 0.0, 1.0);
}

QString TimesheetWeekLoader::linearProgressLogged(const QString &locale, qint64 logged)
{
    return logged == 0 ? u"0h"_s : CommonFunctions::calculateTimeSpent(logged, locale);
}

QString TimesheetWeekLoader::linearProgressRequired(const QString &locale, qint64 required)
{
    return CommonFunctions::calculateTimeSpent(required, locale);
}

QString TimesheetWeekLoader::installTempoUrl()
{
    const auto a = timesheetWeekLoaderAccount();
    return a.baseUrl + (a.isCloud ? u"/jira/marketplace/discover/app/is.origo.jira.tempo-plugin"_s
                                  : u"/plugins/servlet/upm/marketplace/search?q=tempo"_s);
}

void TimesheetWeekLoader::openInstallTempo()
{
    CommonFunctions().showWebView(installTempoUrl(), textOf(u"installTempo"_s, u"Install Tempo"_s), false);
}

// ---- list view ------------------------------------------------------------

void TimesheetWeekLoader::start()
{
    try {
        m_showOnboardingTips = local_data::SharedPreferenceWrapper::getShowTempoListViewOnboardingTips();
        m_tempoLocale = CommonFunctions::getLanguageSelected();
        if (m_displayLocale.isEmpty())
            m_displayLocale = local_data::SharedPreferenceWrapper::getLocale();
    } catch (const std::exception &e) {
        qCDebug(lcTempoUserKey) << "the locales could not be read:" << e.what();
    }
    Q_EMIT changed();
    getData({}, {}, true, false);
}

void TimesheetWeekLoader::getData(const QString &fromDate, const QString &toDate, bool isInit, bool isTodayPressed)
{
    runDetached(loadList(fromDate, toDate, isInit, isTodayPressed), u"loading the timesheet week"_s);
}

void TimesheetWeekLoader::today()
{
    m_weekChanging = true;
    m_selected = m_focused = todayDate();
    Q_EMIT changed();
    const WeekRange week = TW::weekOf(todayDate(), m_calendarStartDay);
    runDetached(loadList(TW::dayKey(week.first), TW::dayKey(week.last), false, true), u"loading today's week"_s);
}

void TimesheetWeekLoader::pickDate(const QString &day)
{
    const QDate picked = TW::fromDayKey(day);
    if (!picked.isValid())
        return;
    m_weekChanging = true;
    m_selected = m_focused = picked;
    Q_EMIT changed();
    const WeekRange week = TW::weekOf(picked, m_calendarStartDay);
    runDetached(loadList(TW::dayKey(week.first), TW::dayKey(week.last), false, false), u"loading a picked week"_s);
}

void TimesheetWeekLoader::swipeWeek(int direction)
{
    if (m_weekChanging || direction == 0)
        return;
    const int days = direction > 0 ? 7 : -7;
    m_weekFirst = m_weekFirst.addDays(days);
    m_weekLast = m_weekLast.addDays(days);
    m_selected = m_focused = m_focused.addDays(days);
    Q_EMIT changed();
    getData(weekFirst(), weekLast());
}

void TimesheetWeekLoader::selectDay(const QString &day)
{
    const QDate d = TW::fromDayKey(day);
    if (!d.isValid() || d == m_selected)
        return;
    m_selected = d;
    m_focused = d;
    showSelectedDay();
    Q_EMIT changed();
}

void TimesheetWeekLoader::setShowOnboardingTips()
{
    try {
        local_data::SharedPreferenceWrapper::setShowTempoListViewOnboardingTips();
    } catch (const std::exception &e) {
        qCDebug(lcTempoUserKey) << "the hint flag was not stored:" << e.what();
    }
}

void TimesheetWeekLoader::deleteEntry(const QString &kind, const QString &itemId)
{
    QPointer<TimesheetWeekLoader> self(this);
    TimesheetEntryDelete::confirm(kind, [self, kind, itemId] {
        if (self)
            runDetached(self->runDelete(kind, itemId), u"deleting a Tempo entry"_s);
    });
}

QCoro::Task<> TimesheetWeekLoader::runDelete(QString kind, QString itemId)
{
    if (m_deleteRunning)
        co_return;
    QPointer<TimesheetWeekLoader> self(this);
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
    const quint64 generation = m_generation;
    const TimesheetEntryDelete::Result result = co_await TimesheetEntryDelete::run(m_days, kind, itemId, wait, std::move(lateDeleted));
    if (indicator && !indicator->isCompleted())
        AppNavigator::instance()->popRoute(indicator);
    if (!self)
        co_return;
    m_deleteRunning = false;
    // A week loaded meanwhile already comes without the deleted item.
    if (result.outcome == TimesheetEntryDelete::Outcome::Deleted && generation == m_generation) {
        m_days = result.days;
        showSelectedDay();
        Q_EMIT changed();
    }
    if (!result.toast.isEmpty())
        CommonFunctions::showToast(result.toast);
}

QVariantMap TimesheetWeekLoader::worklogCard(const QVariantMap &worklog) const
{
    const QVariantMap issue = worklog.value(u"issue"_s).toMap();
    const qint64 spent = integerOf(worklog.value(u"timeSpentSeconds"_s));
    QString description = worklog.value(u"description"_s).toString();
    if (description.isEmpty())
        description = worklog.value(u"comment"_s).toString();
    QString range;
    if (!isCloud()) {
        const QDateTime start = localStart(worklog.value(u"dateStarted"_s).toString());
        if (start.isValid()) {
            const QLocale locale(m_tempoLocale);
            range = locale.toString(start.time(), QLocale::ShortFormat) + u" - "_s +
                    locale.toString(start.addSecs(spent).time(), QLocale::ShortFormat);
        }
    }
    const QString icon = issue.value(u"issueType"_s).toMap().value(u"iconUrl"_s).toString();
    return {{u"kind"_s, u"worklog"_s},
            {u"id"_s, TimesheetBoardDrop::worklogId(worklog)},
            {u"title"_s, issue.value(u"summary"_s).toString()},
            {u"description"_s, description},
            {u"key"_s, issue.value(u"key"_s).toString()},
            {u"iconUrl"_s, icon.isEmpty() ? QString() : CommonFunctions::getImageUrl(icon)},
            {u"timeRange"_s, range},
            {u"duration"_s, CommonFunctions::calculateTimeSpent(spent, m_tempoLocale)},
            {u"item"_s, worklog}};
}

QVariantMap TimesheetWeekLoader::planCard(const QVariantMap &plan) const
{
    const QVariantMap info = plan.value(u"planItemInfo"_s).toMap();
    const QString type = planType(plan);
    QString title = type == u"PROJECT"_s ? info.value(u"name"_s).toString() : info.value(u"summary"_s).toString();
    QString key = info.value(u"key"_s).toString();
    if (key.isEmpty())
        key = info.value(u"name"_s).toString();
    QString description = plan.value(u"description"_s).toString();
    if (description.isEmpty())
        description = plan.value(u"planDescription"_s).toString();
    const QVariant perDay = plan.contains(u"plannedSecondsPerDay"_s) ? plan.value(u"plannedSecondsPerDay"_s)
                                                                     : plan.value(u"timePlannedSeconds"_s);
    QString range;
    if (!isCloud()) {
        const QLocale locale(m_tempoLocale);
        const QDateTime start = localStart(plan.value(u"planStart"_s, plan.value(u"start"_s)).toString());
        const QDateTime end = localStart(plan.value(u"planEnd"_s, plan.value(u"end"_s)).toString());
        if (start.isValid() && end.isValid())
            range = locale.toString(start.time(), QLocale::ShortFormat) + u" - "_s +
                    locale.toString(end.time(), QLocale::ShortFormat);
    }
    return {{u"kind"_s, u"plan"_s},
            {u"id"_s, TimesheetBoardDrop::planId(plan)},
            {u"planType"_s, type},
            {u"title"_s, title},
            {u"description"_s, description},
            {u"key"_s, key},
            {u"timeRange"_s, range},
            {u"duration"_s, CommonFunctions::calculateTimeSpent(integerOf(perDay), m_tempoLocale)},
            {u"item"_s, plan}};
}

void TimesheetWeekLoader::showSelectedDay()
{
    m_shownCards.clear();
    m_shownWorklogCount = 0;
    m_shownLogged = 0;
    m_shownRequired = 1;
    const QString key = selectedDay();
    for (const QVariant &v : std::as_const(m_days)) {
        const QVariantMap day = v.toMap();
        if (day.value(u"dateFormatted"_s).toString() != key)
            continue;
        const QVariantList worklogs = day.value(u"issues"_s).toList();
        for (const QVariant &w : worklogs)
            m_shownCards.append(worklogCard(w.toMap()));
        for (const QVariant &p : day.value(u"plans"_s).toList())
            m_shownCards.append(planCard(p.toMap()));
        m_shownWorklogCount = int(worklogs.size());
        m_shownLogged = integerOf(day.value(u"timeSpent"_s));
        m_shownRequired = integerOf(day.value(u"requiredSeconds"_s));
        return;
    }
}

QCoro::Task<> TimesheetWeekLoader::loadList(QString fromDate, QString toDate, bool isInit, bool isTodayPressed)
{
    QPointer<TimesheetWeekLoader> self(this);
    const quint64 gen = ++m_generation;
    if (isInit) {
        m_firstLoading = true;
    } else {
        m_error = false;
        m_reloading = true;
    }
    Q_EMIT changed();
    const bool cloud = isCloud();
    const auto acc = tempoAccount();
    QVariantList days;
    auto stale = [&] { return !self || gen != m_generation; };

    try {
        // The first load names the user by the key the host fetches.
        co_await TempoUserKey::ensure();
        if (stale())
            co_return;

        // 1. The first weekday (the board asks once per view).
        const QVariantMap monday{{u"weekStart"_s, 1}};
        if (!m_reuseConfiguration || isInit || m_configuration.isEmpty()) {
            const TempoApiCalls::Reply config = co_await TempoApiCalls::getTempoGlobalConfiguration();
            if (stale())
                co_return;
            if (!config || config->statusCode == 401) {
                m_configuration = monday;
                throw LoadFailed{u"no configuration"_s};
            }
            const auto configBody = timesheetWeekLoaderOkBody(config);
            m_configuration = configBody && configBody->typeId() == QMetaType::QVariantMap ? configBody->toMap() : monday;
        }
        const QVariant weekStartValue = m_configuration.value(u"weekStart"_s);
        const int weekStart = weekStartValue.canConvert<int>() ? weekStartValue.toInt() : 1;
        m_calendarStartDay = TW::calendarStartDay(weekStart);

        // 2. The week.
        const bool noDates = fromDate.isEmpty() && toDate.isEmpty();
        const QDate base = fromDate.isEmpty() ? todayDate() : TW::fromDayKey(fromDate);
        const WeekRange week = TW::weekOf(base.isValid() ? base : todayDate(), weekStart, isTodayPressed);
        m_weekFirst = week.first;
        m_weekLast = week.last;
        const QString from = fromDate.isEmpty() ? TW::dayKey(week.first) : fromDate;
        const QString to = toDate.isEmpty() ? TW::dayKey(week.last) : toDate;

        // 3. The schedule: one record per day.
        const QList<QString> workers = workerIds();
        const TempoApiCalls::Reply schedule = co_await TempoApiCalls::getTempoTimeSheetsDays(from, to, workers);
        if (stale())
            co_return;
        const auto scheduleBody = timesheetWeekLoaderOkBody(schedule);
        if (!scheduleBody)
            throw LoadFailed{u"no schedule"_s};
        QHash<QString, int> byDay;
        const QLocale tempo(m_tempoLocale);
        for (const QVariant &e : scheduleEntries(*scheduleBody, cloud)) {
            const QVariantMap entry = e.toMap();
            const QDate d = TW::dayOfDateText(entry.value(u"date"_s).toString());
            if (!d.isValid())
                throw LoadFailed{u"a schedule day without a date"_s};
            byDay.insert(TW::dayKey(d), int(days.size()));
            days.append(timesheetWeekLoaderDay(entry, d, tempo, d.startOfDay().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s)));
        }

        // 4. The worklogs under their day.
        const TempoApiCalls::Reply worklogs = co_await TempoApiCalls::getTempoTimeSheets(from, to);
        if (stale())
            co_return;
        const auto worklogBody = timesheetWeekLoaderOkBody(worklogs);
        if (!worklogBody)
            throw LoadFailed{u"no worklogs"_s};
        for (const QVariant &w : itemsOf(*worklogBody, cloud, u"the worklogs"_s)) {
            QVariantMap item = w.toMap();
            const QDate d = TW::dayOfDateText(item.value(cloud ? u"startDate"_s : u"dateStarted"_s).toString());
            const auto at = byDay.constFind(TW::dayKey(d));
            if (at == byDay.constEnd())
                throw LoadFailed{u"a worklog outside the schedule"_s};
            if (!cloud)
                item.insert(u"issue"_s, timesheetWeekLoaderNormalisedIssue(item.value(u"issue"_s), acc));
            timesheetWeekLoaderAddWorklog(days[*at], item);
        }

        // 5. The plans under their first day.
        const TempoApiCalls::Reply plans = co_await TempoApiCalls::getTempoPlansTimeSheets(from, to, workers);
        if (stale())
            co_return;
        const auto planBody = timesheetWeekLoaderOkBody(plans);
        if (!planBody)
            throw LoadFailed{u"no plans"_s};
        for (const QVariant &p : itemsOf(*planBody, cloud, u"the plans"_s)) {
            const QVariantMap item = p.toMap();
            QString start = item.value(cloud ? u"startDate"_s : u"planStart"_s).toString();
            if (start.isEmpty())
                start = item.value(u"start"_s).toString();
            const auto at = byDay.constFind(TW::dayKey(TW::dayOfDateText(start)));
            if (at == byDay.constEnd()) {
                // Tempo lists every plan that overlaps the week, so a plan begun in
                // an earlier week comes too: it stands under its start day alone,
                // which this week does not show, and the rest of the week still loads.
                qCDebug(lcTempoUserKey).noquote() << u"a plan starting on "_s + start + u" is not in the shown week"_s;
                continue;
            }
            QVariantMap day = days.at(*at).toMap();
            QVariantList list = day.value(u"plans"_s).toList();
            list.append(item);
            day.insert(u"plans"_s, list);
            days[*at] = day;
        }

        // 6. Cloud: the issues and projects behind the bare ids.
        if (cloud) {
            QStringList issueIds;
            QStringList projectIds;
            for (const QVariant &v : std::as_const(days)) {
                const QVariantMap day = v.toMap();
                for (const QVariant &w : day.value(u"issues"_s).toList()) {
                    const QString id = timesheetWeekLoaderIdText(w.toMap().value(u"issue"_s).toMap().value(u"id"_s));
                    if (timesheetWeekLoaderIsDigits(id) && !issueIds.contains(id))
                        issueIds << id;
                }
                for (const QVariant &p : day.value(u"plans"_s).toList()) {
                    const QVariantMap plan = p.toMap();
                    const QString id = timesheetWeekLoaderPlanItemId(plan);
                    QStringList &ids = planType(plan) == u"PROJECT"_s ? projectIds : issueIds;
                    if (timesheetWeekLoaderIsDigits(id) && !ids.contains(id) && (planType(plan) == u"PROJECT"_s || planType(plan) == u"ISSUE"_s))
                        ids << id;
                }
            }
            QHash<QString, QVariant> issuesById;
            if (!issueIds.isEmpty()) {
                const QString jql = u"issue in ("_s + issueIds.join(u',') + u")"_s;
                std::optional<QString> token;
                for (int page = 0; page < 100; ++page) {
                    const QString label = u"Tempo Time Sheets"_s;
                    std::optional<QStringList> fields;
                    std::optional<qint64> startAt;
                    const auto outcome = co_await network::IssuesApiCalls::getTasksList(label, jql, fields, startAt, token);
                    if (stale())
                        co_return;
                    if (!outcome || !std::holds_alternative<responses::issue::IssueList>(*outcome)) {
                        qCDebug(lcTempoUserKey) << "the worklog issues could not be searched";
                        break;
                    }
                    const auto &list = std::get<responses::issue::IssueList>(*outcome);
                    for (const auto &issue : list.issues)
                        if (issue.id)
                            issuesById.insert(*issue.id, issue.toJson().toVariant());
                    if (!list.nextPageToken || list.nextPageToken->isEmpty() || list.issues.isEmpty())
                        break;
                    token = list.nextPageToken;
                }
            }
            QHash<QString, QVariant> projectsById;
            if (!projectIds.isEmpty()) {
                QVariant reply;
                try {
                    reply = co_await network::ProjectsApiCalls::getListOfProjectsInCloudUsingIds(projectIds);
                } catch (const std::exception &e) {
                    qCDebug(lcTempoUserKey) << "the plan projects could not be fetched:" << e.what();
                }
                if (stale())
                    co_return;
                const auto response = network::mapping::responseIn(reply);
                const auto body = response ? timesheetWeekLoaderOkBody(*response) : std::nullopt;
                if (body)
                    for (const QVariant &v : body->toMap().value(u"values"_s).toList())
                        projectsById.insert(timesheetWeekLoaderIdText(v.toMap().value(u"id"_s)), v);
            }
            for (QVariant &v : days) {
                QVariantMap day = v.toMap();
                QVariantList issues = day.value(u"issues"_s).toList();
                for (QVariant &w : issues) {
                    QVariantMap item = w.toMap();
                    const QVariantMap bare = item.value(u"issue"_s).toMap();
                    const auto found = issuesById.constFind(timesheetWeekLoaderIdText(bare.value(u"id"_s)));
                    // An issue the search did not return keeps its bare id.
                    item.insert(u"issue"_s, found != issuesById.constEnd() ? timesheetWeekLoaderNormalisedIssue(*found, acc) : bare);
                    w = item;
                }
                QVariantList planList = day.value(u"plans"_s).toList();
                for (QVariant &p : planList) {
                    QVariantMap plan = p.toMap();
                    const QString type = planType(plan);
                    const QString id = timesheetWeekLoaderPlanItemId(plan);
                    std::optional<QVariantMap> info;
                    if (type == u"ISSUE"_s && issuesById.contains(id))
                        info = planInfoFrom(issuesById.value(id));
                    else if (type == u"PROJECT"_s && projectsById.contains(id))
                        info = planInfoFrom(projectsById.value(id));
                    if (info)
                        plan.insert(u"planItemInfo"_s, *info);
                    p = plan;
                }
                day.insert(u"issues"_s, issues);
                day.insert(u"plans"_s, planList);
                v = day;
            }
        }

        // 7. Shown.
        m_days = days;
        m_firstLoading = false;
        m_reloading = false;
        // A reload without dates loads today's week, so today is selected.
        if ((!fromDate.isEmpty() && !toDate.isEmpty() && isTodayPressed) || noDates)
            m_selected = m_focused = todayDate();
        if (m_selected < m_weekFirst || m_selected > m_weekLast)
            m_selected = m_focused = m_weekFirst;
        showSelectedDay();
        m_weekChanging = false;
        Q_EMIT changed();
    } catch (const LoadFailed &f) {
        if (stale())
            co_return;
        qCInfo(lcTempoUserKey).noquote() << u"the timesheet week did not load: "_s + f.why;
        m_days = days;
        m_error = true;
        m_weekChanging = false;
        showSelectedDay();
        Q_EMIT changed();
    } catch (const std::exception &e) {
        if (stale())
            co_return;
        qCInfo(lcTempoUserKey) << "the timesheet week did not load:" << e.what();
        m_days = days;
        m_error = true;
        m_weekChanging = false;
        Q_EMIT changed();
    }
}

// ---- My Timesheet ---------------------------------------------------------

void TimesheetWeekLoader::startMySheet()
{
    try {
        if (m_displayLocale.isEmpty())
            m_displayLocale = local_data::SharedPreferenceWrapper::getLocale();
    } catch (const std::exception &) {
    }
    loadMySheet(true);
}

void TimesheetWeekLoader::loadMySheet(bool isInit)
{
    runDetached(loadSheet(isInit), u"loading My Timesheet"_s);
}

void TimesheetWeekLoader::nextWeek()
{
    if (m_loading)
        return;
    m_weekFirst = m_weekFirst.addDays(7);
    m_weekLast = m_weekLast.addDays(7);
    Q_EMIT changed();
    loadMySheet(false);
}

void TimesheetWeekLoader::previousWeek()
{
    if (m_loading)
        return;
    m_weekFirst = m_weekFirst.addDays(-7);
    m_weekLast = m_weekLast.addDays(-7);
    Q_EMIT changed();
    loadMySheet(false);
}

QString TimesheetWeekLoader::shareText() const { return QString::number(qint64(m_share)) + u" %"_s; }

QString TimesheetWeekLoader::weekLine() const
{
    const QLocale locale = displayLocale();
    return locale.toString(m_weekFirst, u"dd MMM yy"_s) + u" - "_s + locale.toString(m_weekLast, u"dd MMM yy"_s);
}

QString TimesheetWeekLoader::weekLabel() const
{
    const QLocale locale = displayLocale();
    return locale.toString(m_weekFirst, u"MMM d"_s) + u" - "_s + locale.toString(m_weekLast, u"MMM d"_s);
}

QVariantList TimesheetWeekLoader::dayRows() const
{
    QVariantList out;
    const QLocale locale = displayLocale();
    const QDateTime now = m_todayOverride ? m_todayOverride->startOfDay().addSecs(12 * 3600) : AppClock::now();
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        const QVariantMap day = m_days.at(i).toMap();
        const QDate d = TW::fromDayKey(day.value(u"dateFormatted"_s).toString());
        const qint64 logged = integerOf(day.value(u"timeSpent"_s));
        const qint64 required = integerOf(day.value(u"requiredSeconds"_s));
        QString mark = u"done"_s;
        if (logged < required)
            mark = d.startOfDay() > now ? u"future"_s : u"missed"_s;
        out.append(QVariantMap{{u"dayKey"_s, TW::dayKey(d)},
                               {u"dayText"_s, locale.toString(d, u"dddd MMM d"_s)},
                               {u"timeText"_s, QString(TW::durationText(logged) + u' ' + textOf(u"of"_s, u"of"_s) + u' ' + TW::durationText(required))},
                               {u"mark"_s, mark},
                               {u"divider"_s, i + 1 < m_days.size()},
                               {u"worklogs"_s, day.value(u"issues"_s)}});
    }
    return out;
}

QCoro::Task<> TimesheetWeekLoader::loadSheet(bool isInit)
{
    QPointer<TimesheetWeekLoader> self(this);
    const quint64 gen = ++m_generation;
    m_error = false;
    m_loading = true;
    m_loggedSeconds = 0;
    m_days.clear();
    Q_EMIT changed();
    const bool cloud = isCloud();
    const auto acc = tempoAccount();
    auto stale = [&] { return !self || gen != m_generation; };
    QVariantList days;
    try {
        co_await TempoUserKey::ensure();
        if (stale())
            co_return;
        if (isInit || m_configuration.isEmpty()) {
            const TempoApiCalls::Reply config = co_await TempoApiCalls::getTempoGlobalConfiguration();
            if (stale())
                co_return;
            if (!config || config->statusCode == 401)
                throw LoadFailed{u"no configuration"_s};
            const auto body = timesheetWeekLoaderOkBody(config);
            if (config->statusCode == 200) {
                if (!body || body->typeId() != QMetaType::QVariantMap)
                    throw LoadFailed{u"the configuration is not an object"_s};
                m_configuration = body->toMap();
                const QVariant ws = m_configuration.value(u"weekStart"_s);
                if (ws.typeId() != QMetaType::LongLong && ws.typeId() != QMetaType::Int)
                    throw LoadFailed{u"the configuration has no weekStart"_s};
            } else {
                // As the list does: weeks begin on Monday.
                m_configuration = {{u"weekStart"_s, 1}};
            }
            const WeekRange week = TW::weekOf(todayDate(), m_configuration.value(u"weekStart"_s).toInt());
            m_weekFirst = week.first;
            m_weekLast = week.last;
            Q_EMIT changed();
        }
        const QString from = weekFirst();
        const QString to = weekLast();

        const QList<QString> workers = workerIds();
        const TempoApiCalls::Reply schedule = co_await TempoApiCalls::getTempoTimeSheetsDays(from, to, workers);
        if (stale())
            co_return;
        const auto scheduleBody = timesheetWeekLoaderOkBody(schedule);
        if (!scheduleBody)
            throw LoadFailed{u"no schedule"_s};
        const QLocale locale = displayLocale();
        for (const QVariant &e : scheduleEntries(*scheduleBody, cloud)) {
            const QVariantMap entry = e.toMap();
            const QDate d = TW::dayOfDateText(entry.value(u"date"_s).toString());
            if (!d.isValid())
                throw LoadFailed{u"a schedule day without a date"_s};
            days.append(timesheetWeekLoaderDay(entry, d, locale, d.startOfDay()));
        }

        const TempoApiCalls::Reply worklogs = co_await TempoApiCalls::getTempoTimeSheets(from, to);
        if (stale())
            co_return;
        const auto worklogBody = timesheetWeekLoaderOkBody(worklogs);
        if (!worklogBody)
            throw LoadFailed{u"no worklogs"_s};
        for (const QVariant &w : itemsOf(*worklogBody, cloud, u"the worklogs"_s)) {
            QVariantMap item = w.toMap();
            const QDate d = TW::dayOfDateText(item.value(cloud ? u"startDate"_s : u"dateStarted"_s).toString());
            const QString label = d.isValid() ? dayLabel(d.dayOfWeek()) : QString();
            qsizetype at = -1;
            for (qsizetype i = 0; i < days.size() && at < 0; ++i)
                if (!label.isEmpty() && days.at(i).toMap().value(u"day"_s).toString() == label)
                    at = i;
            if (at < 0)
                throw LoadFailed{u"a worklog on a day outside the schedule"_s};
            if (!cloud)
                item.insert(u"issue"_s, timesheetWeekLoaderNormalisedIssue(item.value(u"issue"_s), acc));
            timesheetWeekLoaderAddWorklog(days[at], item);
        }

        qint64 logged = 0;
        qint64 required = 0;
        for (const QVariant &v : std::as_const(days)) {
            logged += integerOf(v.toMap().value(u"timeSpent"_s));
            required += integerOf(v.toMap().value(u"requiredSeconds"_s));
        }
        m_days = days;
        m_loading = false;
        m_loggedSeconds = logged;
        m_requiredSeconds = required;
        m_loggedText = TW::durationText(logged);
        m_share = required == 0 ? 0.0 : double(logged) / double(required) * 100.0;
        Q_EMIT changed();
    } catch (const LoadFailed &f) {
        if (stale())
            co_return;
        qCInfo(lcTempoUserKey).noquote() << u"My Timesheet did not load: "_s + f.why;
        m_days = days;
        m_error = true;
        Q_EMIT changed();
    } catch (const std::exception &e) {
        if (stale())
            co_return;
        qCInfo(lcTempoUserKey) << "My Timesheet did not load:" << e.what();
        m_days = days;
        m_error = true;
        Q_EMIT changed();
    }
}

void TimesheetWeekLoader::submitTimesheet()
{
    if (m_reviewersRunning)
        return;
    m_reviewersRunning = true;
    Q_EMIT changed();
    runDetached(reviewers(), u"asking for the timesheet reviewers"_s);
}

QCoro::Task<> TimesheetWeekLoader::reviewers()
{
    QPointer<TimesheetWeekLoader> self(this);
    const QString from = weekFirst();
    const QString to = weekLast();
    TempoApiCalls::Reply reply;
    try {
        reply = co_await TempoApiCalls::getTempoTimesheetReviewersForUser(from, to);
    } catch (const std::exception &e) {
        qCDebug(lcTempoUserKey) << "the reviewers request failed:" << e.what();
    }
    if (!self)
        co_return;
    m_reviewersRunning = false;
    Q_EMIT changed();
    const auto body = timesheetWeekLoaderOkBody(reply);
    if (!body)
        co_return;
    const QVariant list = isCloud() ? body->toMap().value(u"results"_s) : body->toMap().value(u"simple-user"_s);
    QVariantList reviewers;
    for (const QVariant &entry : list.toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap e = entry.toMap();
        QVariantMap r;
        for (const char *key : {"accountId", "username", "userKey", "displayName", "selectedSupervisor"}) {
            const QString k = QString::fromLatin1(key);
            if (e.contains(k) && !e.value(k).isNull())
                r.insert(k, e.value(k));
        }
        reviewers.append(r);
    }
    if (reviewers.isEmpty())
        co_return;
    Q_EMIT reviewersReady(reviewers, from, to, m_configuration.value(u"approvalPeriod"_s).toString());
}

} // namespace orvane::tempo

#include "moc_timesheet_week_loader.cpp"
