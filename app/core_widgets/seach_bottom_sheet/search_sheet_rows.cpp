/*
 * Feeds the single-choice sheet's headers and candidates to QML as one flat list. A view takes the
 * role names, asks for the row count, then reads each row role by role; header and candidate rows
 * answer the same roles from the same struct. Rows come in only as a whole new list, and each
 * replacement resets the model, so views drop their delegates and read everything again.
 */
#include "app/core_widgets/seach_bottom_sheet/search_sheet_rows.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

int SearchSheetRowsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children. Answering the list size there would make
    // the model look like an endless tree.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchSheetRowsModel::data(const QModelIndex &index, int role) const
{
    // Also turns away stale positions past the end, which m_rows.at() below would not survive.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SearchSheetRow &r = m_rows.at(index.row());
    switch (role) {
    case IsHeaderRole:
        return r.isHeader;
    case Qt::DisplayRole:
    case TextRole:
        return r.row.text;
    case IconUrlRole:
        return r.row.iconUrl;
    case HiddenRole:
        return r.row.hidden;
    case MaxLinesRole:
        return r.row.maxLines;
    case ElideRole:
        return r.row.elide;
    case IconSizeRole:
        return r.row.iconSize;
    case FallbackRole:
        switch (r.row.fallbackImage) {
        case app_util::RowFallbackImage::Projects:
            return u"projects"_s;
        case app_util::RowFallbackImage::DefaultIssueType:
            return u"issueType"_s;
        case app_util::RowFallbackImage::DefaultItem:
            return u"item"_s;
        case app_util::RowFallbackImage::None:
            return QString();
        }
        return QString();
    case TappableRole:
        return r.tap != SearchSheetRow::Tap::None;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchSheetRowsModel::roleNames() const
{
    return {{IsHeaderRole, "isHeader"}, {TextRole, "text"},         {IconUrlRole, "iconUrl"},
            {HiddenRole, "hidden"},     {MaxLinesRole, "maxLines"}, {ElideRole, "elide"},
            {IconSizeRole, "iconSize"}, {FallbackRole, "fallback"}, {TappableRole, "tappable"}};
}

void SearchSheetRowsModel::setRows(QList<SearchSheetRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

} // namespace orvane::fields

#include "moc_search_sheet_rows.cpp"
