#include "app/screens/create_screen/view/form_rows_model.h"

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/screens/create_screen/widgets/field_row_resolver.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::create_screen {

int FormRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant FormRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case RowKindRole:
        return row.kind;
    case EditorUrlRole:
        return row.editor;
    case EditorPropertiesRole:
        return editorPropertiesOf(row);
    case RowKeyRole:
        return row.key;
    case HasValueRole:
        return row.hasValue;
    case FieldIdRole:
        return row.model ? row.model->fieldId() : QString();
    case IndexRole:
        return row.index;
    case FieldErrorRole:
        return m_errorScope && row.model ? m_errorScope->fieldErrors().value(row.model->fieldId()).toString() : QString();
    default:
        return {};
    }
}

void FormRowsModel::followScope(fields::FieldFormScope *scope)
{
    if (scope == m_errorScope)
        return;
    for (const auto &c : std::as_const(m_errorFollow))
        disconnect(c);
    m_errorFollow.clear();
    m_errorScope = scope;
    if (!scope)
        return;
    m_errorFollow << connect(scope, &fields::FieldFormScope::fieldErrorsChanged, this, [this] {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {FieldErrorRole});
    });
    m_errorFollow << connect(scope, &fields::FieldFormScope::fieldErrorsShown, this, [this](const QString &fieldId) {
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).model && m_rows.at(i).model->fieldId() == fieldId) {
                Q_EMIT fieldErrorRowShown(int(i));
                return;
            }
    });
}

void FormRowsModel::setTabIndex(int tabIndex)
{
    if (tabIndex == m_tabIndex)
        return;
    m_tabIndex = tabIndex;
    Q_EMIT controllerChanged();
    rebuild();
}

FormRowsModel::Row FormRowsModel::editorRow(const fields::FieldModelPtr &model, int index, const QString &key,
                                            bool tabbed)
{
    Row row;
    row.key = key;
    row.index = index;
    row.model = model;
    const auto editor = FieldRowResolver::editorFor(model.get());
    if (!editor) {
        row.kind = u"empty"_s;
        return row;
    }
    row.kind = u"field"_s;
    row.editor = editor->view;
    row.modelProperty = editor->modelProperty;
    row.indexProperty = editor->indexProperty;
    row.scopeProperty = editor->scopeProperty;
    row.fresh = FieldRowResolver::freshOnBuild(*editor, tabbed);
    return row;
}

FormRowsModel::Row FormRowsModel::emptyRow(const QString &key)
{
    Row row;
    row.kind = u"empty"_s;
    row.key = key;
    return row;
}

void FormRowsModel::takeRows(QList<Row> fresh, int hasValueRole)
{
    bool sameShape = fresh.size() == m_rows.size();
    for (qsizetype i = 0; sameShape && i < fresh.size(); ++i)
        sameShape = fresh.at(i).key == m_rows.at(i).key && fresh.at(i).kind == m_rows.at(i).kind &&
                    fresh.at(i).editor == m_rows.at(i).editor;
    if (!sameShape) {
        beginResetModel();
        for (const Row &row : std::as_const(m_rows))
            if (row.handle)
                row.handle->deleteLater();
        m_rows = std::move(fresh);
        for (Row &row : m_rows)
            if (row.model && row.kind != u"empty"_s)
                row.handle = handleFor(row.model);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        Row &row = m_rows[i];
        const Row &next = fresh.at(i);
        const bool replaced = row.model != next.model || row.index != next.index;
        const bool valueShown = row.hasValue != next.hasValue;
        row.index = next.index;
        row.hasValue = next.hasValue;
        row.fresh = next.fresh;
        if (row.kind == u"empty"_s) {
            row.model = next.model;
            continue;
        }
        if (replaced || next.fresh) {
            // A replaced model, or an editor made anew from its model at each build.
            if (row.handle)
                row.handle->deleteLater();
            row.model = next.model;
            row.handle = handleFor(row.model);
            const QModelIndex at = index(int(i));
            Q_EMIT dataChanged(at, at);
        } else {
            if (row.handle)
                row.handle->refresh();
            if (valueShown) {
                const QModelIndex at = index(int(i));
                Q_EMIT dataChanged(at, at, {hasValueRole});
            }
        }
    }
}

QVariantMap FormRowsModel::editorProperties(const Row &row, fields::FieldFormScope *scope) const
{
    if (row.kind == u"empty"_s)
        return {};
    FieldRowResolver::Editor editor{row.editor, row.modelProperty, row.indexProperty, row.scopeProperty};
    return FieldRowResolver::editorProperties(editor, row.handle, row.index, scope);
}

fields::FieldModelHandle *FormRowsModel::handleFor(const fields::FieldModelPtr &model)
{
    return model ? new fields::FieldModelHandle(model, this) : nullptr;
}

} // namespace orvane::create_screen

#include "moc_form_rows_model.cpp"
