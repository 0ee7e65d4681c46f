#include "app/screens/tempo_time_sheets_screen/plan_time/view/plan_tempo_time_form.h"
#include "app/app_util/app_clock.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"
#include "app/network/tempo_responses/tempo_models.h"
#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/tempo_log_time_issue.h"
#include "app/screens/tempo_time_sheets_screen/log_time/tempo_time_conversions.h"
#include "app/screens/tempo_time_sheets_screen/log_time/view/log_tempo_time_form.h"

#include <QLocale>
#include <QLoggingCategory>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTempoPlanForm, "orvane.tempo.planform")

namespace orvane::tempo {

namespace {

const QLocale kPlanTempoTimeFormEnUs(QLocale::English, QLocale::UnitedStates);
const QString kPerDay = u"Per day"_s;
const QString kTotal = u"Total"_s;

QString planTempoTimeFormDayText(const QDate &day) { return kPlanTempoTimeFormEnUs.toString(day, u"yyyy-MM-dd"_s); }

// A day from an ISO 8601 date or date and time.
QDate planTempoTimeFormIsoDay(const QString &planTempoTimeFormText) { return QDate::fromString(planTempoTimeFormText.left(10), u"yyyy-MM-dd"_s); }

QString planTempoTimeFormText(const QVariantMap &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QVariant v = map.value(QString::fromLatin1(key));
        if (v.isValid() && !v.isNull())
            return v.toString();
    }
    return QString();
}

std::optional<QString> optionalText(const QVariantMap &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QVariant v = map.value(QString::fromLatin1(key));
        if (v.isValid() && !v.isNull())
            return v.toString();
    }
    return std::nullopt;
}

std::optional<double> planTempoTimeFormNumber(const QVariantMap &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QVariant v = map.value(QString::fromLatin1(key));
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (v.isValid() && !v.isNull() && ok)
            return d;
    }
    return std::nullopt;
}

std::optional<network::ActiveAccount> account() { return network::CurrentAccount::get(); }

QString planTempoTimeFormBaseUrl()
{
    const auto a = account();
    return a ? a->baseUrl : QString();
}

// An icon address made absolute against the site: kept when it holds the
// site's address already, else the site's address in front.
QString absoluteIcon(const QString &icon)
{
    const QString base = planTempoTimeFormBaseUrl();
    if (icon.isEmpty() || (!base.isEmpty() && icon.contains(base)))
        return icon;
    return base + icon;
}

QString planTempoTimeFormCurrentUserKey()
{
    if (const auto &user = AppBlocValues::currentUser(); user && user->key && !user->key->isEmpty())
        return *user->key;
    const auto a = account();
    return a ? a->username : QString();
}

QString planTempoTimeFormTranslated(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

bool noPlannedTime(const std::optional<QString> &planned) { return !planned || *planned == u"0h"_s; }

} // namespace

QVariantMap PlanTimeValues::toMap() const
{
    return {{u"periodOn"_s, periodOn},
            {u"nonWorkingDaysOn"_s, nonWorkingDaysOn},
            {u"description"_s, description ? QVariant(*description) : QVariant()},
            {u"plannedTime"_s, plannedTime.value_or(QString())},
            {u"startDay"_s, startDay ? QVariant(*startDay) : QVariant()},
            {u"endDay"_s, endDay ? QVariant(*endDay) : QVariant()},
            {u"perDayOrTotal"_s, perDayOrTotal}};
}

PlanTempoTimeForm::PlanTempoTimeForm(QObject *parent) : QObject(parent)
{
    const QString today = planTempoTimeFormDayText(AppClock::today());
    for (PlanTimeValues &set : m_sets)
        set.startDay = today;
}

PlanTimeValues *PlanTempoTimeForm::valuesAt(int set)
{
    if (set < 0 || set >= int(m_sets.size()))
        return nullptr;
    return &m_sets[size_t(set)];
}

void PlanTempoTimeForm::redraw()
{
    ++m_redraws;
    Q_EMIT changed();
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::tempoPlantime);
}

bool PlanTempoTimeForm::issuePlan() const { return m_editMode ? m_planItemType == u"ISSUE"_s : m_tab == 0; }

