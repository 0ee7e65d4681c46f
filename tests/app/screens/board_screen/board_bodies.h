#pragma once

// Small agile-board bodies for the board tests and benchmarks: columns by
// status, cards with the members the board reads, sprints, and (Data Center)
// the entity data of types, priorities and epics.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::test {

struct BoardColumnSpec {
    QString name;
    QStringList statusIds;
};

struct BoardCardSpec {
    qint64 id = 0;
    QString key{};
    QString statusId{};
    QString summary{};
    bool hidden = false;
    QString parentKey{};
    QString epicKey{}; // with epicId "9<id>" and, on Cloud, an epic field
    bool flagged = false;
    QString typeId = QStringLiteral("10001");
    QString priorityId = QStringLiteral("3");
    QStringList extraHtml{}; // extra fields given as "html"
};

inline QJsonObject boardCard(const BoardCardSpec &c, bool cloud)
{
    QJsonObject o{{"id", c.id},           {"key", c.key},           {"hidden", c.hidden},
                  {"typeId", c.typeId},   {"summary", c.summary},   {"priorityId", c.priorityId},
                  {"statusId", c.statusId}, {"projectId", 10000},   {"flagged", c.flagged},
                  {"avatarUrl", QString(QStringLiteral("https://site.test/avatar/") + c.key)},
                  {"color", "#ff8b00"}};
    if (cloud) {
        o.insert("typeUrl", QString(QStringLiteral("https://site.test/type/") + c.typeId + QStringLiteral(".svg")));
        o.insert("priorityUrl", QString(QStringLiteral("https://site.test/priority/") + c.priorityId + QStringLiteral(".svg")));
    }
    if (!c.parentKey.isEmpty())
        o.insert("parentKey", c.parentKey);
    if (!c.epicKey.isEmpty()) {
        o.insert("epic", c.epicKey);
        o.insert("epicId", QStringLiteral("90"));
        if (cloud)
            o.insert("epicField", QJsonObject{{"epicKey", c.epicKey}, {"epicColor", "ghx-label-2"}, {"color", "red"},
                                              {"text", "Checkout"}});
    }
    if (!c.extraHtml.isEmpty()) {
        QJsonArray extra;
        for (const QString &h : c.extraHtml)
            extra.append(QJsonObject{{"id", "labels"}, {"html", h}});
        o.insert("extraFields", extra);
    }
    return o;
}

inline QByteArray boardBody(const QList<BoardColumnSpec> &columns, const QList<BoardCardSpec> &cards, bool cloud,
                            int sprintCount = 1, bool withEntityData = true)
{
    QJsonArray cols;
    int n = 1;
    for (const auto &c : columns)
        cols.append(QJsonObject{{"id", n++}, {"name", c.name}, {"statusIds", QJsonArray::fromStringList(c.statusIds)}});
    QJsonArray issues;
    for (const auto &c : cards)
        issues.append(boardCard(c, cloud));
    QJsonArray sprints;
    for (int i = 1; i <= sprintCount; ++i)
        sprints.append(QJsonObject{{"id", 10 + i}, {"name", QStringLiteral("Sprint %1").arg(10 + i)}, {"state", "ACTIVE"}});
    QJsonObject body{
        {"rapidViewId", 1},
        {"columnsData", QJsonObject{{"rapidViewId", 1}, {"columns", cols}}},
        {"issuesData", QJsonObject{{"rapidViewId", 1}, {"issues", issues}}},
        {"orderData", QJsonObject{{"rapidViewId", 1}, {"rankCustomFieldId", 10019},
                                  {"canRankPerProject", QJsonArray{QJsonObject{{"projectId", 10000}, {"projectKey", "SHOP"}, {"canRank", true}}}}}},
        {"sprintsData", QJsonObject{{"rapidViewId", 1}, {"sprints", sprints}}},
    };
    if (!cloud && withEntityData) {
        const QJsonObject types{{"10001", QJsonObject{{"typeUrl", "https://site.test/dc/type.svg"}}}};
        const QJsonObject priorities{{"3", QJsonObject{{"priorityUrl", "https://site.test/dc/prio.svg"}}}};
        const QJsonObject epicField{{"epicKey", "SHOP-90"}, {"epicColor", "ghx-label-2"}, {"text", "Checkout"}};
        const QJsonObject epics{{"90", QJsonObject{{"epicField", epicField}}}};
        body.insert("entityData", QJsonObject{{"types", types}, {"priorities", priorities}, {"epics", epics}});
    }
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

inline QByteArray quickFiltersBody(const QList<std::pair<qint64, QString>> &filters)
{
    QJsonArray list;
    for (const auto &[id, name] : filters)
        list.append(QJsonObject{{"id", id}, {"name", name}, {"query", "x = y"}});
    return QJsonDocument(QJsonObject{{"currentViewConfig", QJsonObject{{"id", 1}, {"quickFilters", list}}}})
        .toJson(QJsonDocument::Compact);
}

} // namespace orvane::test
