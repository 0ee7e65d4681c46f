#include "app/screens/log_work_history_screen/view/worklog_edit_controllers.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/worklogs/worklogs_api_calls.h"
#include "app/screens/log_work_screen/utils/date_formatter_handler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <chrono>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

constexpr std::chrono::milliseconds kRequestTimeout{90000};

QString textOf(const QString &key, const QString &fallback) { return localization::AppLocalization::current()->text(key, fallback); }

QString worklogPart(const QString &issueKey, const QString &worklogId)
{
    return u"/issue/"_s + issueKey + u"/worklog/"_s + worklogId;
}

QString worklogsPath(const QString &issueKey) { return u"/rest/api/2/issue/"_s + issueKey + u"/worklog"_s; }

// The work log `id` in the issue's work logs read back, or none.
std::optional<QJsonObject> worklogIn(const QJsonObject &read, const QString &id)
{
    const QJsonArray logs = read[u"worklogs"_s].toArray();
    for (const auto &log : logs) {
        if (log.toObject()[u"id"_s].toVariant().toString() == id)
            return log.toObject();
    }
    return std::nullopt;
}

// Whether the work log read back carries what the edit sent: its time spent
// and its start (the same moment, whatever offset the site writes it in).
bool worklogCarries(const QJsonObject &log, const QJsonObject &sent)
{
    if (log[u"timeSpentSeconds"_s].toVariant().toLongLong() != sent[u"timeSpentSeconds"_s].toVariant().toLongLong())
        return false;
    const auto instant = [](const QJsonValue &v) {
        const QString text = v.toString();
        QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!at.isValid())
            at = QDateTime::fromString(text, u"yyyy-MM-dd'T'HH:mm:ss.zzzt"_s);
        return at;
    };
    const QDateTime held = instant(log[u"started"_s]);
    const QDateTime wanted = instant(sent[u"started"_s]);
    return held.isValid() && wanted.isValid() ? held.toMSecsSinceEpoch() == wanted.toMSecsSinceEpoch()
                                              : log[u"started"_s] == sent[u"started"_s];
}

} // namespace

QString worklogErrorText(const network::ApiResponse &response)
{
    try {
        const auto doc = json::JsonValue::parse(response.body);
        if (doc.isRight() && doc.rightValue().kind() == json::Kind::Object) {
            const json::Node root = doc.rightValue().node();
            QStringList parts;
            const auto errors = root.optValue("errors");
            if (errors && errors->kind() == json::Kind::Object) {
                const json::Node node = errors->node();
                if (const auto timeLogged = node.optText("timeLogged"))
                    return *timeLogged;
                node.forEachMember([&parts](std::string_view, const json::Node &value) {
                    if (value.kind() == json::Kind::Text)
                        parts << value.toValue().toVariant().toString();
                });
            }
            if (const auto messages = root.optList("errorMessages", [](const json::Node &n) {
                    return n.kind() == json::Kind::Text ? n.toValue().toVariant().toString() : QString();
                }))
                parts << *messages;
            parts.removeAll(QString());
            if (!parts.isEmpty())
                return parts.join(u"\n"_s);
        }
    } catch (const std::exception &) {
        // fall through to the status
    }
    return network::replyWords(response.statusCode, response.body);
}

// ---- edit ----

void UpdateWorkLogHistoryController::setTimeSpentText(const QString &text)
{
    m_typedTimeSpent = text;
    Q_EMIT changed();
}

void UpdateWorkLogHistoryController::setPickedStart(const QDateTime &start)
{
    m_pickedStart = start;
    Q_EMIT changed();
}

QDateTime UpdateWorkLogHistoryController::startValue() const
{
    if (m_pickedStart.isValid())
        return m_pickedStart;
    return QDateTime::fromString(m_started, Qt::ISODateWithMs);
}

void UpdateWorkLogHistoryController::toggleAdjustAutomatically()
{
    if (m_useExisting)
        return;
    m_adjust = !m_adjust;
    Q_EMIT changed();
}

void UpdateWorkLogHistoryController::toggleUseExistingEstimate()
{
    if (m_adjust)
        return;
    m_useExisting = !m_useExisting;
    Q_EMIT changed();
}