void PlanTempoTimeForm::setUp(const QVariantMap &issue, const QVariantMap &allocation, const QString &day)
{
    m_editMode = !allocation.isEmpty();
    if (!day.isEmpty()) {
        const QDate d = planTempoTimeFormIsoDay(day);
        if (d.isValid()) {
            m_sets[IssueSet].startDay = planTempoTimeFormDayText(d);
            m_sets[ProjectSet].startDay = planTempoTimeFormDayText(d);
        }
    }
    if (!m_editMode) {
        m_tab = 0;
        if (const auto picked = TempoLogTimeIssue::fromMap(issue)) {
            TempoLogTimeIssue chosen{picked->key, picked->summary, absoluteIcon(picked->iconUrl.value_or(QString())),
                                     picked->id, std::nullopt};
            m_issue = chosen.toMap();
        }
    } else {
        if (const auto id = planTempoTimeFormNumber(allocation, {"id", "allocationId"}))
            m_planId = qint64(*id);
        m_planItemType = planTempoTimeFormText(allocation, {"planItemType"});
        if (m_planItemType.isEmpty())
            m_planItemType = planTempoTimeFormText(allocation.value(u"planItem"_s).toMap(), {"type"});
        const QVariantMap info = allocation.value(u"planItemInfo"_s).toMap();
        QVariantMap chosen;
        if (const auto key = optionalText(info, {"key"}))
            chosen.insert(u"key"_s, *key);
        if (const auto id = planTempoTimeFormNumber(info, {"id"}))
            chosen.insert(u"id"_s, QString::number(qint64(*id)));
        if (m_planItemType == u"ISSUE"_s && chosen.contains(u"key"_s)) {
            if (const auto summary = optionalText(info, {"summary"}))
                chosen.insert(u"summary"_s, *summary);
            chosen.insert(u"iconUrl"_s, absoluteIcon(planTempoTimeFormText(info, {"iconUrl"})));
            m_issue = chosen;
        } else if (m_planItemType == u"PROJECT"_s && chosen.contains(u"key"_s)) {
            // The plan's own project, so saving it again does not ask for one.
            if (const auto name = optionalText(info, {"name", "summary"}))
                chosen.insert(u"summary"_s, *name);
            QString avatar;
            const QVariantMap avatars = info.value(u"avatarUrls"_s).toMap();
            avatar = avatars.value(u"48x48"_s).toString();
            if (avatar.isEmpty())
                avatar = planTempoTimeFormText(info, {"iconUrl"});
            if (!avatar.isEmpty())
                chosen.insert(u"iconUrl"_s, avatar);
            m_project = chosen;
        }
        PlanTimeValues &set = m_sets[EditSet];
        set.description = optionalText(allocation, {"description", "planDescription"});
        const double planned = planTempoTimeFormNumber(allocation, {"plannedSecondsPerDay", "timePlannedSeconds"}).value_or(0.0);
        set.plannedTime = convertToHoursAndMinutes(planned / 3600.0);
        const QString startText = planTempoTimeFormText(allocation, {"startDate", "planStart", "start"});
        const QString endText = planTempoTimeFormText(allocation, {"endDate", "planEnd", "end"});
        const QDate start = planTempoTimeFormIsoDay(startText);
        const QDate end = planTempoTimeFormIsoDay(endText);
        set.startDay = start.isValid() ? std::optional<QString>(planTempoTimeFormDayText(start)) : std::nullopt;
        set.endDay = end.isValid() ? std::optional<QString>(planTempoTimeFormDayText(end)) : std::nullopt;
        set.periodOn = startText != endText;
        const QVariant flag = allocation.value(u"includeNonWorkingDays"_s);
        set.nonWorkingDaysOn = flag.typeId() == QMetaType::Bool && flag.toBool();
    }
    redraw();
}

void PlanTempoTimeForm::takeLoaded(const QVariantMap &state)
{
    if (state.value(u"kind"_s).toString() != u"loaded"_s)
        return;
    m_groups = qobject_cast<TempoIssueGroups *>(state.value(u"groups"_s).value<QObject *>());
    m_projects = state.value(u"projects"_s).toList();
    Q_EMIT loadedChanged();
}

