#include "app/screens/jira_product_discovery_screen/field_widget/details/jpd_details_rows.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/time_ago.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_date_format.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace details = responses::jpd_issue_details_response;
namespace insights = responses::jpd_issue_insights;

JpdDetailsRowTexts JpdDetailsRowTexts::localized()
{
    JpdDetailsRowTexts t;
    if (const auto l = localization::AppLocalization::current())
        t.noUrl = l->text(u"noUrl"_s, t.noUrl);
    return t;
}

namespace {

QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

// Category ids of the delivery positions, done first.
constexpr int kPositionCategory[] = {3, 4, 2};

qint64 whole(double v) { return std::isfinite(v) ? qint64(std::trunc(v)) : 0; }

} // namespace

std::optional<QString> jpdDayText(const std::optional<QString> &stamp, const QDateTime &now, const QString &localeName)
{
    QDate day;
    if (!stamp) {
        day = now.toLocalTime().date();
    } else {
        static const QRegularExpression zone(u"(Z|[+-]\\d\\d(:?\\d\\d)?)$"_s);
        QString text = stamp->trimmed();
        const auto match = zone.match(text);
        const bool hasZone = match.hasMatch() && text.contains(u'T');
        // Qt reads "+hh:mm"; Jira writes "+hhmm".
        if (hasZone && match.captured(1).size() == 5)
            text.insert(text.size() - 2, u':');
        QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!moment.isValid())
            moment = QDateTime::fromString(text, Qt::ISODate);
        if (!moment.isValid())
            return std::nullopt;
        day = hasZone ? moment.toUTC().date() : moment.date();
    }
    // Noon of that day in local time keeps the day whatever the zone.
    const QDateTime noon(day, QTime(12, 0));
    return formatJpdDate(noon.toMSecsSinceEpoch(), u"dd MMMM yyyy"_s, localeName);
}

QVariantMap commentRow(const details::JPDIssueComment &comment,
                       const std::optional<responses::jira_product_discovery_responses::JPDUsers> &author,
                       const QDateTime &now, const AdfRenderContext &adf, const JpdDetailsRowTexts &texts)
{
    QVariantMap row;
    row.insert(u"authorName"_s, author ? author->displayName.value_or(QString()) : texts.username);
    row.insert(u"avatarUrl"_s, author ? author->avatarUrls.extraLarge.value_or(QString()) : QString());
    row.insert(u"date"_s, jpdDayText(comment.created, now).value_or(QString()));
    row.insert(u"blocks"_s, renderAdfText(comment.body, adf));
    return row;
}

QVariantMap historyRow(const responses::jpd_history_response::JPDHistoryNode &node, const QDateTime &now,
                       const JpdDetailsRowTexts &texts)
{
    QVariantMap row;
    const QString actor = node.actor.displayName.value_or(QString());
    row.insert(u"actorName"_s, actor);
    row.insert(u"avatarUrl"_s, node.actor.avatarUrls.large.value_or(QString()));
    row.insert(u"firstLine"_s, QString(actor + texts.changedThe + node.fieldDisplayName.value_or(QString()) + u' '));
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(node.timestamp.value_or(-1));
    row.insert(u"timeAgo"_s, calculateTimeAgo(moment, now, TimeAgoTexts::localized()));
    row.insert(u"from"_s, node.from ? node.from->displayValue.value_or(QString()) : QString());
    row.insert(u"to"_s, node.to ? node.to->displayValue.value_or(QString()) : QString());
    return row;
}

namespace {

// The rows of one snippet's properties, "impact" and "labels" added when missing.
QVariantList propertyRows(const json::JsonValue &properties)
{
    QVariantList rows;
    bool hasImpact = false;
    bool hasLabels = false;
    const json::Node node = properties.node();
    QList<QPair<QString, QVariant>> entries;
    node.forEachMember([&](std::string_view key, const json::Node &value) {
        const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
        hasImpact |= name == u"impact";
        hasLabels |= name == u"labels";
        entries.push_back({name, value.toValue().toVariant()});
    });
    if (!hasImpact)
        entries.push_back({u"impact"_s, QVariantMap{{u"value"_s, 0}}});
    if (!hasLabels)
        entries.push_back({u"labels"_s, QVariantMap{{u"value"_s, QVariantList()}}});
    for (const auto &[name, value] : std::as_const(entries)) {
        const QVariant inner = value.toMap().value(u"value"_s);
        if (name == u"impact") {
            bool ok = false;
            const double impact = inner.toDouble(&ok);
            int filled = 0;
            for (int i = 0; i < 5; ++i)
                if (ok && i < impact)
                    ++filled;
            rows.push_back(QVariantMap{{u"kind"_s, u"impact"_s}, {u"filled"_s, filled}});
        } else if (name == u"labels") {
            QStringList labels;
            for (const QVariant &label : inner.toList())
                if (label.metaType() == QMetaType::fromType<QString>())
                    labels << label.toString();
            rows.push_back(QVariantMap{{u"kind"_s, u"labels"_s}, {u"labels"_s, labels}});
        }
    }
    return rows;
}

} // namespace

