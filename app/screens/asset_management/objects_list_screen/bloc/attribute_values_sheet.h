#pragma once

// The value sheet of one attribute filter chip: the values the attribute
// takes, each with a tick box, searched on the server as the user types.
// A tick belongs to one listed entry (of the full list or of one search
// reply), kept in the order the entries were ticked or listed. A search's
// reply starts the ticks afresh from its own entries (the applied values
// ticked), so ticks set before it are gone; rows of the full list shown
// again afterwards start unticked. A reply to an older text than the current
// one is dropped. Done hands back the entries ticked, in that order.

#include "app/network/asset_responses/attribute_entrie_model.h"

#include <QCoro/QCoroTask>

#include <QAbstractListModel>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane::objects_list {

using AttributeEntrie = asset_management::attribute_entrie_model::AttributeEntrie;

// The value a filter is made of: the entry's value; else, for a reference,
// the referenced object's id; else the project's id, the user's key or the
// status's id; else "".
QString entryFilterValue(const AttributeEntrie &entry);
// What the sheet and the chip show: the display value; else the referenced
// object's name (reference), the project's name, the user's display name or
// the status's name; else "".
QString entryDisplayText(const AttributeEntrie &entry);
// The picture of a row: the referenced object's 48 or 72 pixel avatar, the
// user's or the project's avatar, normalised; "" for none.
QString entryIconUrl(const AttributeEntrie &entry);
// Whether the entry is one of the applied values (matched by value, project
// id, status id, user key or referenced object id).
bool entryMatchesApplied(const AttributeEntrie &entry, const QStringList &applied);

class AttributeValueRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the value sheet")
public:
    enum Role { TextRole = Qt::UserRole + 1, IconUrlRole, TickedRole, FilterValueRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    struct Row {
        QString text;
        QString iconUrl;
        QString filterValue;
        bool ticked = false;
        QString displayText;
        quint64 source = 0; // the list the entry is from: 0 the full list, else the search that gave it
        int index = -1;     // its place in that list
    };
    void setRows(QList<Row> rows);
    void setTicked(int row, bool ticked);
    const QList<Row> &rows() const { return m_rows; }

private:
    QList<Row> m_rows;
};

class AttributeValuesSheetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the objects list when a chip is tapped")
    Q_PROPERTY(orvane::objects_list::AttributeValueRows *rows READ rows CONSTANT)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(bool hasEntries READ hasEntries CONSTANT)

public:
    // The server search of the sheet: the entries for a query, absent or
    // throwing on failure.
    using Search = std::function<QCoro::Task<std::optional<QList<AttributeEntrie>>>(QString query)>;

    AttributeValuesSheetController(QString attributeId, QList<AttributeEntrie> entries, QStringList appliedValues,
                                   Search search, QObject *parent = nullptr);

    AttributeValueRows *rows() { return &m_rows; }
    QString searchText() const { return m_searchText; }
    bool searching() const { return m_searching; }
    bool hasEntries() const { return !m_full.isEmpty(); }

    Q_INVOKABLE void setSearchText(const QString &text);
    Q_INVOKABLE void setTicked(int row, bool ticked);
    // {"values", "displayValues", "attributeId"} of the ticked values.
    Q_INVOKABLE QVariantMap doneResult() const;

    // The filter values ticked now, in tick order (tests).
    QStringList tickedValues() const;
    const QList<AttributeEntrie> &shownEntries() const { return m_shown; }

signals:
    void changed();

private:
    QCoro::Task<> runSearch(QString text, quint64 generation);
    void rebuildRows();

    struct Tick {
        quint64 source = 0;
        int index = -1;
        QString value;
        QString display;
        bool ticked = false;
    };
    // The ticks of one list's entries, the applied values ticked.
    QList<Tick> ticksFor(const QList<AttributeEntrie> &entries, quint64 source) const;

    QString m_attributeId;
    QList<AttributeEntrie> m_full;
    QList<AttributeEntrie> m_shown;
    QList<Tick> m_ticks;    // in the order entries were listed or first ticked
    QStringList m_applied;  // the chip's applied values
    quint64 m_shownSource = 0;
    Search m_search;
    QString m_searchText;
    bool m_searching = false;
    quint64 m_generation = 0;
    AttributeValueRows m_rows;
};

} // namespace orvane::objects_list