void PlanTempoTimeForm::setTab(int tab)
{
    if (m_editMode || (tab != 0 && tab != 1) || tab == m_tab)
        return;
    m_tab = tab;
    redraw();
}

void PlanTempoTimeForm::chooseIssue(const QVariantMap &issue)
{
    const auto picked = TempoLogTimeIssue::fromMap(issue);
    if (!picked)
        return;
    m_issue = picked->toMap();
    redraw();
}

void PlanTempoTimeForm::clearIssue() { m_issue.reset(); }

void PlanTempoTimeForm::chooseProject(const QVariantMap &project)
{
    if (project.value(u"key"_s).toString().isEmpty())
        return;
    m_project = project;
    redraw();
}

void PlanTempoTimeForm::clearProject()
{
    m_project.reset();
    redraw();
}

void PlanTempoTimeForm::editDescription(int set, const QString &t)
{
    if (auto *v = valuesAt(set))
        v->description = t;
}

void PlanTempoTimeForm::clearDescription(int set)
{
    if (auto *v = valuesAt(set)) {
        v->description.reset();
        redraw();
    }
}

void PlanTempoTimeForm::togglePeriod(int set)
{
    if (auto *v = valuesAt(set)) {
        v->periodOn = !v->periodOn;
        redraw();
    }
}

void PlanTempoTimeForm::toggleNonWorkingDays(int set)
{
    if (auto *v = valuesAt(set)) {
        v->nonWorkingDaysOn = !v->nonWorkingDaysOn;
        redraw();
    }
}

void PlanTempoTimeForm::pickStartDay(int set, const QString &day)
{
    if (auto *v = valuesAt(set)) {
        v->startDay = day;
        redraw();
    }
}

void PlanTempoTimeForm::clearStartDay(int set)
{
    if (auto *v = valuesAt(set)) {
        v->startDay.reset();
        redraw();
    }
}

void PlanTempoTimeForm::pickEndDay(int set, const QString &day)
{
    if (auto *v = valuesAt(set)) {
        v->endDay = day;
        redraw();
    }
}

void PlanTempoTimeForm::clearEndDay(int set)
{
    if (auto *v = valuesAt(set)) {
        v->endDay.reset();
        redraw();
    }
}

QString PlanTempoTimeForm::normalisedPlannedTime(const QString &t)
{
    if (const auto hours = tryParseDouble(t))
        return convertToHoursAndMinutes(*hours);
    return t;
}

void PlanTempoTimeForm::editPlannedTime(int set, const QString &t)
{
    // Kept without drawing again: the field shows the written form at the next redraw.
    if (auto *v = valuesAt(set))
        v->plannedTime = normalisedPlannedTime(t);
}

void PlanTempoTimeForm::clearPlannedTime(int set)
{
    if (auto *v = valuesAt(set)) {
        v->plannedTime.reset();
        redraw();
    }
}

void PlanTempoTimeForm::choosePerDayOrTotal(int set, const QString &choice)
{
    if (auto *v = valuesAt(set)) {
        v->perDayOrTotal = choice == kTotal ? kTotal : kPerDay;
        redraw();
    }
}

void PlanTempoTimeForm::clearPerDayOrTotal(int set)
{
    if (auto *v = valuesAt(set)) {
        v->perDayOrTotal = kPerDay;
        redraw();
    }
}

PlanPeriod PlanTempoTimeForm::period(const PlanTimeValues &values)
{
    PlanPeriod out;
    const QDate start = planTempoTimeFormIsoDay(values.startDay.value_or(QString()));
    if (!start.isValid()) {
        out.refusal = u"pleaseSelectADate"_s;
        return out;
    }
    // A hidden end date and "Total" do not count: without a period the plan is one day.
    const bool withPeriod = values.periodOn && values.endDay && !values.endDay->isEmpty();
    const QDate end = withPeriod ? planTempoTimeFormIsoDay(*values.endDay) : start;
    if (!end.isValid()) {
        out.refusal = u"pleaseSelectADate"_s;
        return out;
    }
    out.start = planTempoTimeFormDayText(start);
    out.end = planTempoTimeFormDayText(end);
    // Calendar days, so a daylight-saving change inside the period loses none.
    const qint64 dayCount = start.daysTo(end);
    qint64 seconds = convertTimeStringToSeconds(values.plannedTime.value_or(u"0h"_s));
    if (dayCount < 0) {
        out.refusal = u"endDateCantBeBeforeStartDate"_s;
        return out;
    }
    if (withPeriod && dayCount > 0 && values.perDayOrTotal == kTotal)
        seconds = seconds / (dayCount + 1);
    out.secondsPerDay = seconds;
    return out;
}

