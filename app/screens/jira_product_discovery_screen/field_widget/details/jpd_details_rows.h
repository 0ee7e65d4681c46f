#pragma once

// What the rows of an idea's details show, decided from the loaded models:
// one comment, one history change, one insight with its snippets, the
// delivery bar and status of an idea's delivery counts and one delivery
// ticket. The views only lay these maps out.

#include "app/network/jira_product_discovery_responses/jira_product_discovery_responses.h"
#include "app/network/jira_product_discovery_responses/jpd_history_response.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_details_response.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_insights.h"
#include "app/network/responses/issue_parts.h"
#include "app/screens/jira_product_discovery_screen/field_widget/description/jpd_description_renderer.h"

#include <QDateTime>
#include <QVariantMap>

#include <optional>

namespace orvane::jpd_screen {

struct JpdDetailsRowTexts {
    QString username = QStringLiteral("username");
    QString changedThe = QStringLiteral(" changed the ");
    QString noUrl = QStringLiteral("no url");
    static JpdDetailsRowTexts localized();
};

// The day of an ISO 8601 time stamp as "dd MMMM yyyy" in the locale: a stamp
// with a zone offset or "Z" gives its day in UTC, one without its local day;
// an absent stamp gives the day of `now`. None for a text that is no time stamp.
std::optional<QString> jpdDayText(const std::optional<QString> &stamp, const QDateTime &now,
                                  const QString &localeName = {});

// {authorName, avatarUrl, date, blocks}.
QVariantMap commentRow(const responses::jpd_issue_details_response::JPDIssueComment &comment,
                       const std::optional<responses::jira_product_discovery_responses::JPDUsers> &author,
                       const QDateTime &now, const AdfRenderContext &adf, const JpdDetailsRowTexts &texts = {});

// {actorName, avatarUrl, firstLine (actor, " changed the ", field, " "), timeAgo, from, to}.
QVariantMap historyRow(const responses::jpd_history_response::JPDHistoryNode &node, const QDateTime &now,
                       const JpdDetailsRowTexts &texts = {});

// {name, picture, date, blocks, snippetMode ("none", "single", "multi"),
//  url (single), snippets (multi: [{kind: "url", url} | {kind: "properties",
//  rows: [{kind: "impact", filled} | {kind: "labels", labels}]}])}.
QVariantMap insightRow(const responses::jpd_issue_insights::JPDIssuePolarisInsight &insight, const QDateTime &now,
                       const AdfRenderContext &adf, const JpdDetailsRowTexts &texts = {});

// The delivery bar: one segment per non-zero count, done first:
// [{flex, color, position (0 done, 1 in progress, 2 to do)}].
QVariantList deliveryProgressSegments(const QList<double> &counts);

// The delivery status: {single: true, text, foreground, background} for one
// ticket, else {single: false, counters: [{count, color}]} (done first).
QVariantMap deliveryStatus(const QList<double> &counts,
                           const QList<responses::issue_parts::StatusCategory> &categories);

// {iconUrl, key, summary, statusText, foreground, background} of a link's inward issue.
QVariantMap deliveryTicketRow(const responses::jpd_issue_details_response::JPDIssueLink &link,
                              const responses::jpd_issue_details_response::JPDIssueDetailsIssueTypes &types,
                              const responses::jpd_issue_details_response::JPDIssueDetailsStatuses &statuses);

// The delivery counts of a value ([to do, in progress, done]); none when it is
// no list of numbers.
std::optional<QList<double>> deliveryCountsOf(const QVariant &value);

} // namespace orvane::jpd_screen