network::EstimateParams UpdateWorkLogHistoryController::params() const
{
    if (m_adjust)
        return {{u"adjustEstimate"_s, u"auto"_s}};
    if (m_useExisting)
        return {{u"adjustEstimate"_s, u"leave"_s}};
    if (!m_newEstimate.isEmpty())
        return {{u"adjustEstimate"_s, u"new"_s}, {u"newEstimate"_s, m_newEstimate}};
    return {};
}

std::optional<json::JsonValue> UpdateWorkLogHistoryController::body() const
{
    const QString spent = timeSpentText();
    if (!log_work::isValidDuration(spent))
        return std::nullopt;
    // Without a new pick the start goes back exactly as Jira sent it, so
    // neither its time of day nor its offset moves.
    const bool fullStamp = m_started.contains(u'T');
    const QString started = m_pickedStart.isValid() || !fullStamp
                                ? log_work::DateFormatterHandler::formatISOTime(startValue())
                                : m_started;
    json::ObjectWriter body;
    body.add("comment", m_description)
        .add("started", started)
        .add("timeSpentSeconds", static_cast<qint64>(std::trunc(log_work::convertTimeStringToSeconds(spent))));
    return std::move(body).build();
}

void UpdateWorkLogHistoryController::save()
{
    if (m_saving)
        return;
    auto payload = body();
    if (!payload) {
        Q_EMIT warning(textOf(u"warning"_s, u"Warning"_s),
                       textOf(u"invalidTimeSpentLogWorkWarning"_s,
                          u"Please enter the time spent as a duration, for example 3w 4d 12h"_s));
        return;
    }
    m_saving = true;
    Q_EMIT changed();
    runDetached(runSave(std::move(*payload), params()), u"worklog edit"_s);
}

void UpdateWorkLogHistoryController::stopWaiting()
{
    if (m_wait)
        m_wait->stop();
}

