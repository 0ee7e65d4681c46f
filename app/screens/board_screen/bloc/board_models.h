#pragma once

// The list models the board screen shows: one row per column, and for each
// column a model of its cards. The bloc owns them and fills them; views only
// read. Entering and leaving drag mode changes rows' roles, never the rows,
// so a card's delegate (and the drag it runs) survives.

#include "app/screens/board_screen/cards/board_card.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::board {

class BoardCardsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the board bloc")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool loading READ loading CONSTANT)
public:
    enum Role {
        IssueKeyRole = Qt::UserRole + 1,
        IssueIdRole,
        StatusIdRole,
        SummaryRole,
        ShownSummaryRole,
        ExtraFieldsRole,
        EpicLabelRole,
        EpicLinkRole,
        TypeUrlRole,
        PriorityUrlRole,
        AvatarUrlRole,
        BorderColorRole,
        HasBorderRole,
        FlaggedRole,
        IsSubTaskRole,
        ParentHeaderRole,
        TypeIdRole,
        ProjectIdRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_cards.size()); }
    bool loading() const { return false; }
    const QList<BoardCardData> &cards() const { return m_cards; }
    QStringList keys() const;
    // The card at a row as a map of its roles (views hand it to the actions).
    Q_INVOKABLE QVariantMap get(int row) const;

    void setCards(QList<BoardCardData> cards);

Q_SIGNALS:
    void countChanged();

private:
    QList<BoardCardData> m_cards;
};

struct BoardColumnData {
    QString name;          // line breaks as blanks
    QString countText;     // "" for a column without cards
    QStringList statusIds;
    BoardCardsModel *cards = nullptr;
    bool showZones = false;
    QVariantList zones;    // {statusId, name} of the statuses the dragged card can move to
};

class BoardColumnsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the board bloc")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool loading READ loading CONSTANT)
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        CountTextRole,
        StatusIdsRole,
        CardsRole,
        ShowZonesRole,
        ZonesRole,
        ColumnIndexRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_columns.size()); }
    bool loading() const { return false; }
    const QList<BoardColumnData> &columns() const { return m_columns; }
    BoardCardsModel *cardsAt(int column) const;

    // A new set of columns; the old card models go.
    void setColumns(QList<BoardColumnData> columns);
    // The drag layout of every column: zones for the statuses in `targets`
    // that a column maps, unless it also maps `sourceStatusId`.
    void setDragLayout(bool dragging, const QStringList &targets, const QHash<QString, QString> &names,
                       const QString &sourceStatusId);

Q_SIGNALS:
    void countChanged();

private:
    QList<BoardColumnData> m_columns;
};

} // namespace orvane::board
