#pragma once

// Small backlog and board-configuration bodies for the backlog's tests.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvane::test {

struct BacklogIssueSpec {
    qint64 id = 0;
    QString key;
    QString summary;
    std::optional<bool> hidden = false; // nullopt: no "hidden" member
};

struct BacklogSprintSpec {
    qint64 id = 0;
    QString name{};
    QString state = QStringLiteral("FUTURE");
    std::optional<QString> startDate{};
    std::optional<QString> endDate{};
    QList<qint64> issuesIds{};
};

inline QByteArray backlogBody(const QList<BacklogIssueSpec> &issues, const QList<BacklogSprintSpec> &sprints,
                              qint64 rankField = 10019)
{
    QJsonArray issueList;
    for (const auto &i : issues) {
        QJsonObject o{{"id", i.id}, {"key", i.key}, {"summary", i.summary}, {"typeId", "10002"}, {"priorityId", "3"},
                      {"statusId", "1"}};
        if (i.hidden)
            o.insert("hidden", *i.hidden);
        issueList.append(o);
    }
    QJsonArray sprintList;
    for (const auto &s : sprints) {
        QJsonArray ids;
        for (qint64 id : s.issuesIds)
            ids.append(id);
        QJsonObject o{{"id", s.id}, {"name", s.name}, {"state", s.state}, {"issuesIds", ids}};
        if (s.startDate)
            o.insert("startDate", *s.startDate);
        if (s.endDate)
            o.insert("endDate", *s.endDate);
        sprintList.append(o);
    }
    return QJsonDocument(QJsonObject{{"rankCustomFieldId", rankField},
                                     {"issues", issueList},
                                     {"sprints", sprintList},
                                     {"entityData", QJsonObject{{"types", QJsonObject{{"10002", QJsonObject{{"typeUrl", "/story.svg"}}}}}}}})
        .toJson(QJsonDocument::Compact);
}

inline QByteArray editModelBody(const QList<std::pair<qint64, QString>> &filters)
{
    QJsonArray list;
    for (const auto &[id, name] : filters)
        list.append(QJsonObject{{"id", id}, {"name", name}, {"query", "x = y"}});
    return QJsonDocument(QJsonObject{{"id", 1}, {"quickFilterConfig", QJsonObject{{"quickFilters", list}}}})
        .toJson(QJsonDocument::Compact);
}

} // namespace orvane::test
