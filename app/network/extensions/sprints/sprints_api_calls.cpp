#include "app/network/extensions/sprints/sprints_api_calls.h"

#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/sprints/sprints_endpoints.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

bool sprintsAccountIsCloud()
{
    const auto account = CurrentAccount::get();
    return account && account->isCloud;
}

QDateTime parseIso(const QString &text)
{
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    return dt;
}

// An ISO date through the create-sprint conversion; a text that is no date fails.
QString convertIso(const QString &text, bool isCloud)
{
    const QDateTime dt = parseIso(text);
    if (!dt.isValid())
        throw CallbackError(u"Not a date: "_s + text);
    return SprintsApiCalls::dateToString(dt, isCloud);
}

std::optional<QString> createDate(const std::optional<QString> &text, bool isCloud)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return convertIso(*text, isCloud);
}

std::optional<QString> updateDate(const std::optional<QString> &text, bool isCloud)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // "None" is the backlog's mark for a sprint without that date.
    if (*text == u"None"_s)
        return std::nullopt;
    if (!isCloud) {
        // A text the sprint form shows already is in the site's form.
        if (SprintsApiCalls::parseDateTime(*text, false))
            return *text;
        return convertIso(*text, false);
    }
    if (text->contains(u'/'))
        return *text;
    const auto formatted = SprintsApiCalls::getFormattedDate(*text);
    if (!formatted)
        throw CallbackError(u"Not a date: "_s + *text);
    return formatted;
}

json::JsonValue sprintsKeyList(const QList<QString> &keys)
{
    return json::writeList(keys, [](const QString &k) { return json::JsonValue::fromText(k); });
}

QVariant sprintsPassOn(const QVariant &value) { return value; }

// An error mapping that keeps the words of a refusal (or of the failure when
// no answer came) for the call to throw, and gives nothing to route further.
ApiService::Callback keepSprintRefusal(std::shared_ptr<QString> words)
{
    return [words](const QVariant &v) {
        if (v.isValid() && !v.isNull())
            *words = failureWords(v);
        return QVariant();
    };
}

// The error a write throws when the site did not take it: the site's reason.
CallbackError sprintRefusal(const std::shared_ptr<QString> &words)
{
    return CallbackError(words->isEmpty() ? failureWords(QVariant()) : *words);
}

std::optional<json::JsonValue> sprintsBodyOf(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<ApiResponse>())
        return std::nullopt;
    return ApiService::bodyValue(value.value<ApiResponse>());
}

QCoro::Task<std::optional<json::JsonValue>> putRank(json::JsonValue body, QString className)
{
    PutOptions options;
    options.className = std::move(className);
    options.data = std::move(body);
    options.onSuccessCallbackFunction = [](const QVariant &v) {
        // A failed request reaches this mapping as the error mapping's nothing.
        if (v.metaType() != QMetaType::fromType<ApiResponse>())
            return QVariant();
        const int status = v.value<ApiResponse>().statusCode;
        return status >= 200 && status <= 299 ? v : QVariant();
    };
    auto refusal = std::make_shared<QString>();
    options.onErrorCallbackFunction = keepSprintRefusal(refusal);
    options.reasonWithoutResponse = true;
    QVariant result;
    try {
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto pending = ApiService::put(getStringPresentation(SprintsEndpoints::setSprintValue, currentBaseUrl()),
                                       options);
        result = co_await std::move(pending);
    } catch (const CallbackError &e) {
        // no answer came: the failure's own words
        throw CallbackError(failureWords(e.text()));
    }
    if (result.metaType() != QMetaType::fromType<ApiResponse>())
        throw sprintRefusal(refusal);
    co_return sprintsBodyOf(result);
}

// The success mapping of create and update: true only for an accepted reply.
QVariant acceptedReply(const QVariant &v)
{
    if (v.metaType() != QMetaType::fromType<ApiResponse>())
        return QVariant(false);
    const int status = v.value<ApiResponse>().statusCode;
    return status >= 200 && status <= 299 ? v : QVariant(false);
}

bool isAccepted(const QVariant &v) { return v.metaType() == QMetaType::fromType<ApiResponse>(); }