QVariantMap insightRow(const insights::JPDIssuePolarisInsight &insight, const QDateTime &now,
                       const AdfRenderContext &adf, const JpdDetailsRowTexts &texts)
{
    QVariantMap row;
    row.insert(u"name"_s, insight.account ? insight.account->name.value_or(QString()) : QString());
    row.insert(u"picture"_s, insight.account ? insight.account->picture.value_or(QString()) : QString());
    row.insert(u"date"_s, jpdDayText(insight.created, now).value_or(QString()));
    QVariantList blocks;
    if (insight.description)
        blocks = renderAdfValue(insight.description->toJson(), adf);
    row.insert(u"blocks"_s, blocks);
    const auto &snippets = insight.snippets;
    if (snippets.size() == 1 && snippets.first().url) {
        row.insert(u"snippetMode"_s, u"single"_s);
        row.insert(u"url"_s, snippets.first().url->isEmpty() ? texts.noUrl : *snippets.first().url);
    } else if (snippets.size() > 1) {
        QVariantList entries;
        for (const insights::Snippet &s : snippets) {
            if (s.url)
                entries.push_back(QVariantMap{{u"kind"_s, u"url"_s}, {u"url"_s, *s.url}});
            else if (s.properties && s.properties->node().isObject())
                entries.push_back(QVariantMap{{u"kind"_s, u"properties"_s}, {u"rows"_s, propertyRows(*s.properties)}});
        }
        row.insert(u"snippetMode"_s, u"multi"_s);
        row.insert(u"snippets"_s, entries);
    } else {
        row.insert(u"snippetMode"_s, u"none"_s);
    }
    return row;
}

QVariantList deliveryProgressSegments(const QList<double> &counts)
{
    QVariantList segments;
    int position = 0;
    for (auto it = counts.crbegin(); it != counts.crend(); ++it, ++position) {
        const qint64 flex = whole(*it);
        if (*it == 0 || flex <= 0 || position > 2)
            continue;
        segments.push_back(QVariantMap{
            {u"flex"_s, flex},
            {u"color"_s, withOpacity(CommonFunctions::getStatusColorForeground(kPositionCategory[position]), 0.6)},
            {u"position"_s, position}});
    }
    return segments;
}

QVariantMap deliveryStatus(const QList<double> &counts, const QList<responses::issue_parts::StatusCategory> &categories)
{
    double sum = 0;
    for (double c : counts)
        sum += std::isfinite(c) ? c : 0;
    if (whole(sum) == 1) {
        int k = 0;
        for (int i = 0; i < counts.size(); ++i)
            if (counts.at(i) > 0) {
                k = i;
                break;
            }
        const QString key = k == 0 ? u"new"_s : k == 1 ? u"indeterminate"_s : u"done"_s;
        const int category = k == 0 ? 2 : k == 1 ? 4 : 3;
        QString text;
        for (const auto &c : categories)
            if (c.key == key) {
                text = c.name.value_or(QString()).toUpper();
                break;
            }
        return {{u"single"_s, true},
                {u"text"_s, text},
                {u"foreground"_s, CommonFunctions::getStatusColorForeground(category)},
                {u"background"_s, CommonFunctions::getStatusColorBackground(category)}};
    }
    QVariantList counters;
    int position = 0;
    for (auto it = counts.crbegin(); it != counts.crend() && position < 3; ++it, ++position)
        counters.push_back(QVariantMap{
            {u"count"_s, whole(*it)},
            {u"color"_s, withOpacity(CommonFunctions::getStatusColorForeground(kPositionCategory[position]), 0.6)}});
    return {{u"single"_s, false}, {u"counters"_s, counters}};
}

QVariantMap deliveryTicketRow(const details::JPDIssueLink &link, const details::JPDIssueDetailsIssueTypes &types,
                              const details::JPDIssueDetailsStatuses &statuses)
{
    const details::JPDIssueLinkIssue &issue = link.inwardIssue;
    QVariantMap row;
    QString icon;
    if (issue.issueTypeId)
        if (const auto type = types.find(*issue.issueTypeId); type && type->iconUrl && !type->iconUrl->isEmpty())
            icon = *type->iconUrl + u"&format=png"_s;
    row.insert(u"iconUrl"_s, icon);
    row.insert(u"key"_s, issue.key.value_or(QString()));
    row.insert(u"summary"_s, issue.summary.value_or(QString()));
    std::optional<details::JPDIssueDetailsStatus> status;
    if (issue.statusId)
        status = statuses.find(*issue.statusId);
    const int category = status ? int(status->statusCategory.id.value_or(-1)) : -1;
    row.insert(u"statusText"_s, status ? status->name.value_or(QString()).toUpper() : QString());
    row.insert(u"foreground"_s, CommonFunctions::getStatusColorForeground(category));
    row.insert(u"background"_s, CommonFunctions::getStatusColorBackground(category));
    return row;
}

std::optional<QList<double>> deliveryCountsOf(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QVariantList>())
        return std::nullopt;
    QList<double> counts;
    for (const QVariant &v : value.toList()) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || v.metaType() == QMetaType::fromType<QString>())
            return std::nullopt;
        counts << d;
    }
    return counts;
}

} // namespace orvane::jpd_screen
