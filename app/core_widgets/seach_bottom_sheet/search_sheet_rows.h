#pragma once

// The rows of the single-choice search sheet as one list: bold section
// headers and candidate rows, in the order the layout puts them.

#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"
#include "app/core_widgets/fields/models/field_item.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace orvane::fields {

struct SearchSheetRow {
    enum class Tap {
        None,   // a header, or a hidden row
        Choose, // the sheet closes and hands the candidate to the opener
        Opener, // the opener's own row: its tap runs and the sheet stays open
    };
    bool isHeader = false;
    app_util::DynamicItemRow row;  // header: its text only
    Tap tap = Tap::None;
    FieldItem candidate;
    // Position among the opener's candidates (Opener rows).
    qsizetype openerIndex = -1;
};

class SearchSheetRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the search sheet")

public:
    enum Role {
        IsHeaderRole = Qt::UserRole + 1,
        TextRole,
        IconUrlRole,
        HiddenRole,
        MaxLinesRole,
        ElideRole,
        IconSizeRole,
        // "projects", "issueType", "item" or "".
        FallbackRole,
        TappableRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<SearchSheetRow> rows);
    const QList<SearchSheetRow> &rows() const { return m_rows; }

private:
    QList<SearchSheetRow> m_rows;
};

} // namespace orvane::fields