QCoro::Task<bool> putSprint(QString sprintId, std::optional<QString> end, std::optional<QString> goal,
                            std::optional<QString> name, std::optional<QString> start)
{
    json::ObjectWriter body;
    body.addIfPresent("endDate", end).add("goal", goal).add("name", name).addIfPresent("startDate", start);
    PutOptions options;
    options.className = u"CreateSprintScreen"_s;
    options.data = std::move(body).build();
    options.onSuccessCallbackFunction = acceptedReply;
    auto refusal = std::make_shared<QString>();
    options.onErrorCallbackFunction = keepSprintRefusal(refusal);
    options.reasonWithoutResponse = true;
    QVariant result;
    try {
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto pending =
            ApiService::put(getStringPresentation(SprintsEndpoints::updateSprint, currentBaseUrl(), sprintId), options);
        result = co_await std::move(pending);
    } catch (const CallbackError &e) {
        throw CallbackError(failureWords(e.text()));
    }
    if (!isAccepted(result))
        throw sprintRefusal(refusal);
    co_return true;
}

} // namespace

QString SprintsApiCalls::dateToString(const QDateTime &dateTime, bool isCloud)
{
    return QLocale::c().toString(dateTime, isCloud ? u"d/MMM/yy h:mm AP"_s : u"yyyy-MM-dd HH:mm"_s);
}

