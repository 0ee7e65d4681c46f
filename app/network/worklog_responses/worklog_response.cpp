#include "app/network/worklog_responses/worklog_response.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::models {

namespace {

using field_io::readInto;
using field_io::writeInto;

// A user object, or {} when the key is missing or null.
json::JsonValue readUser(const json::Node &node, std::string_view key)
{
    return node.with(key, [](const json::Node &user) {
        if (user.isNull())
            return json::ObjectWriter().build();
        user.expect(json::Kind::Object);
        return user.toValue();
    });
}

// The calendar day of a Jira time stamp: its first ten characters as
// yyyy-MM-dd; the default day when the key is missing or null.
QDate readDay(const json::Node &node, std::string_view key, std::optional<QString> *stamp = nullptr)
{
    return node.with(key, [stamp](const json::Node &value) {
        if (value.isNull())
            return WorklogItem::defaultDay();
        const QString text = value.toText();
        if (stamp)
            *stamp = text;
        if (text.size() < 10)
            value.fail(u"expected a date (yyyy-MM-dd…), found \"%1\""_s.arg(text));
        const QDate day = QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
        if (!day.isValid())
            value.fail(u"expected a date (yyyy-MM-dd…), found \"%1\""_s.arg(text));
        return day;
    });
}

QString writeDay(const QDate &day) { return day.toString(u"yyyy-MM-dd"_s) + u" 00:00:00.000"_s; }

} // namespace

WorklogItem WorklogItem::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    WorklogItem item;
    item.authorJson = readUser(node, "author");
    item.updateAuthorJson = readUser(node, "updateAuthor");
    item.created = readDay(node, "created");
    item.updated = readDay(node, "updated");
    item.started = readDay(node, "started", &item.startedTimestamp);
    readInto(node, "self", item.self);
    readInto(node, "comment", item.comment);
    readInto(node, "timeSpent", item.timeSpent);
    readInto(node, "timeSpentSeconds", item.timeSpentSeconds);
    readInto(node, "id", item.id);
    readInto(node, "issueId", item.issueId);
    return item;
}

json::JsonValue WorklogItem::toJson() const
{
    json::ObjectWriter w;
    w.add("self", self);
    w.add("author", authorJson);
    w.add("updateAuthor", updateAuthorJson);
    w.add("comment", comment);
    w.add("created", writeDay(created));
    w.add("updated", writeDay(updated));
    w.add("started", writeDay(started));
    w.add("timeSpent", timeSpent);
    w.add("timeSpentSeconds", timeSpentSeconds);
    w.add("id", id);
    w.add("issueId", issueId);
    return std::move(w).build();
}

WorkLog WorkLog::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    WorkLog page;
    readInto(node, "startAt", page.startAt);
    readInto(node, "maxResults", page.maxResults);
    readInto(node, "total", page.total);
    page.worklogs = json::optItemsSkipping(
                        node, "worklogs",
                        [](const json::Node &e) {
                            if (e.isNull())
                                return WorklogItem::fromJson(json::ObjectWriter().build().node());
                            return WorklogItem::fromJson(e);
                        },
                        page.skipped, {"id"})
                        .value_or(QList<WorklogItem>{});
    return page;
}

json::JsonValue WorkLog::toJson() const
{
    json::ObjectWriter w;
    w.add("startAt", startAt);
    w.add("maxResults", maxResults);
    w.add("total", total);
    w.add("worklogs", field_io::toValue(worklogs));
    return std::move(w).build();
}

json::JsonValue TimeTracking::toJson() const
{
    json::ObjectWriter w;
    w.add("originalEstimate", originalEstimate);
    w.add("remainingEstimate", remainingEstimate);
    w.add("originalEstimateSeconds", originalEstimateSeconds);
    w.add("remainingEstimateSeconds", remainingEstimateSeconds);
    w.add("timeSpent", timeSpent);
    w.add("timeSpentSeconds", timeSpentSeconds);
    return std::move(w).build();
}

TimeTracking TimeTracking::copyWith(const std::optional<QString> &newRemainingEstimate,
                                    std::optional<qint64> newRemainingEstimateSeconds,
                                    const std::optional<QString> &newTimeSpent,
                                    std::optional<qint64> newTimeSpentSeconds) const
{
    TimeTracking next = *this;
    if (newRemainingEstimate)
        next.remainingEstimate = newRemainingEstimate;
    next.remainingEstimateSeconds = newRemainingEstimateSeconds;
    next.timeSpent = newTimeSpent;
    next.timeSpentSeconds = newTimeSpentSeconds;
    return next;
}

QString TimeTracking::toString() const
{
    const auto text = [](const std::optional<QString> &v) { return v ? *v : u"null"_s; };
    return u"TimeTracking(originalEstimate: %1, remainingEstimate: %2, timeSpent: %3, timeSpentSeconds: %4)"_s.arg(
        text(originalEstimate), text(remainingEstimate), text(timeSpent),
        timeSpentSeconds ? QString::number(*timeSpentSeconds) : u"null"_s);
}

} // namespace orvane::models