QCoro::Task<> UpdateWorkLogHistoryController::runSave(json::JsonValue body, network::EstimateParams params)
{
    auto self = guard(this);
    using Reply = std::optional<std::optional<network::ApiResponse>>;
    Reply reply;
    QString failure;
    lost_answer::WriteWatch watch(worklogPart(m_issueKey, m_worklogId));
    const QJsonObject sent = QJsonDocument::fromJson(body.serialize()).object();
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    m_wait = wait;
    Q_EMIT changed();
    try {
        // An edit that ends after the user stopped waiting: the issue's views
        // read what the site now holds.
        auto call = network::WorklogApiCalls::updateLogWork(m_worklogId, m_issueKey, std::move(params), std::move(body));
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto timed = withTimeout(std::move(call), kRequestTimeout);
        auto answering = lost_answer::untilAnswerOrStop(std::move(timed), wait, m_issueKey);
        const auto answered = co_await std::move(answering);
        if (answered)
            reply = *answered;
        else
            watch.waitStopped();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (m_wait == wait)
        m_wait.reset();
    m_saving = false;
    Q_EMIT changed();
    if (reply && *reply && (*reply)->statusCode == 200) {
        Q_EMIT toast(textOf(u"workLogEditedSuccessfully"_s, u"Work log edited successfully"_s));
        Q_EMIT saved();
        co_return;
    }
    if (!(reply && *reply)) {
        m_saving = true; // the dialog stays busy while the site is read back
        Q_EMIT changed();
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto pending208 = lost_answer::issueOutcomeAfterFailure(
            m_issueKey, watch, lost_answer::Write::WorklogEdit, worklogsPath(m_issueKey),
            [id = m_worklogId, sent](const QJsonObject &read) {
                const auto log = worklogIn(read, id);
                return log && worklogCarries(*log, sent);
            });
        const auto outcome = co_await std::move(pending208);
        if (!self)
            co_return;
        m_saving = false;
        Q_EMIT changed();
        if (outcome) {
            Q_EMIT toast(outcome->words);
            if (outcome->verdict == lost_answer::Verdict::Held)
                Q_EMIT saved();
            co_return;
        }
    }
    if (reply && *reply)
        failure = worklogErrorText(**reply);
    else if (failure.isEmpty())
        failure = network::failureWords(QVariant());
    else
        failure = network::failureWords(failure);
    Q_EMIT toast(network::worklogNotUpdated(failure));
}

// ---- delete ----

void DeleteWorkLogHistoryController::toggleAdjustAutomatically()
{
    if (m_useExisting)
        return;
    m_adjust = !m_adjust;
    Q_EMIT changed();
}

void DeleteWorkLogHistoryController::toggleUseExistingEstimate()
{
    if (m_adjust)
        return;
    m_useExisting = !m_useExisting;
    Q_EMIT changed();
}

network::EstimateParams DeleteWorkLogHistoryController::params() const
{
    if (m_adjust)
        return {{u"adjustEstimate"_s, u"auto"_s}};
    if (m_useExisting)
        return {{u"adjustEstimate"_s, u"leave"_s}};
    if (!m_setTo.isEmpty())
        return {{u"adjustEstimate"_s, u"new"_s}, {u"newEstimate"_s, m_setTo}};
    if (!m_increaseBy.isEmpty())
        return {{u"adjustEstimate"_s, u"manual"_s}, {u"increaseBy"_s, m_increaseBy}};
    return {};
}

void DeleteWorkLogHistoryController::deleteWorklog()
{
    if (m_deleting)
        return;
    // What is sent is what the dialog shows: with no estimate choice made
    // nothing is sent (sending Jira's default would adjust the estimate
    // while both boxes show unticked); the toast asks for a choice.
    const auto chosen = params();
    if (chosen.isEmpty()) {
        Q_EMIT toast(textOf(u"fillAtLeastOneField"_s, u"fill at least one field"_s));
        return;
    }
    m_deleting = true;
    Q_EMIT changed();
    runDetached(runDelete(chosen), u"worklog delete"_s);
}

void DeleteWorkLogHistoryController::stopWaiting()
{
    if (m_wait)
        m_wait->stop();
}

QCoro::Task<> DeleteWorkLogHistoryController::runDelete(network::EstimateParams params)
{
    auto self = guard(this);
    std::optional<int> status;
    QString failure;
    lost_answer::WriteWatch watch(worklogPart(m_issueKey, m_worklogId));
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    m_wait = wait;
    Q_EMIT changed();
    try {
        // A delete that ends after the user stopped waiting: the issue's
        // views read what the site now holds.
        auto call = network::WorklogApiCalls::deleteLogWork(m_worklogId, m_issueKey, std::move(params));
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto timed = withTimeout(std::move(call), kRequestTimeout);
        auto answering = lost_answer::untilAnswerOrStop(std::move(timed), wait, m_issueKey);
        const auto answered = co_await std::move(answering);
        if (answered)
            status = *answered;
        else
            watch.waitStopped();
    } catch (const std::exception &e) {
        failure = network::failureWords(QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    if (m_wait == wait)
        m_wait.reset();
    m_deleting = false;
    Q_EMIT changed();
    if (status && *status == 204) {
        Q_EMIT toast(textOf(u"workLogDeletedSuccessfully"_s, u"Work log deleted successfully"_s));
        Q_EMIT closeRequested();
        co_return;
    }
    if (!status || *status == 0) {
        m_deleting = true; // the dialog stays busy while the site is read back
        Q_EMIT changed();
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto pending304 = lost_answer::issueOutcomeAfterFailure(
            m_issueKey, watch, lost_answer::Write::WorklogDelete, worklogsPath(m_issueKey),
            [id = m_worklogId](const QJsonObject &read) { return !worklogIn(read, id).has_value(); });
        const auto outcome = co_await std::move(pending304);
        if (!self)
            co_return;
        m_deleting = false;
        Q_EMIT changed();
        if (outcome) {
            Q_EMIT toast(outcome->words);
            if (outcome->verdict == lost_answer::Verdict::Held)
                Q_EMIT closeRequested();
            co_return;
        }
    }
    // A refused delete says why and keeps the Delete action for another try.
    if (failure.isEmpty())
        failure = status ? network::failureWords(QVariant(*status)) : network::failureWords(QString());
    Q_EMIT toast(network::worklogNotDeleted(failure));
}

} // namespace orvane

#include "moc_worklog_edit_controllers.cpp"
