#pragma once

// The create form's fields as a list the view shows. Replacing one model is
// one row change, so the editors of the other rows, the focus and the scroll
// position stay.

#include "app/core_widgets/fields/models/main_fields_interface.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace orvane::create_screen {

class CreateFieldListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the create form")

public:
    enum Role { FieldIdRole = Qt::UserRole + 1, LabelTextRole, IsRequiredRole, FieldTypeRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The whole list anew (a new project, issue type or mode).
    void setFields(const fields::FieldModelList &fields);
    // One row in place; a position outside the list is ignored.
    void replace(int row, fields::FieldModelPtr model);
    const fields::FieldModelList &fields() const { return m_fields; }

private:
    fields::FieldModelList m_fields;
};

} // namespace orvane::create_screen
