#include "app/core_widgets/fields/configs/element_connect_field_editor.h"

#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"

#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

void installColumnReports(const std::shared_ptr<ElementConnectFieldModel> &model, std::function<void()> afterChange)
{
    if (!model)
        return;
    const std::weak_ptr<ElementConnectFieldModel> weak = model;
    for (int i = 0; i < model->columnFields.size(); ++i) {
        const FieldModelPtr &column = model->columnFields.at(i);
        if (!model->isMulti()) {
            if (auto *single = dynamic_cast<SelectFieldModel *>(column.get()))
                single->onDisplayValueChanged = [weak, i, afterChange](const SelectFieldParam &shown) {
                    if (const auto m = weak.lock()) {
                        m->setSelectServerValue(i, shown.value().value_or(QString()));
                        if (afterChange)
                            afterChange();
                    }
                };
        } else if (auto *multi = dynamic_cast<MultiSelectFieldModel *>(column.get())) {
            multi->onSelectionChanged = [weak, i, afterChange](const FieldItems &items) {
                if (const auto m = weak.lock()) {
                    m->setMultiSelectServerValue(i, items);
                    if (afterChange)
                        afterChange();
                }
            };
        }
    }
}

ElementConnectFieldEditor::ElementConnectFieldEditor(QObject *parent) : QObject(parent) {}

void ElementConnectFieldEditor::setModel(FieldModelHandle *handle)
{
    if (handle == m_handle)
        return;
    m_handle = handle;
    qDeleteAll(m_columns);
    m_columns.clear();
    m_model = handle ? std::dynamic_pointer_cast<ElementConnectFieldModel>(handle->model()) : nullptr;
    if (m_model) {
        for (const FieldModelPtr &column : m_model->columnFields) {
            auto *columnHandle = new FieldModelHandle(column, this);
            QQmlEngine::setObjectOwnership(columnHandle, QQmlEngine::CppOwnership);
            m_columns.append(columnHandle);
        }
        QPointer<ElementConnectFieldEditor> self(this);
        installColumnReports(m_model, [self] {
            if (self)
                self->refreshColumns();
        });
    }
    emit modelChanged();
}

QVariantList ElementConnectFieldEditor::columns() const
{
    QVariantList out;
    for (FieldModelHandle *column : m_columns) {
        const bool isSelect = dynamic_cast<const SelectFieldModel *>(column->model().get()) != nullptr;
        out.append(QVariantMap{{u"handle"_s, QVariant::fromValue<QObject *>(column)}, {u"isSelect"_s, isSelect}});
    }
    return out;
}

void ElementConnectFieldEditor::refreshColumns()
{
    for (FieldModelHandle *column : std::as_const(m_columns))
        column->refresh();
}

} // namespace orvane::fields

#include "moc_element_connect_field_editor.cpp"
