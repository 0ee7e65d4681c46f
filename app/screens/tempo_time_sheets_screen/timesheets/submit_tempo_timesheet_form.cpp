#include "app/screens/tempo_time_sheets_screen/timesheets/submit_tempo_timesheet_form.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/current_user_key.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"
#include "app/network/extensions/users/users_api_calls.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcTempoUserKey)

namespace orvane::tempo {

namespace {

network::ActiveAccount submitTempoTimesheetFormAccount() { return network::CurrentAccount::get().value_or(network::ActiveAccount{}); }

QVariant textOrNull(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant::fromValue(nullptr); }

} // namespace

SubmitTempoTimesheetForm::SubmitTempoTimesheetForm(QObject *parent) : QObject(parent) {}

void SubmitTempoTimesheetForm::setUp(const QVariantList &reviewers, const QString &from, const QString &to,
                                     const QString &approvalPeriod)
{
    m_reviewers = reviewers;
    const WeekRange week{TimesheetWeek::fromDayKey(from), TimesheetWeek::fromDayKey(to)};
    const WeekRange period = TimesheetWeek::approvalPeriod(week, approvalPeriod);
    m_periodStart = period.first.isValid() ? TimesheetWeek::dayKey(period.first) : from;
    m_periodEnd = period.last.isValid() ? TimesheetWeek::dayKey(period.last) : to;
    if (!submitTempoTimesheetFormAccount().isCloud) {
        // The last flagged supervisor is preselected.
        for (const QVariant &r : std::as_const(m_reviewers)) {
            const QVariantMap reviewer = r.toMap();
            if (reviewer.value(u"selectedSupervisor"_s).toBool()) {
                m_chosen = reviewer;
                m_chosenText = reviewer.contains(u"userKey"_s) ? std::optional<QString>(reviewer.value(u"userKey"_s).toString())
                                                               : std::nullopt;
            }
        }
    }
    Q_EMIT changed();
    runDetached(resolveNames(), u"looking up the reviewers' names"_s);
}

QCoro::Task<> SubmitTempoTimesheetForm::resolveNames()
{
    QPointer<SubmitTempoTimesheetForm> self(this);
    // Data Center reviewers come with their names and without account ids.
    if (submitTempoTimesheetFormAccount().isCloud) {
        for (qsizetype i = 0; i < m_reviewers.size(); ++i) {
            const QVariantMap reviewer = m_reviewers.at(i).toMap();
            const QString accountId = reviewer.value(u"accountId"_s).toString();
            if (accountId.isEmpty() || !reviewer.value(u"displayName"_s).toString().isEmpty())
                continue;
            std::optional<network::ApiResponse> reply;
            try {
                reply = co_await network::UsersApiCalls::getCloudUser(accountId);
            } catch (const std::exception &e) {
                qCDebug(lcTempoUserKey) << "a reviewer's name could not be looked up:" << e.what();
            }
            if (!self)
                co_return;
            if (!reply || reply->statusCode != 200)
                continue;
            auto parsed = json::JsonValue::parse(reply->body);
            if (parsed.isLeft())
                continue;
            const QVariantMap body = parsed.rightValue().toVariant().toMap();
            QVariantMap updated = m_reviewers.at(i).toMap();
            if (body.value(u"displayName"_s).typeId() == QMetaType::QString)
                updated.insert(u"displayName"_s, body.value(u"displayName"_s));
            else
                updated.remove(u"displayName"_s);
            m_reviewers[i] = updated;
        }
    }
    m_loading = false;
    Q_EMIT changed();
}

QString SubmitTempoTimesheetForm::chosenReviewerName() const
{
    return m_chosen ? m_chosen->value(u"displayName"_s).toString() : QString();
}

void SubmitTempoTimesheetForm::chooseReviewer(int index)
{
    if (index < 0 || index >= m_reviewers.size())
        return;
    m_chosen = m_reviewers.at(index).toMap();
    const QVariant name = m_chosen->value(u"displayName"_s);
    m_chosenText = name.isValid() && !name.isNull() ? std::optional<QString>(name.toString()) : std::nullopt;
    Q_EMIT changed();
}

void SubmitTempoTimesheetForm::chooseReviewerNamed(const QString &name)
{
    for (qsizetype i = 0; i < m_reviewers.size(); ++i) {
        if (m_reviewers.at(i).toMap().value(u"displayName"_s).toString() == name) {
            chooseReviewer(int(i));
            return;
        }
    }
}

void SubmitTempoTimesheetForm::clearReviewer()
{
    m_chosen.reset();
    m_chosenText.reset();
    Q_EMIT changed();
}

void SubmitTempoTimesheetForm::setComment(const QString &text)
{
    m_comment = text;
    Q_EMIT changed();
}

void SubmitTempoTimesheetForm::clearComment()
{
    m_comment.reset();
    Q_EMIT changed();
}

QVariantMap SubmitTempoTimesheetForm::body() const
{
    const auto a = submitTempoTimesheetFormAccount();
    const QVariantMap chosen = m_chosen.value_or(QVariantMap());
    if (a.isCloud)
        return {{u"comment"_s, textOrNull(m_comment)}, {u"reviewerAccountId"_s, chosen.value(u"accountId"_s)}};
    const QString key = network::CurrentUserKey::orUserName(a.username);
    return {{u"user"_s, QVariantMap{{u"key"_s, key}}},
            {u"period"_s, QVariantMap{{u"dateFrom"_s, m_periodStart}}},
            {u"action"_s, QVariantMap{{u"name"_s, u"submit"_s},
                                      {u"comment"_s, textOrNull(m_comment)},
                                      {u"reviewer"_s, QVariantMap{{u"key"_s, chosen.value(u"userKey"_s)}}}}}};
}

void SubmitTempoTimesheetForm::toast(const QString &key, const QString &fallback)
{
    const QString text = localization::AppLocalization::current()->text(key, fallback);
    Q_EMIT message(text);
    CommonFunctions::showToast(text);
}

void SubmitTempoTimesheetForm::submit()
{
    if (m_submitting)
        return;
    if (!m_chosenText) {
        toast(u"selectAReviewer"_s, u"Please select a reviewer."_s);
        return;
    }
    runDetached(send(), u"submitting the timesheet"_s);
}

QCoro::Task<> SubmitTempoTimesheetForm::send()
{
    QPointer<SubmitTempoTimesheetForm> self(this);
    m_submitting = true;
    Q_EMIT changed();
    network::TempoApiCalls::Reply reply;
    bool sent = false; // false when the request could not be built or sent
    try {
        const json::JsonValue payload = json::JsonValue::fromVariant(body());
        const QString from = m_periodStart;
        const QString to = m_periodEnd;
        reply = co_await network::TempoApiCalls::submitTempoTimesheet(payload, from, to);
        sent = true;
    } catch (const std::exception &e) {
        qCDebug(lcTempoUserKey) << "the timesheet was not submitted:" << e.what();
    }
    if (!self)
        co_return;
    m_submitting = false;
    Q_EMIT changed();
    // A submission that got no answer did not go through either.
    if (sent && reply && reply->statusCode == 200)
        toast(u"timesheetSubmittedSuccessfully"_s, u"Timesheet submitted successfully"_s);
    else
        toast(u"timesheetFailedToBeSubmitted"_s, u"Timesheet failed to be submitted"_s);
}

} // namespace orvane::tempo

#include "moc_submit_tempo_timesheet_form.cpp"
