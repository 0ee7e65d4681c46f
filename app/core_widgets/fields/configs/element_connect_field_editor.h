#pragma once

// The editor of a multi-column Elements Connect field: one single-choice or
// multiple-choice editor per column, each column's report narrowing the
// later columns through the model. Every editor made for the same model
// installs the column reports again, so choices and candidates survive the
// form's rebuilds.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/element_connect_field_model.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace orvane::fields {

class ElementConnectFieldEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY modelChanged)
    // One entry per column: {"handle": the column's handle, "isSelect": single choice}.
    Q_PROPERTY(QVariantList columns READ columns NOTIFY modelChanged)

public:
    explicit ElementConnectFieldEditor(QObject *parent = nullptr);

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);
    QVariantList columns() const;

    // The column handles read their models again.
    void refreshColumns();

signals:
    void modelChanged();

private:
    QPointer<FieldModelHandle> m_handle;
    std::shared_ptr<ElementConnectFieldModel> m_model;
    QList<FieldModelHandle *> m_columns;
};

// Installs the column reports on a multi-column model: each report narrows
// the later columns and then runs `afterChange`.
void installColumnReports(const std::shared_ptr<ElementConnectFieldModel> &model, std::function<void()> afterChange);

} // namespace orvane::fields
