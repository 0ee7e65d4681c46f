#include "app/screens/issue_details_screen/bloc/issue_sections_model.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

int IssueSectionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_sections.size());
}

QVariant IssueSectionsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const IssueFieldsWidget &section = m_sections.at(index.row());
    switch (role) {
    case ViewNameRole:
        return section.viewName();
    case ViewUrlRole:
        return IssueFieldsWidget::viewFileUrl(section.viewName());
    case KindRole:
        return responses::issues_details_response::toString(section.kind);
    case FieldIdRole:
        return optionalText(section.field.id);
    case FieldRole:
        return fieldMap(section.field);
    case LoadingRole:
        return m_fieldLoading.has_value() && *m_fieldLoading == section.field;
    default:
        return {};
    }
}

QHash<int, QByteArray> IssueSectionsModel::roleNames() const
{
    return {{ViewNameRole, "viewName"}, {ViewUrlRole, "viewUrl"}, {KindRole, "kind"},
            {FieldIdRole, "fieldId"},   {FieldRole, "field"},     {LoadingRole, "loading"}};
}

void IssueSectionsModel::reset(QList<IssueFieldsWidget> sections)
{
    const bool countChanges = sections.size() != m_sections.size();
    beginResetModel();
    m_sections = std::move(sections);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void IssueSectionsModel::replace(qsizetype row, IssueFieldsWidget section)
{
    if (row < 0 || row >= m_sections.size())
        return;
    m_sections[row] = std::move(section);
    const QModelIndex at = index(int(row));
    Q_EMIT dataChanged(at, at);
}

void IssueSectionsModel::setFieldLoading(const std::optional<InstanceField> &field)
{
    const auto old = m_fieldLoading;
    m_fieldLoading = field;
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        const auto &f = m_sections.at(i).field;
        const bool was = old && *old == f;
        const bool now = field && *field == f;
        if (was != now) {
            const QModelIndex at = index(int(i));
            Q_EMIT dataChanged(at, at, {LoadingRole});
        }
    }
}

QVariantMap IssueSectionsModel::fieldMap(const InstanceField &field)
{
    QVariantMap schema{
        {u"type"_s, optionalText(field.schema.type)},
        {u"items"_s, optionalText(field.schema.items)},
        {u"custom"_s, optionalText(field.schema.custom)},
        {u"customId"_s, field.schema.customId ? QVariant(*field.schema.customId) : QVariant()},
        {u"system"_s, optionalText(field.schema.system)},
    };
    return {
        {u"id"_s, optionalText(field.id)},
        {u"name"_s, optionalText(field.name)},
        {u"schema"_s, schema},
        {u"value"_s, field.value ? field.value->toVariant() : QVariant()},
        {u"renderedValue"_s, field.renderedValue ? field.renderedValue->toVariant() : QVariant()},
    };
}

} // namespace orvane::issue_details

#include "moc_issue_sections_model.cpp"
