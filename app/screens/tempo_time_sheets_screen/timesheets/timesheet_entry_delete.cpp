#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_entry_delete.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/labelled_alert_dialog.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/core/json/json.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"
#include "app/screens/tempo_time_sheets_screen/board_mode/timesheet_board_drop.h"

#include <QLoggingCategory>
#include <QStringList>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTempoDelete, "orvane.tempo.delete")

namespace orvane::tempo {

using network::TempoApiCalls;

namespace {

QString timesheetEntryDeleteText(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

qint64 timesheetEntryDeleteSecondsOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return qint64(std::trunc(value.toDouble()));
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? n : 0;
}

// The texts of Tempo's error shapes: a text, a list of texts or of objects
// with "message", or an object of field messages.
QStringList messagesOf(const QVariant &value)
{
    QStringList out;
    switch (value.typeId()) {
    case QMetaType::QString:
        if (!value.toString().trimmed().isEmpty())
            out << value.toString().trimmed();
        break;
    case QMetaType::QVariantList:
        for (const QVariant &v : value.toList())
            out << (v.typeId() == QMetaType::QVariantMap ? messagesOf(v.toMap().value(u"message"_s)) : messagesOf(v));
        break;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out << messagesOf(it.value());
        break;
    }
    default:
        break;
    }
    return out;
}

} // namespace

std::optional<QVariantList> TimesheetEntryDelete::without(const QVariantList &days, const QString &kind,
                                                          const QString &itemId)
{
    const bool plan = kind == u"plan"_s;
    const QString listKey = plan ? u"plans"_s : u"issues"_s;
    for (qsizetype d = 0; d < days.size(); ++d) {
        QVariantMap day = days.at(d).toMap();
        QVariantList items = day.value(listKey).toList();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QVariantMap item = items.at(i).toMap();
            const QString id = plan ? TimesheetBoardDrop::planId(item) : TimesheetBoardDrop::worklogId(item);
            if (id.isEmpty() || id != itemId)
                continue;
            items.removeAt(i);
            day.insert(listKey, items);
            if (!plan)
                day.insert(u"timeSpent"_s, timesheetEntryDeleteSecondsOf(day.value(u"timeSpent"_s)) - timesheetEntryDeleteSecondsOf(item.value(u"timeSpentSeconds"_s)));
            QVariantList out = days;
            out[d] = day;
            return out;
        }
    }
    return std::nullopt;
}

QString TimesheetEntryDelete::refusalText(bool plan, int status, const QByteArray &body)
{
    auto parsed = json::JsonValue::parse(body);
    if (parsed.isRight()) {
        const QVariant value = parsed.rightValue().toVariant();
        if (value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            for (const QString &key : {u"errors"_s, u"errorMessages"_s, u"message"_s}) {
                const QStringList messages = messagesOf(map.value(key));
                if (!messages.isEmpty())
                    return messages.join(u'\n');
            }
        }
    }
    if (status == 404)
        return plan ? timesheetEntryDeleteText(u"planNotFoundError"_s, u"The plan cannot be found"_s)
                    : timesheetEntryDeleteText(u"worklogCannotBeFoundInSystemError"_s, u"Worklog cannot be found in the system"_s);
    return timesheetEntryDeleteText(u"somethingWentWrong"_s, u"Oops! Something went wrong."_s);
}

namespace {

// Whether Tempo (its own service, with its own token on Cloud) no longer
// holds the worklog; a read that fails throws.
QCoro::Task<bool> tempoWorklogGone(QString worklogId)
{
    const TempoApiCalls::Reply read = co_await TempoApiCalls::getTempoLogTime(worklogId);
    if (read && read->statusCode == 404)
        co_return true;
    if (read && read->statusCode == 200)
        co_return false;
    throw std::runtime_error(read ? "Tempo answered the worklog's read with status " + std::to_string(read->statusCode)
                                  : std::string("Tempo did not answer the worklog's read"));
}

} // namespace

