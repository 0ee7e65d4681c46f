#pragma once

// The demo sites' searches leave an issue's attachments and comments out, so
// their list cards show no counts. A journey that needs the counts gives the
// search's issues the lists a site asked for those fields would send.

#include "tests/fake_jira/fake_jira.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <utility>

namespace orvane::e2e {

// Per issue key: how many attachments and comments its search entry lists.
using ListCounts = QMap<QString, std::pair<int, int>>;

inline QList<fake::Route> withListCounts(QList<fake::Route> routes, const QString &searchPath,
                                         const ListCounts &counts)
{
    const auto items = [](int n, const QString &prefix) {
        QJsonArray out;
        for (int i = 0; i < n; ++i) {
            const QString id = prefix + QString::number(i);
            QJsonObject item;
            item.insert(QStringLiteral("id"), id);
            item.insert(QStringLiteral("filename"), QString(id + QStringLiteral(".txt")));
            item.insert(QStringLiteral("author"), QJsonObject());
            item.insert(QStringLiteral("size"), 1);
            out.append(item);
        }
        return out;
    };
    for (fake::Route &r : routes) {
        if (r.path != searchPath || r.body.isEmpty())
            continue;
        QJsonObject body = QJsonDocument::fromJson(r.body).object();
        QJsonArray issues = body.value(QStringLiteral("issues")).toArray();
        for (qsizetype i = 0; i < issues.size(); ++i) {
            QJsonObject issue = issues.at(i).toObject();
            const auto count = counts.constFind(issue.value(QStringLiteral("key")).toString());
            if (count == counts.constEnd())
                continue;
            QJsonObject fields = issue.value(QStringLiteral("fields")).toObject();
            fields.insert(QStringLiteral("attachment"), items(count->first, QStringLiteral("a")));
            QJsonObject comment;
            comment.insert(QStringLiteral("comments"), items(count->second, QStringLiteral("c")));
            comment.insert(QStringLiteral("total"), count->second);
            fields.insert(QStringLiteral("comment"), comment);
            issue.insert(QStringLiteral("fields"), fields);
            issues.replace(i, issue);
        }
        body.insert(QStringLiteral("issues"), issues);
        r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    return routes;
}

} // namespace orvane::e2e
