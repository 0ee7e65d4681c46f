#pragma once

// The model of an Elements Connect field shown as a stack of dependent
// columns: every column is an ordinary single-choice ("SELECT") or
// multiple-choice ("MULTI") model over the distinct values of its position
// in the option rows, and a choice in one column narrows the candidates of
// every later column to the rows that agree with the choices made so far.
// The column models post nothing to the form; the form reads this model's
// server value (the list of the columns' server values) when it saves.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/network/app_service/api_types.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvane::fields {

// One option row: its id and one value per column, in column order.
struct ElementConnectOptionRow {
    QString id;
    QStringList values;
    bool operator==(const ElementConnectOptionRow &) const = default;
};

class ElementConnectFieldModel : public FieldModelBase
{
public:
    ElementConnectFieldModel(QString selectionMode, FieldModelList columnFields, QString fieldId,
                             std::optional<QString> labelText, QList<ElementConnectOptionRow> options);

    // "SELECT" or "MULTI".
    const QString selectionMode;
    const FieldModelList columnFields;
    const QList<ElementConnectOptionRow> options;
    network::HeaderMap imageHeaders;
    QString trailingIcon;

    bool isMulti() const { return selectionMode == QStringLiteral("MULTI"); }

    // A column of a "SELECT" field reported the text of its display value or
    // chosen item; a column of a "MULTI" field its list of chosen items.
    // Both take every column's server value as this model's value, reset the
    // candidates of the later columns (clearing them when the report is
    // empty) and narrow them to the rows that agree with the earlier columns.
    void setSelectServerValue(int index, const QString &text);
    void setMultiSelectServerValue(int index, const FieldItems &items);

    // The form's screen type is not kept: neither this model nor its columns post to the form.
    void setScreensType(std::optional<ScreensEnum>) override {}

    std::optional<SelectFieldParam> getDisplayValue() const override { return m_displayValue; }
    void clearValue() override;
    std::optional<LeadingView> getLeadingWidget() const override;
    MiddleView getMiddleWidget() const override;

private:
    void takeColumnValues();
    void narrowAfter(int index, bool multi);

    std::optional<SelectFieldParam> m_displayValue;
};

} // namespace orvane::fields