QCoro::Task<TimesheetEntryDelete::Result> TimesheetEntryDelete::run(QVariantList days, QString kind, QString itemId,
                                                                   std::shared_ptr<lost_answer::WriteWait> wait,
                                                                   std::function<void()> lateDeleted)
{
    const bool plan = kind == u"plan"_s;
    Result result;
    std::optional<QVariantList> after = without(days, kind, itemId);
    if (!after || itemId.isEmpty()) {
        qCDebug(lcTempoDelete) << "no shown" << kind << "has the id" << itemId;
        result.outcome = Outcome::NotFound;
        co_return result;
    }
    TempoApiCalls::Reply reply;
    lost_answer::WriteWatch watch(u"/worklogs/"_s + itemId);
    // Set once the user was told the worklog is deleted.
    const auto told = std::make_shared<bool>(false);
    try {
        // One awaited call per branch: awaiting inside a conditional
        // expression destroys the reply twice with this compiler.
        if (plan) {
            reply = co_await TempoApiCalls::deleteTempoPlan(itemId);
        } else {
            // A deletion Tempo accepts after the user stopped waiting is told
            // (unless the read-back told it already), then whoever showed it
            // reads it again.
            std::function<void(const TempoApiCalls::Reply *)> late = [told, lateDeleted](const TempoApiCalls::Reply *answer) {
                if (*told || !answer || !*answer || (*answer)->statusCode < 200 || (*answer)->statusCode > 299)
                    return;
                *told = true;
                CommonFunctions::showToast(localization::AppLocalization::current()->text(
                    u"lateAnswerChangeHeld"_s, u"The site has answered now: it holds your change."_s));
                if (lateDeleted)
                    lateDeleted();
            };
            // Named first: gcc 12 destroys a temporary made inside a co_await
            // expression twice.
            auto call = TempoApiCalls::deleteTempoLogTime(itemId);
            auto answering = lost_answer::untilAnswerOrStop(std::move(call), wait, std::move(late));
            const auto answered = co_await std::move(answering);
            if (answered)
                reply = *answered;
            else
                watch.waitStopped(); // what Tempo holds is read back below
        }
    } catch (const std::exception &e) {
        qCDebug(lcTempoDelete) << "the deletion failed:" << e.what();
        reply.reset();
    }
    if (!reply && !plan && watch.answerLost()) {
        // The deletion may have reached Tempo: whether it did is told only
        // once Tempo was asked.
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        std::function<QCoro::Task<bool>()> gone = [itemId] { return tempoWorklogGone(itemId); };
        auto reading = lost_answer::readBack(std::move(gone));
        const lost_answer::Verdict verdict = co_await std::move(reading);
        if (*told) {
            // Tempo's late answer told it meanwhile.
            result.outcome = Outcome::Deleted;
            result.days = *after;
            co_return result;
        }
        result.toast = lost_answer::words(lost_answer::Write::WorklogDelete, verdict, watch.waitWasStopped());
        if (verdict == lost_answer::Verdict::Held) {
            *told = true;
            result.outcome = Outcome::Deleted;
            result.days = *after;
        }
        co_return result;
    }
    if (!reply) {
        // No answer, or the Tempo token screen took a 401.
        result.toast = timesheetEntryDeleteText(u"somethingWentWrong"_s, u"Oops! Something went wrong."_s);
        co_return result;
    }
    if (reply->statusCode < 200 || reply->statusCode > 299) {
        qCDebug(lcTempoDelete) << "Tempo refused the deletion:" << reply->statusCode;
        result.outcome = Outcome::Refused;
        result.toast = refusalText(plan, reply->statusCode, reply->body);
        co_return result;
    }
    result.outcome = Outcome::Deleted;
    result.days = *after;
    co_return result;
}

NavigatorRoute *TimesheetEntryDelete::showIndicator(const QString &kind, const std::shared_ptr<lost_answer::WriteWait> &wait)
{
    if (!CommonFunctions::context())
        return nullptr;
    // Only a worklog's deletion is read back after a stop: a plan's waits.
    const bool worklog = kind != u"plan"_s;
    NavigatorRoute *route = CommonFunctions::showTransparentLoadingIndicator(worklog);
    if (route && worklog)
        QObject::connect(route, &NavigatorRoute::finished, route, [wait](const QVariant &value) {
            if (value.toString() == u"cancel"_s && wait)
                wait->stop();
        });
    return route;
}

void TimesheetEntryDelete::confirm(const QString &kind, std::function<void()> onConfirmed)
{
    const bool plan = kind == u"plan"_s;
    const QString title = plan ? timesheetEntryDeleteText(u"deleteTempoPlan"_s, u"Delete plan"_s) : timesheetEntryDeleteText(u"deleteTempoWorklog"_s, u"Delete worklog"_s);
    const QString message = plan ? timesheetEntryDeleteText(u"deleteTempoPlanConfirmation"_s, u"Are you sure you want to delete this plan?"_s)
                                 : timesheetEntryDeleteText(u"deleteTempoWorklogConfirmation"_s,
                                        u"Are you sure you want to delete this worklog?"_s);
    labelledAlertDialog(title, message, std::move(onConfirmed), u"cancel"_s, u"Cancel"_s, u"delete"_s, u"Delete"_s);
}

} // namespace orvane::tempo
