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

// A list model QML reads the size of ("count"); its rows are never loading.
class CountedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool loading READ loading CONSTANT)
public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }
    bool loading() const { return false; }

Q_SIGNALS:
    void countChanged();
};

class BoardCardsModel : public CountedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the board bloc")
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

    using CountedListModel::CountedListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<BoardCardData> &cards() const { return m_cards; }
    QStringList keys() const;
    // The card at a row as a map of its roles (views hand it to the actions).
    Q_INVOKABLE QVariantMap get(int row) const;

    void setCards(QList<BoardCardData> cards);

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

// A list model of a board's lists (its columns; the backlog and the sprints),
// each list holding the model of its cards, which the lists model owns.
template <class List>
class CardListsModel : public CountedListModel
{
public:
    using CountedListModel::CountedListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_lists.size()); }
    BoardCardsModel *cardsAt(int list) const
    {
        return list >= 0 && list < m_lists.size() ? m_lists.at(list).cards : nullptr;
    }

protected:
    // Shows `lists`, taking their card models; the card models of the lists
    // shown before go. True when the number of lists changed.
    bool replaceLists(QList<List> lists)
    {
        const bool countChanges = lists.size() != m_lists.size();
        beginResetModel();
        QList<List> old = std::move(m_lists);
        m_lists = std::move(lists);
        for (const List &l : std::as_const(m_lists))
            if (l.cards)
                l.cards->setParent(this);
        endResetModel();
        for (const List &l : old)
            if (l.cards)
                l.cards->deleteLater();
        return countChanges;
    }

    QList<List> m_lists;
};

class BoardColumnsModel : public CardListsModel<BoardColumnData>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the board bloc")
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

    using CardListsModel::CardListsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<BoardColumnData> &columns() const { return m_lists; }

    // A new set of columns; the old card models go.
    void setColumns(QList<BoardColumnData> columns);
    // The drag layout of every column: zones for the statuses in `targets`
    // that a column maps, unless it also maps `sourceStatusId`.
    void setDragLayout(bool dragging, const QStringList &targets, const QHash<QString, QString> &names,
                       const QString &sourceStatusId);
};

} // namespace orvane::board
