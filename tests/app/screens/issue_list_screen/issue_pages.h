#pragma once

// Search pages of generated issues for the issue-list tests: DEMO-1 … DEMO-n,
// served by the fake site per page (Data Center by "startAt", Cloud by its
// own next-page tokens), each page chosen by the request body.

#include "tests/fake_jira/fake_jira.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace orvane::test {

inline QJsonObject demoIssue(int n, const QString &project = QStringLiteral("DEMO"))
{
    const QString key = project + QLatin1Char('-') + QString::number(n);
    QJsonObject status{{"name", n % 3 == 0 ? "Done" : "In Progress"},
                       {"id", QString::number(3 + n % 3)},
                       {"statusCategory", QJsonObject{{"id", n % 3 == 0 ? 3 : 4}, {"key", "indeterminate"}}}};
    QJsonObject fields{{"summary", QStringLiteral("Demo issue number %1").arg(n)},
                       {"status", status},
                       {"issuetype", QJsonObject{{"id", "10001"}, {"name", "Task"}}},
                       {"duedate", "2026-12-24"},
                       {"project", QJsonObject{{"id", "10000"}, {"key", project}, {"name", project},
                                               {"projectTypeKey", "software"}}},
                       {"watches", QJsonObject{{"watchCount", 0}, {"isWatching", false}}},
                       {"votes", QJsonObject{{"votes", 1}, {"hasVoted", true}}},
                       {"attachment", QJsonArray{}},
                       {"comment", QJsonObject{{"comments", QJsonArray{}}}}};
    return QJsonObject{{"id", QString::number(10000 + n)}, {"key", key}, {"fields", fields}};
}

// Issues first … first+count-1 as one page.
inline QByteArray issuePage(int first, int count, std::optional<int> total = std::nullopt,
                            std::optional<QString> nextPageToken = std::nullopt, int startAt = 0)
{
    QJsonArray issues;
    for (int i = 0; i < count; ++i)
        issues.append(demoIssue(first + i));
    QJsonObject page{{"issues", issues}, {"maxResults", 20}, {"startAt", startAt}};
    if (total)
        page.insert("total", *total);
    if (nextPageToken)
        page.insert("nextPageToken", *nextPageToken);
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

// A Data Center search answering `total` issues for the JQL in pages of 20.
inline QList<fake::Route> dcSearch(int total, const QString &jql, int delayFromPage = -1, int delayMs = 0)
{
    QList<fake::Route> out;
    for (int start = 0, page = 0; start < total || start == 0; start += 20, ++page) {
        auto r = fake::Route::json(QStringLiteral("POST"), QStringLiteral("/rest/api/2/search"), 200,
                                   issuePage(start + 1, std::min(20, total - start), total, std::nullopt, start));
        r.bodyMatch = QJsonObject{{"jql", jql}, {"startAt", start}};
        if (delayFromPage >= 0 && page >= delayFromPage)
            r.delayMs = delayMs;
        out.push_back(r);
        if (total == 0)
            break;
    }
    return out;
}

// A Cloud search in pages of 20: page n+1 behind token "t<n+1>"; the last
// page carries no token.
inline QList<fake::Route> cloudSearch(int total, const QString &jql)
{
    QList<fake::Route> out;
    const int pages = std::max(1, (total + 19) / 20);
    for (int p = pages - 1; p >= 0; --p) {
        const std::optional<QString> next =
            p + 1 < pages ? std::optional(QStringLiteral("t%1").arg(p + 1)) : std::nullopt;
        auto r = fake::Route::json(QStringLiteral("POST"), QStringLiteral("/rest/api/3/search/jql"), 200,
                                   issuePage(p * 20 + 1, std::min(20, total - p * 20), std::nullopt, next));
        r.bodyMatch = QJsonObject{{"jql", jql}};
        if (p > 0)
            r.bodyMatch.insert("nextPageToken", QStringLiteral("t%1").arg(p));
        out.push_back(r); // token pages first: the first match wins
    }
    return out;
}

// The JSON bodies of the searches the site received, in order.
inline QList<QJsonObject> searchBodies(const fake::FakeJira &jira)
{
    QList<QJsonObject> out;
    for (const auto &r : jira.requests()) {
        if (r.method == QStringLiteral("POST") && r.path.contains(QStringLiteral("/search")))
            out.push_back(QJsonDocument::fromJson(r.body).object());
    }
    return out;
}

} // namespace orvane::test