std::optional<QDateTime> SprintsApiCalls::parseDateTime(const QString &text, bool isCloud)
{
    if (!isCloud) {
        const QDateTime dt = QLocale::c().toDateTime(text, u"yyyy-MM-dd HH:mm"_s);
        if (!dt.isValid())
            return std::nullopt;
        return dt;
    }
    static const QRegularExpression pattern(u"^(\\d{1,2})/([A-Za-z]{3})/(\\d{2}) (\\d{1,2}):(\\d{2}) ([AaPp][Mm])$"_s);
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int month = 0;
    for (int i = 1; i <= 12; ++i) {
        if (QLocale::c().monthName(i, QLocale::ShortFormat).compare(m.captured(2), Qt::CaseInsensitive) == 0) {
            month = i;
            break;
        }
    }
    const int hour12 = m.captured(4).toInt();
    if (month == 0 || hour12 < 1 || hour12 > 12)
        return std::nullopt;
    const bool pm = m.captured(6).toUpper() == u"PM"_s;
    const int hour = hour12 % 12 + (pm ? 12 : 0);
    const QDate date(2000 + m.captured(3).toInt(), month, m.captured(1).toInt());
    const QTime time(hour, m.captured(5).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

std::optional<QString> SprintsApiCalls::getFormattedDate(const QString &isoText)
{
    const QDateTime dt = parseIso(isoText);
    if (!dt.isValid())
        return std::nullopt;
    QDateTime local = dt.toLocalTime();
    local.setTime(QTime(local.time().hour(), local.time().minute()));
    return QLocale::c().toString(local, u"dd/MMM/yy h:mm AP"_s);
}

QCoro::Task<bool> SprintsApiCalls::deleteSprint(QString sprintId)
{
    DeleteOptions options;
    options.className = u"BacklogBoardBloc"_s;
    options.onSuccessCallbackFunction = [](const QVariant &v) {
        // Only an accepted reply gets here: a refusal throws in the error mapping.
        return v.metaType() == QMetaType::fromType<ApiResponse>() ? QVariant(true) : QVariant();
    };
    options.onErrorCallbackFunction = [](const QVariant &v) -> QVariant {
        if (v.metaType() == QMetaType::fromType<ApiResponse>()) {
            const auto response = v.value<ApiResponse>();
            auto doc = json::JsonValue::parse(response.body);
            QStringList parts;
            if (doc.isRight() && doc.rightValue().node().isObject())
                doc.rightValue().node().optList("errorMessages", [&](const json::Node &item) {
                    parts << (item.isText() ? item.toText() : QString::fromUtf8(item.toValue().serialize()));
                    return 0;
                });
            parts.removeAll(QString());
            // Jira's own texts, else the status in words (never the raw body).
            throw CallbackError(parts.isEmpty() ? failureWords(v) : parts.join(u", "_s));
        }
        // No answer came: the failure's own words (a lost answer says the
        // outcome is not known).
        throw CallbackError(failureWords(v));
    };
    options.reasonWithoutResponse = true;
    const QVariant result = co_await ApiService::del(
        getStringPresentation(SprintsEndpoints::deleteSprint, currentBaseUrl(), sprintId), options);
    if (result.metaType() != QMetaType::fromType<bool>())
        throw CallbackError(u"Error "_s + valueText(result));
    co_return true;
}

QCoro::Task<StartSprintResult> SprintsApiCalls::startSprint(QString sprintId, QString endDate, QString name,
                                                            QString startDate, QString boardId, QString goal)
{
    json::ObjectWriter body;
    body.add("endDate", endDate)
        .add("name", name)
        .add("startDate", startDate)
        .add("rapidViewId", boardId)
        .add("sprintId", sprintId)
        .add("goal", goal);
    PutOptions options;
    options.data = std::move(body).build();
    options.onSuccessCallbackFunction = sprintsPassOn;
    options.onErrorCallbackFunction = sprintsPassOn;
    const QVariant result = co_await ApiService::put(
        getStringPresentation(SprintsEndpoints::startSprint, currentBaseUrl(), std::nullopt, sprintId), options);
    if (result.metaType() != QMetaType::fromType<ApiResponse>())
        throw CallbackError(u"No reply to the sprint start"_s);
    StartSprintResult out;
    out.response = result.value<ApiResponse>();
    out.success = out.response.statusCode == 200 || out.response.statusCode == 201;
    co_return out;
}

QCoro::Task<std::optional<json::JsonValue>> SprintsApiCalls::setSprintValue(QList<QString> idOrKeys,
                                                                            QString sprintId, QString className,
                                                                            bool addToBacklog)
{
    json::ObjectWriter body;
    body.add("idOrKeys", sprintsKeyList(idOrKeys));
    if (addToBacklog) {
        body.add("addToBacklog", true);
    } else {
        body.add("addToBacklog", false).add("sprintId", sprintId);
    }
    co_return co_await putRank(std::move(body).build(), className);
}

QCoro::Task<std::optional<json::JsonValue>> SprintsApiCalls::removeSprint(QList<QString> idOrKeys, QString className)
{
    json::ObjectWriter body;
    body.add("idOrKeys", sprintsKeyList(idOrKeys)).add("addToBacklog", true);
    co_return co_await putRank(std::move(body).build(), className);
}

QCoro::Task<bool> SprintsApiCalls::setSprint(QString boardId, std::optional<QString> endDate,
                                             std::optional<QString> goal, std::optional<QString> name,
                                             std::optional<QString> startDate)
{
    const bool cloud = sprintsAccountIsCloud();
    const auto end = createDate(endDate, cloud);
    const auto start = createDate(startDate, cloud);
    json::ObjectWriter body;
    body.add("endDate", end).add("goal", goal).add("name", name).add("startDate", start);
    PostOptions options;
    options.className = u"CreateSprintScreen"_s;
    auto refusal = std::make_shared<QString>();
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    auto pending = ApiService::post(std::move(body).build(),
                                    getStringPresentation(SprintsEndpoints::setSprint, currentBaseUrl(), boardId),
                                    keepSprintRefusal(refusal), acceptedReply, options);
    const QVariant result = co_await std::move(pending);
    if (!isAccepted(result))
        throw sprintRefusal(refusal);
    if (!cloud)
        co_return true;
    // Cloud: the new sprint's id, then the same values (dates already converted).
    auto doc = json::JsonValue::parse(result.value<ApiResponse>().body);
    if (doc.isLeft() || !doc.rightValue().node().isObject())
        co_return false;
    const auto id = doc.rightValue().node().optValue("id");
    if (!id)
        co_return false;
    const QString sprintId = id->node().isText() ? id->node().toText() : QString::fromUtf8(id->serialize());
    co_return co_await putSprint(sprintId, end, goal, name, start);
}

QCoro::Task<bool> SprintsApiCalls::updateSprint(QString sprintId, std::optional<QString> endDate,
                                                std::optional<QString> goal, std::optional<QString> name,
                                                std::optional<QString> startDate)
{
    const bool cloud = sprintsAccountIsCloud();
    const auto end = updateDate(endDate, cloud);
    const auto start = updateDate(startDate, cloud);
    co_return co_await putSprint(sprintId, end, goal, name, start);
}

} // namespace orvane::network