void PlanTempoTimeForm::showMessage(const QString &key, const QString &fallback)
{
    const QString shown = planTempoTimeFormTranslated(key, fallback);
    Q_EMIT message(shown);
    CommonFunctions::showToast(shown);
}

void PlanTempoTimeForm::endSaving()
{
    m_saving = false;
    redraw();
}

void PlanTempoTimeForm::save()
{
    if (m_saving)
        return;
    runDetached(runSave(), u"Tempo plan-time save"_s);
}

QCoro::Task<> PlanTempoTimeForm::runSave()
{
    const QString chooseIssueKey = u"pleaseChooseATicket"_s;
    const QString chooseIssueText = u"Please choose an issue"_s;
    const QString chooseProjectKey = u"pleaseSelectAProject"_s;
    const QString chooseProjectText = u"Please select a project"_s;
    const QString invalidKey = u"invalidTimeSpentLogWorkWarning"_s;
    const QString invalidText = u"Please enter the time spent as a duration, for example 3w 4d 12h"_s;
    const QString failedKey = u"somethingWentWrong"_s;
    const QString failedText = u"Something went wrong"_s;

    // 1. The checks of the active set, in order. Only the set being saved is
    // checked: a text left in the other tab is not sent, so it cannot stop
    // this save (the user would have no way to see why the save is refused).
    PlanTimeValues &set = m_sets[size_t(activeIndex())];
    const bool forIssue = issuePlan();
    const bool forProject = m_editMode ? m_planItemType == u"PROJECT"_s : m_tab == 1;
    if (m_editMode) {
        if (forIssue && !m_issue) {
            showMessage(chooseIssueKey, chooseIssueText);
            co_return;
        }
        if (forProject && !m_project) {
            showMessage(chooseProjectKey, chooseProjectText);
            co_return;
        }
        if (noPlannedTime(set.plannedTime)) {
            showMessage(invalidKey, invalidText);
            co_return;
        }
    } else if (forIssue) {
        if (!m_issue) {
            showMessage(chooseIssueKey, chooseIssueText);
            co_return;
        }
        if (noPlannedTime(set.plannedTime)) {
            showMessage(invalidKey, invalidText);
            co_return;
        }
    } else {
        if (noPlannedTime(set.plannedTime)) {
            showMessage(invalidKey, invalidText);
            co_return;
        }
        if (!m_project) {
            showMessage(chooseProjectKey, chooseProjectText);
            co_return;
        }
    }
    if (!set.startDay || set.startDay->isEmpty()) {
        showMessage(u"pleaseSelectADate"_s, u"Please select a date"_s);
        co_return;
    }
    // A whole number of hours was written with a blank after "h".
    if (set.plannedTime && !set.plannedTime->isEmpty() && set.plannedTime->endsWith(u' '))
        set.plannedTime = set.plannedTime->chopped(1);
    const QString planned = set.plannedTime.value_or(u"0h"_s);
    // The strict duration shape, and more than no time at all: "0", "0m" or
    // "0d" would save a plan of no time as surely as "0h".
    if (!isStrictDuration(planned) || convertTimeStringToSeconds(planned) <= 0) {
        showMessage(invalidKey, invalidText);
        redraw();
        co_return;
    }

    // 2. The period and the amount per day.
    const PlanPeriod span = period(set);
    if (!span.refusal.isEmpty()) {
        if (span.refusal == u"endDateCantBeBeforeStartDate"_s)
            showMessage(span.refusal, u"The end date cannot be before the start date"_s);
        else
            showMessage(span.refusal, u"Please select a date"_s);
        co_return;
    }
    m_saving = true;
    redraw();
    auto self = guard(this);

    // 3. The plan's item: an issue picked from a search has no id yet.
    const bool cloud = account() && account()->isCloud;
    QString itemId;
    if (forIssue) {
        itemId = m_issue->value(u"id"_s).toString();
        const QString issueKey = m_issue->value(u"key"_s).toString();
        if (itemId.isEmpty() || itemId == u"0"_s) {
            itemId.clear();
            try {
                const QVariant raw = co_await network::IssuesApiCalls::getIssueId(issueKey);
                if (!self)
                    co_return;
                const auto response = network::mapping::responseIn(raw);
                if (response && response->statusCode == 200) {
                    const QVariant id = network::mapping::bodyJson(*response).toVariant().toMap().value(u"id"_s);
                    if (id.isValid() && !id.isNull())
                        itemId = id.toString();
                }
            } catch (const std::exception &e) {
                qCDebug(lcTempoPlanForm) << "the issue id could not be read:" << e.what();
            }
            if (!self)
                co_return;
            if (!itemId.isEmpty() && m_issue && m_issue->value(u"key"_s).toString() == issueKey)
                m_issue->insert(u"id"_s, itemId);
        }
    } else if (forProject && m_project) {
        itemId = m_project->value(u"id"_s).toString();
    }
    if (itemId.isEmpty() && (forIssue || forProject)) {
        // Tempo would refuse a plan without its item; nothing is sent.
        endSaving();
        showMessage(failedKey, failedText);
        co_return;
    }

    // 4. The record and the request.
    models::tempo::TempoPlanData data;
    data.assigneeKey = cloud ? account()->accountId : planTempoTimeFormCurrentUserKey();
    data.day = span.start;
    data.description = set.description;
    data.end = span.end;
    data.includeNonWorkingDays = set.nonWorkingDaysOn;
    data.secondsPerDay = span.secondsPerDay;
    data.start = span.start;
    data.planItemId = itemId;
    if (m_editMode) {
        data.allocationId = m_planId;
        data.planItemType = m_planItemType;
    } else {
        data.planItemType = forIssue ? u"ISSUE"_s : u"PROJECT"_s;
    }
    models::tempo::TempoAccount tempoAccount;
    tempoAccount.isCloud = cloud;
    tempoAccount.baseUrl = planTempoTimeFormBaseUrl();
    tempoAccount.accountId = account() ? account()->accountId : QString();
    const json::JsonValue body = data.toJson(tempoAccount);

    network::TempoApiCalls::Reply reply;
    try {
        if (m_editMode) {
            QString id;
            if (cloud) {
                id = m_planId ? QString::number(*m_planId) : QString();
            } else {
                bool whole = false;
                const qlonglong itemNumber = itemId.toLongLong(&whole);
                id = whole ? QString::number(itemNumber) : QString();
            }
            if (id.isEmpty())
                throw std::runtime_error("the plan has no id to edit");
            reply = co_await network::TempoApiCalls::editTempoPlan(body, id);
        } else {
            reply = co_await network::TempoApiCalls::addTempoPlan(body);
        }
    } catch (const std::exception &e) {
        qCDebug(lcTempoPlanForm) << "e :" << e.what();
        reply.reset();
    }
    if (!self)
        co_return;

    // 5. The answer.
    endSaving();
    if (!reply || reply->statusCode == 401 || reply->statusCode == 0) {
        showMessage(failedKey, failedText);
        co_return;
    }
    if (reply->statusCode == 200) {
        if (m_editMode)
            showMessage(u"planEditedSuccessfully"_s, u"Plan edited successfully."_s);
        else
            showMessage(u"planAddedSuccessfully"_s, u"Plan added successfully."_s);
        Q_EMIT saved();
        co_return;
    }
    const QString errors = m_editMode ? QString() : LogTempoTimeForm::errorsText(reply->body);
    if (!errors.isEmpty()) {
        Q_EMIT message(errors);
        CommonFunctions::showToast(errors);
    } else {
        showMessage(failedKey, failedText);
    }
}

} // namespace orvane::tempo

#include "moc_plan_tempo_time_form.cpp"
