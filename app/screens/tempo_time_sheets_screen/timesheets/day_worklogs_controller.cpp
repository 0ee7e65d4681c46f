#include "app/screens/tempo_time_sheets_screen/timesheets/day_worklogs_controller.h"
#include "app/app_localization/date_forms.h"

#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"
#include "app/network/tempo_responses/tempo_models.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcTempoUserKey)

namespace orvane::tempo {

namespace {

network::ActiveAccount dayWorklogsAccount() { return network::CurrentAccount::get().value_or(network::ActiveAccount{}); }

QString dayWorklogsIdText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.isValid() && !value.isNull() && value.canConvert<qlonglong>())
        return QString::number(value.toLongLong());
    return {};
}

QVariantMap normalisedIssue(const QVariant &raw)
{
    if (raw.typeId() != QMetaType::QVariantMap)
        return {};
    const auto a = dayWorklogsAccount();
    const models::tempo::TempoAccount acc{a.isCloud, a.baseUrl, a.accountId};
    const json::JsonValue value = json::JsonValue::fromVariant(raw);
    return models::tempo::TempoIssue::fromJson(value.node(), acc).toJson().toVariant().toMap();
}

} // namespace

DayWorklogsController::DayWorklogsController(QObject *parent) : QObject(parent) {}

QString DayWorklogsController::smallestIconSize(QString url)
{
    if (url.isEmpty())
        return url;
    // A URL without a query takes the size as its query.
    if (!url.contains(u"size"_s))
        url += (url.contains(u'?') ? u"&size=xsmall"_s : u"?size=xsmall"_s);
    return url.replace(u"medium"_s, u"xsmall"_s);
}

QString DayWorklogsController::cardIconUrl(const QString &iconUrl)
{
    return smallestIconSize(CommonFunctions::getImageUrl(iconUrl));
}

QVariantMap DayWorklogsController::card(const QVariantMap &worklog, const QString &localeCode)
{
    const QVariantMap issue = worklog.value(u"issue"_s).toMap();
    const qint64 spent = worklog.value(u"timeSpentSeconds"_s).toLongLong();
    QString start = worklog.value(u"startDate"_s).toString();
    if (start.isEmpty())
        start = worklog.value(u"dateStarted"_s).toString();
    if (start.isEmpty())
        start = worklog.value(u"started"_s).toString();
    QDateTime from = QDateTime::fromString(start, Qt::ISODateWithMs);
    if (!from.isValid()) {
        const QDate d = TimesheetWeek::dayOfDateText(start);
        if (d.isValid())
            from = d.startOfDay();
    }
    QString range;
    if (from.isValid()) {
        const QLocale locale = localeCode.isEmpty() ? localization::languageLocale() : QLocale(localeCode);
        range = localization::timeText(from.time(), locale) + u" - "_s +
                localization::timeText(from.addSecs(spent).time(), locale);
    }
    QString description = worklog.value(u"description"_s).toString();
    if (description.isEmpty())
        description = worklog.value(u"comment"_s).toString();
    return {{u"title"_s, issue.value(u"summary"_s).toString()},
            {u"description"_s, description},
            {u"key"_s, issue.value(u"key"_s).toString()},
            {u"iconUrl"_s, cardIconUrl(issue.value(u"issueType"_s).toMap().value(u"iconUrl"_s).toString())},
            {u"timeRange"_s, range},
            {u"duration"_s, TimesheetWeek::durationText(spent, true)},
            {u"item"_s, worklog}};
}

QVariantList DayWorklogsController::cards() const
{
    QVariantList out;
    for (const QVariant &w : m_worklogs)
        out.append(card(w.toMap()));
    return out;
}

void DayWorklogsController::setUp(const QString &day, const QVariantList &worklogs, bool given)
{
    m_day = day;
    m_worklogs = given ? worklogs : QVariantList();
    Q_EMIT changed();
    if (!given)
        getData();
}

void DayWorklogsController::getData() { runDetached(load(), u"loading a day's worklogs"_s); }

QCoro::Task<> DayWorklogsController::load()
{
    QPointer<DayWorklogsController> self(this);
    const quint64 gen = ++m_generation;
    m_loading = true;
    m_error = false;
    Q_EMIT changed();
    const bool cloud = dayWorklogsAccount().isCloud;
    QVariantList result;
    bool ok = false;
    try {
        const QString from = m_day;
        const QString to = m_day;
        const network::TempoApiCalls::Reply reply = co_await network::TempoApiCalls::getTempoTimeSheets(from, to);
        if (!self || gen != m_generation)
            co_return;
        if (reply && reply->statusCode == 200) {
            auto parsed = json::JsonValue::parse(reply->body);
            if (!parsed.isLeft()) {
                const QVariant body = parsed.rightValue().toVariant();
                const QVariant items = cloud ? body.toMap().value(u"results"_s) : body;
                if (items.typeId() == QMetaType::QVariantList) {
                    ok = true;
                    for (const QVariant &w : items.toList()) {
                        QVariantMap item = w.toMap();
                        if (!cloud)
                            item.insert(u"issue"_s, normalisedIssue(item.value(u"issue"_s)));
                        result.append(item);
                    }
                }
            }
        }
        if (ok && cloud && !result.isEmpty()) {
            static const QRegularExpression digits(u"^[0-9]+$"_s);
            QStringList ids;
            for (const QVariant &w : std::as_const(result)) {
                const QString id = dayWorklogsIdText(w.toMap().value(u"issue"_s).toMap().value(u"id"_s));
                if (digits.match(id).hasMatch() && !ids.contains(id))
                    ids << id;
            }
            QHash<QString, QVariant> byId;
            if (!ids.isEmpty()) {
                const QString jql = u"issue in ("_s + ids.join(u',') + u")"_s;
                std::optional<QString> token;
                for (int page = 0; page < 100; ++page) {
                    const QString label = u"Tempo Time Sheets"_s;
                    std::optional<QStringList> fields;
                    std::optional<qint64> startAt;
                    const auto outcome = co_await network::IssuesApiCalls::getTasksList(label, jql, fields, startAt, token);
                    if (!self || gen != m_generation)
                        co_return;
                    if (!outcome || !std::holds_alternative<responses::issue::IssueList>(*outcome))
                        break;
                    const auto &list = std::get<responses::issue::IssueList>(*outcome);
                    for (const auto &issue : list.issues)
                        if (issue.id)
                            byId.insert(*issue.id, issue.toJson().toVariant());
                    if (!list.nextPageToken || list.nextPageToken->isEmpty() || list.issues.isEmpty())
                        break;
                    token = list.nextPageToken;
                }
            }
            for (QVariant &w : result) {
                QVariantMap item = w.toMap();
                const QVariantMap bare = item.value(u"issue"_s).toMap();
                const auto found = byId.constFind(dayWorklogsIdText(bare.value(u"id"_s)));
                // A worklog whose issue the search did not return keeps its id.
                if (found != byId.constEnd())
                    item.insert(u"issue"_s, normalisedIssue(*found));
                w = item;
            }
        }
    } catch (const std::exception &e) {
        qCInfo(lcTempoUserKey) << "the day's worklogs did not load:" << e.what();
        ok = false;
    }
    if (!self || gen != m_generation)
        co_return;
    m_worklogs = ok ? result : QVariantList();
    m_loading = false;
    m_error = !ok;
    Q_EMIT changed();
}

} // namespace orvane::tempo

#include "moc_day_worklogs_controller.cpp"
