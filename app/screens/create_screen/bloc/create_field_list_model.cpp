#include "app/screens/create_screen/bloc/create_field_list_model.h"

namespace orvane::create_screen {

int CreateFieldListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant CreateFieldListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto &model = m_fields.at(index.row());
    switch (role) {
    case FieldIdRole:
        return model->fieldId();
    case LabelTextRole:
        return model->getLabelText();
    case IsRequiredRole:
        return model->getIsRequired();
    case FieldTypeRole:
        return model->fieldType() ? QVariant(int(*model->fieldType())) : QVariant();
    default:
        return {};
    }
}

QHash<int, QByteArray> CreateFieldListModel::roleNames() const
{
    return {{FieldIdRole, "fieldId"}, {LabelTextRole, "labelText"}, {IsRequiredRole, "isRequired"},
            {FieldTypeRole, "fieldType"}};
}

void CreateFieldListModel::setFields(const fields::FieldModelList &fields)
{
    beginResetModel();
    m_fields = fields;
    endResetModel();
}

void CreateFieldListModel::replace(int row, fields::FieldModelPtr model)
{
    if (row < 0 || row >= m_fields.size() || !model)
        return;
    m_fields[row] = std::move(model);
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at);
}

} // namespace orvane::create_screen

#include "moc_create_field_list_model.cpp"
