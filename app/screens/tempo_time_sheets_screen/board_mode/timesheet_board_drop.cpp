/*
 * Moves a worklog or plan card to another day by first updating it in Tempo and then rewriting the
 * day records in memory. run() finds the item on its source day, builds the body for Cloud or Data
 * Center, awaits the request and changes the records only after a 200 reply with a readable item.
 * The helpers read loosely typed QVariant values, where a number may come as text, integer or
 * double, and try alternative keys in a fixed order. No state is kept between calls: everything
 * travels in the arguments and the Result.
 */
#include "app/screens/tempo_time_sheets_screen/board_mode/timesheet_board_drop.h"

#include "app/app_localization/app_localization.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTempoBoard, "orvane.tempo.board")

namespace orvane::tempo {

using network::TempoApiCalls;
using TW = TimesheetWeek;

namespace {

QString text(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// Gives an id one text form whatever type it came in, so that ids can be compared as strings:
// 4711, 4711.0 and "4711" all become "4711". Absent, null or unconvertible values give an empty
// text, which callers take as the sign to try the next key.
QString timesheetBoardDropIdText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    // Going through qint64 keeps a fraction or an exponent out of the text, so a large id stays a
    // plain row of digits.
    if (value.typeId() == QMetaType::Double)
        return QString::number(qint64(value.toDouble()));
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

// A whole number of seconds; a fraction is dropped.
std::optional<qint64> timesheetBoardDropSecondsOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // Doubles are cut here because toLongLong() would round them: 3599.9 gives 3599, not 3600.
    if (value.typeId() == QMetaType::Double)
        return qint64(std::trunc(value.toDouble()));
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// A value that cannot be read as a number leaves its key out of the body instead of being sent as
// 0.
void addSeconds(json::ObjectWriter &w, std::string_view key, const QVariant &value)
{
    if (const auto s = timesheetBoardDropSecondsOf(value))
        w.add(key, *s);
}

// Only an absent or null value is left out. An empty text is still written, so an emptied
// description reaches Tempo as empty.
void addText(json::ObjectWriter &w, std::string_view key, const QVariant &value)
{
    if (value.isValid() && !value.isNull())
        w.add(key, value.toString());
}

// The order of the keys is their priority. A 0 or an empty text counts as found: with
// billableSeconds 0 and billedSeconds 3600 the result is 0.
QVariant firstOf(const QVariantMap &item, std::initializer_list<const char *> keys)
{
    for (const char *k : keys) {
        const QVariant v = item.value(QString::fromLatin1(k));
        if (v.isValid() && !v.isNull())
            return v;
    }
    return {};
}

// The flat key wins over the nested objects. toMap() on a missing entry gives an empty map, so a
// step without data yields an empty id and the next one is tried; the result is empty when all
// three fail.
QString planItemId(const QVariantMap &item)
{
    QString id = timesheetBoardDropIdText(item.value(u"planItemId"_s));
    if (id.isEmpty())
        id = timesheetBoardDropIdText(item.value(u"planItem"_s).toMap().value(u"id"_s));
    if (id.isEmpty())
        id = timesheetBoardDropIdText(item.value(u"planItemInfo"_s).toMap().value(u"id"_s));
    return id;
}

QString planItemType(const QVariantMap &item)
{
    const QString t = item.value(u"planItemType"_s).toString();
    return t.isEmpty() ? item.value(u"planItem"_s).toMap().value(u"type"_s).toString() : t;
}

// The plan's length in days beyond its first (0 for a one-day plan). A drop
// moves the whole plan: it starts on the target day and keeps its length, so
// a plan of several days is not cut to the one day it was dropped on (which
// would change how much time is planned, not only when).
qint64 planExtraDays(const QVariantMap &item, bool cloud)
{
    // A plan from 4 March to 6 March gives 2. The account kind decides which keys are read, and
    // within a kind the first filled one counts.
    const QDate start = TW::dayOfDateText(firstOf(item, cloud ? std::initializer_list<const char *>{"startDate", "start"}
                                                             : std::initializer_list<const char *>{"start", "planStart", "day"})
                                               .toString());
    const QDate end = TW::dayOfDateText(firstOf(item, cloud ? std::initializer_list<const char *>{"endDate", "end"}
                                                           : std::initializer_list<const char *>{"end", "planEnd"})
                                             .toString());
    // Missing, unreadable or reversed dates count as a one-day plan, so planBody() never gets a
    // negative length and cannot put the end before the start.
    if (!start.isValid() || !end.isValid() || end < start)
        return 0;
    return start.daysTo(end);
}

json::JsonValue toJson(const QVariant &v) { return json::JsonValue::fromVariant(v); }

// A body that does not parse gives an invalid QVariant. It is neither a map nor a list, so the
// type checks of the callers also cover broken JSON.
QVariant readBody(const QByteArray &body)
{
    auto parsed = json::JsonValue::parse(body);
    if (parsed.isLeft())
        return {};
    return parsed.rightValue().toVariant();
}

// The single item of a reply: the object, or the first element of a list.
std::optional<QVariantMap> replyItem(const QByteArray &body)
{
    const QVariant v = readBody(body);
    if (v.typeId() == QMetaType::QVariantMap)
        return v.toMap();
    if (v.typeId() == QMetaType::QVariantList && !v.toList().isEmpty() &&
        v.toList().first().typeId() == QMetaType::QVariantMap)
        return v.toList().first().toMap();
    return std::nullopt;
}

} // namespace

// run() uses this id both to find the card on its day and to address the request, so the two
// cannot disagree. "id" is read only when tempoWorklogId gives no text.
QString TimesheetBoardDrop::worklogId(const QVariantMap &item)
{
    const QString id = timesheetBoardDropIdText(item.value(u"tempoWorklogId"_s));
    return id.isEmpty() ? timesheetBoardDropIdText(item.value(u"id"_s)) : id;
}

QString TimesheetBoardDrop::planId(const QVariantMap &item)
{
    const QString id = timesheetBoardDropIdText(item.value(u"allocationId"_s));
    return id.isEmpty() ? timesheetBoardDropIdText(item.value(u"id"_s)) : id;
}

// Both shapes carry the old time of day to the new date. Cloud takes date and time as two fields,
// so the time is passed through untouched; Data Center takes one timestamp, which has to be put
// together again.
json::JsonValue TimesheetBoardDrop::worklogBody(const QVariantMap &item, const QDate &target, const DropAccount &account)
{
    json::ObjectWriter w;
    if (account.isCloud) {
        // The worklog keeps its own author where one is known. The signed-in account is the last
        // resort, used when neither the author object nor "worker" holds an id.
        QString author = item.value(u"author"_s).toMap().value(u"accountId"_s).toString();
        if (author.isEmpty())
            author = item.value(u"worker"_s).toString();
        if (author.isEmpty())
            author = account.accountId;
        w.add("authorAccountId", author);
        addSeconds(w, "billableSeconds", firstOf(item, {"billableSeconds", "billedSeconds"}));
        addText(w, "description", firstOf(item, {"description", "comment"}));
        w.addNull("remainingEstimateSeconds");
        w.add("startDate", TW::dayKey(target));
        addText(w, "startTime", item.value(u"startTime"_s));
        addSeconds(w, "timeSpentSeconds", item.value(u"timeSpentSeconds"_s));
        return std::move(w).build();
    }
    // Data Center: the new day at the worklog's own time of day, with the
    // values Tempo would otherwise reset.
    QDateTime started = QDateTime::fromString(firstOf(item, {"dateStarted", "started"}).toString(), Qt::ISODateWithMs);
    // Only the clock time survives from the old timestamp: 2024-03-04T09:30:00.000 dropped on 7
    // March gives 2024-03-07T09:30:00.000. An unreadable timestamp gives midnight of the target
    // day.
    const QTime time = started.isValid() ? started.time() : QTime(0, 0);
    const QString startedText = QDateTime(target, time).toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s);
    const QVariant originId = firstOf(item, {"tempoWorklogId", "id"});
    // The seconds reader serves here as a general whole-number reader. An id that is not a number
    // leaves the key out.
    if (const auto id = timesheetBoardDropSecondsOf(originId))
        w.add("originId", *id);
    QVariant task = item.value(u"originTaskId"_s);
    if (!task.isValid() || task.isNull())
        task = item.value(u"issue"_s).toMap().value(u"id"_s);
    if (const auto id = timesheetBoardDropSecondsOf(task))
        w.add("originTaskId", *id);
    w.add("started", startedText);
    w.add("worker", account.userKey);
    addSeconds(w, "timeSpentSeconds", item.value(u"timeSpentSeconds"_s));
    addSeconds(w, "billableSeconds", firstOf(item, {"billableSeconds", "billedSeconds"}));
    addText(w, "comment", firstOf(item, {"comment", "description"}));
    const QVariant attributes = item.value(u"attributes"_s);
    // Attributes are sent back as they were filed, but only when they form an object; another type
    // is left out.
    if (attributes.typeId() == QMetaType::QVariantMap)
        w.add("attributes", toJson(attributes));
    return std::move(w).build();
}

// The whole span is shifted: a plan of 4 to 6 March dropped on 10 March runs from 10 to 12 March.
// The seconds per day are copied unchanged, so the planned total is not altered by a shorter or
// longer span.
json::JsonValue TimesheetBoardDrop::planBody(const QVariantMap &item, const QDate &target, const DropAccount &account)
{
    const qint64 extra = planExtraDays(item, account.isCloud);
    const QString first = TW::dayKey(target);
    const QString last = TW::dayKey(target.addDays(extra));
    const QVariant description = firstOf(item, {"description", "planDescription"});
    const std::optional<qint64> perDay = timesheetBoardDropSecondsOf(firstOf(item, {"secondsPerDay", "plannedSecondsPerDay"}));
    const QVariant nonWorking = item.value(u"includeNonWorkingDays"_s);
    json::ObjectWriter w;
    if (account.isCloud) {
        w.add("assigneeId", account.accountId);
        w.add("assigneeType", "USER");
        addText(w, "description", description);
        w.add("endDate", last);
        // Without a boolean in the item, Cloud gets true here, while the Data Center body below
        // leaves the key out.
        w.add("includeNonWorkingDays", nonWorking.typeId() == QMetaType::Bool ? nonWorking.toBool() : true);
        w.add("planItemId", planItemId(item));
        w.add("planItemType", planItemType(item));
        w.add("plannedSecondsPerDay", perDay.value_or(0));
        w.add("startDate", first);
        return std::move(w).build();
    }
    if (const auto id = timesheetBoardDropSecondsOf(firstOf(item, {"allocationId", "id"})))
        w.add("allocationId", *id);
    w.add("assigneeKey", account.userKey);
    w.add("day", first);
    addText(w, "description", description);
    w.add("end", last);
    if (nonWorking.typeId() == QMetaType::Bool)
        w.add("includeNonWorkingDays", nonWorking.toBool());
    w.addNull("planApproval");
    w.add("planItemId", planItemId(item));
    w.add("planItemType", planItemType(item));
    w.add("secondsPerDay", perDay.value_or(0));
    w.add("start", first);
    return std::move(w).build();
}

// For a plan only the status decides and the reply body is ignored. For a worklog an "errors"
// entry in the body wins over the status texts, so Tempo's own explanation is shown when there is
// one.
QString TimesheetBoardDrop::refusalText(bool plan, int status, const QByteArray &body)
{
    if (plan) {
        if (status == 404)
            return text(u"planNotFoundError"_s, u"The plan cannot be found"_s);
        if (status == 400)
            return text(u"planCannotBeUpdatedError"_s, u"The plan cannot be updated"_s);
        return text(u"somethingWentWrong"_s, u"Oops! Something went wrong."_s);
    }
    const QVariant parsed = readBody(body);
    if (parsed.typeId() == QMetaType::QVariantMap && parsed.toMap().contains(u"errors"_s)) {
        const QVariant errors = parsed.toMap().value(u"errors"_s);
        if (errors.typeId() == QMetaType::QString)
            return errors.toString();
        // Errors that are not a plain text, such as a list or an object, are shown as their JSON.
        return QString::fromUtf8(toJson(errors).serialize());
    }
    if (status == 404)
        return text(u"worklogCannotBeFoundInSystemError"_s, u"Worklog cannot be found in the system"_s);
    if (status == 400)
        return text(u"worklogCannotBeUpdatedForSomeReasonError"_s, u"Worklog cannot be updated for some reasons"_s);
    return text(u"somethingWentWrong"_s, u"Oops! Something went wrong."_s);
}

// The arguments are taken by value because the coroutine suspends during the request, and
// references to the caller's objects might not live that long.
QCoro::Task<TimesheetBoardDrop::Result> TimesheetBoardDrop::run(QVariantList days, QString sourceDay, QString kind,
                                                               QString itemId, int targetIndex, DropAccount account)
{
    // Every kind other than "plan" is handled as a worklog, whose items are filed under "issues".
    const bool plan = kind == u"plan"_s;
    const QString listKey = plan ? u"plans"_s : u"issues"_s;
    const QString notMoved = text(u"worklogCouldNotBeMoved"_s, u"The worklog could not be moved"_s);
    Result result;

    qsizetype source = -1;
    for (qsizetype i = 0; i < days.size() && source < 0; ++i)
        if (days.at(i).toMap().value(u"dateFormatted"_s).toString() == sourceDay)
            source = i;
    // Both ends of the move are checked before anything is sent, so a stale card or a bad index
    // causes no request.
    if (targetIndex < 0 || targetIndex >= days.size() || source < 0) {
        qCDebug(lcTempoBoard) << "a dropped card has no day" << sourceDay << targetIndex;
        result.outcome = Outcome::NotFound;
        result.toast = plan ? QString() : notMoved;
        co_return result;
    }
    const QVariantList sourceItems = days.at(source).toMap().value(listKey).toList();
    qsizetype at = -1;
    for (qsizetype i = 0; i < sourceItems.size() && at < 0; ++i) {
        const QVariantMap m = sourceItems.at(i).toMap();
        if ((plan ? planId(m) : worklogId(m)) == itemId)
            at = i;
    }
    if (at < 0) {
        qCDebug(lcTempoBoard) << "a dropped card is not on its day" << itemId;
        result.outcome = Outcome::NotFound;
        result.toast = plan ? QString() : notMoved;
        co_return result;
    }
    const QVariantMap item = sourceItems.at(at).toMap();
    const QDate target = TW::fromDayKey(days.at(targetIndex).toMap().value(u"dateFormatted"_s).toString());

    TempoApiCalls::Reply reply;
    try {
        if (plan) {
            json::JsonValue body = planBody(item, target, account);
            reply = co_await TempoApiCalls::editTempoPlan(std::move(body), planId(item));
        } else {
            json::JsonValue body = worklogBody(item, target, account);
            reply = co_await TempoApiCalls::editTempoLogTime(std::move(body), worklogId(item));
        }
    } catch (const std::exception &e) {
        qCDebug(lcTempoBoard) << (plan ? "e in transferring plan  :" : "e in transferring worklog  :") << e.what();
        // An exception is turned into an empty reply, so that a throw and a missing answer share
        // the branch below.
        reply.reset();
    }
    if (!reply) {
        qCDebug(lcTempoBoard) << (plan ? "e in transferring plan  :" : "e in transferring worklog  :") << "no reply";
        // The outcome is not set here because a fresh Result already says Failed. A plan that
        // fails without an answer gets no toast.
        result.toast = plan ? QString() : notMoved;
        co_return result;
    }
    if (reply->statusCode != 200) {
        qCDebug(lcTempoBoard) << (plan ? "e in transferring plan  :" : "e in transferring worklog  :") << reply->statusCode;
        result.outcome = Outcome::Refused;
        // A 401 is reported as Refused but without a toast.
        if (reply->statusCode != 401)
            result.toast = refusalText(plan, reply->statusCode, reply->body);
        co_return result;
    }
    // The update has been accepted at this point, but without a readable item there is nothing to
    // file on the target day, so the result is Failed and carries no day records.
    std::optional<QVariantMap> moved = replyItem(reply->body);
    if (!moved) {
        qCDebug(lcTempoBoard) << (plan ? "e in transferring plan  :" : "e in transferring worklog  :") << "unreadable reply";
        result.toast = plan ? QString() : notMoved;
        co_return result;
    }

    // The maps and lists taken out of a QVariant are copies. Edits count only once they are
    // inserted back, the list into its record and the record into days.
    QVariantMap from = days.at(source).toMap();
    QVariantList fromItems = from.value(listKey).toList();
    fromItems.removeAt(at);
    from.insert(listKey, fromItems);
    if (plan) {
        // The reply replaces the filed item, so details it does not bring must be carried over. On
        // Cloud the old planItemInfo is kept even if the reply has one.
        if (!moved->contains(u"planItemInfo"_s) || account.isCloud)
            moved->insert(u"planItemInfo"_s, item.value(u"planItemInfo"_s));
    } else {
        // worklogBody() reads dateStarted before "started", so the two are made equal for the next
        // drop.
        if (moved->contains(u"started"_s))
            moved->insert(u"dateStarted"_s, moved->value(u"started"_s));
        // The filed issue is already complete; the reply's is bare on Cloud.
        moved->insert(u"issue"_s, item.value(u"issue"_s));
        const qint64 seconds = timesheetBoardDropSecondsOf(item.value(u"timeSpentSeconds"_s)).value_or(0);
        from.insert(u"timeSpent"_s, timesheetBoardDropSecondsOf(from.value(u"timeSpent"_s)).value_or(0) - seconds);
    }
    // The source record must be stored before the target is read, since both can be the same day.
    // With timeSpent 7200 and an item of 3600, the day goes to 3600 here and back to 7200 below,
    // and the item ends up last in its list.
    days[source] = from;
    QVariantMap to = days.at(targetIndex).toMap();
    QVariantList toItems = to.value(listKey).toList();
    toItems.append(*moved);
    to.insert(listKey, toItems);
    if (!plan) {
        // The same old duration is added that was taken off the source day, so the sum over the
        // board stays the same whatever the reply says.
        const qint64 seconds = timesheetBoardDropSecondsOf(item.value(u"timeSpentSeconds"_s)).value_or(0);
        to.insert(u"timeSpent"_s, timesheetBoardDropSecondsOf(to.value(u"timeSpent"_s)).value_or(0) + seconds);
    }
    days[targetIndex] = to;
    result.outcome = Outcome::Moved;
    result.days = days;
    co_return result;
}

} // namespace orvane::tempo
