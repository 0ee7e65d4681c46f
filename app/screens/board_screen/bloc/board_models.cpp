#include "app/screens/board_screen/bloc/board_models.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::board {

int BoardCardsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant BoardCardsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BoardCardData &c = m_cards.at(index.row());
    switch (role) {
    case IssueKeyRole:
        return c.issueKey;
    case IssueIdRole:
        return c.issueId;
    case StatusIdRole:
        return c.statusId;
    case SummaryRole:
        return c.summary;
    case ShownSummaryRole:
        return c.shownSummary;
    case ExtraFieldsRole:
        return c.extraFields;
    case EpicLabelRole:
        return c.epicLabel;
    case EpicLinkRole:
        return c.epicLink;
    case TypeUrlRole:
        return c.typeUrl;
    case PriorityUrlRole:
        return c.priorityUrl;
    case AvatarUrlRole:
        return c.avatarUrl;
    case BorderColorRole:
        return c.borderColor ? QVariant(*c.borderColor) : QVariant(QColor(Qt::transparent));
    case HasBorderRole:
        return c.borderColor.has_value();
    case FlaggedRole:
        return c.flagged;
    case IsSubTaskRole:
        return c.isSubTask;
    case ParentHeaderRole:
        return c.parentHeader;
    case TypeIdRole:
        return c.typeId;
    case ProjectIdRole:
        return c.projectId;
    default:
        return {};
    }
}

QHash<int, QByteArray> BoardCardsModel::roleNames() const
{
    return {{IssueKeyRole, "issueKey"},       {IssueIdRole, "issueId"},         {StatusIdRole, "statusId"},
            {SummaryRole, "summary"},         {ShownSummaryRole, "shownSummary"}, {ExtraFieldsRole, "extraFields"},
            {EpicLabelRole, "epicLabel"},     {EpicLinkRole, "epicLink"},       {TypeUrlRole, "typeUrl"},
            {PriorityUrlRole, "priorityUrl"}, {AvatarUrlRole, "avatarUrl"},     {BorderColorRole, "borderColor"},
            {HasBorderRole, "hasBorder"},     {FlaggedRole, "flagged"},         {IsSubTaskRole, "isSubTask"},
            {ParentHeaderRole, "parentHeader"}, {TypeIdRole, "typeId"},         {ProjectIdRole, "projectId"}};
}

QStringList BoardCardsModel::keys() const
{
    QStringList out;
    out.reserve(m_cards.size());
    for (const BoardCardData &c : m_cards)
        out.append(c.issueKey);
    return out;
}

QVariantMap BoardCardsModel::get(int row) const
{
    QVariantMap out;
    if (row < 0 || row >= m_cards.size())
        return out;
    const QModelIndex i = index(row);
    const auto names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        out.insert(QString::fromUtf8(it.value()), data(i, it.key()));
    out.insert(u"index"_s, row);
    return out;
}

void BoardCardsModel::setCards(QList<BoardCardData> cards)
{
    const bool countChanges = cards.size() != m_cards.size();
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

QVariant BoardColumnsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BoardColumnData &c = m_lists.at(index.row());
    switch (role) {
    case NameRole:
        return c.name;
    case CountTextRole:
        return c.countText;
    case StatusIdsRole:
        return c.statusIds;
    case CardsRole:
        return QVariant::fromValue<QObject *>(c.cards);
    case ShowZonesRole:
        return c.showZones;
    case ZonesRole:
        return c.zones;
    case ColumnIndexRole:
        return index.row();
    default:
        return {};
    }
}

QHash<int, QByteArray> BoardColumnsModel::roleNames() const
{
    return {{NameRole, "name"},         {CountTextRole, "countText"}, {StatusIdsRole, "statusIds"},
            {CardsRole, "cards"},       {ShowZonesRole, "showZones"}, {ZonesRole, "zones"},
            {ColumnIndexRole, "columnIndex"}};
}

void BoardColumnsModel::setColumns(QList<BoardColumnData> columns)
{
    if (replaceLists(std::move(columns)))
        Q_EMIT countChanged();
}

void BoardColumnsModel::setDragLayout(bool dragging, const QStringList &targets, const QHash<QString, QString> &names,
                                      const QString &sourceStatusId)
{
    for (int i = 0; i < m_lists.size(); ++i) {
        BoardColumnData &c = m_lists[i];
        QVariantList zones;
        if (dragging && !c.statusIds.contains(sourceStatusId)) {
            for (const QString &status : targets) {
                if (c.statusIds.contains(status))
                    zones.append(QVariantMap{{u"statusId"_s, status}, {u"name"_s, names.value(status)}});
            }
        }
        const bool show = !zones.isEmpty();
        if (show == c.showZones && zones == c.zones)
            continue;
        c.showZones = show;
        c.zones = zones;
        const QModelIndex at = index(i);
        Q_EMIT dataChanged(at, at, {ShowZonesRole, ZonesRole});
    }
}

} // namespace orvane::board

#include "moc_board_models.cpp"
