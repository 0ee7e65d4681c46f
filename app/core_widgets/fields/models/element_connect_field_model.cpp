#include "app/core_widgets/fields/models/element_connect_field_model.h"

#include "app/app_util/common_functions.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

const QString kAnyChoice = u"Select a Value"_s;

QString displayText(const MainFieldsInterface &column)
{
    const auto shown = column.getDisplayValue();
    return shown ? shown->value().value_or(QString()) : QString();
}

} // namespace

ElementConnectFieldModel::ElementConnectFieldModel(QString mode, FieldModelList columns, QString fieldId,
                                                   std::optional<QString> labelText,
                                                   QList<ElementConnectOptionRow> rows)
    : FieldModelBase(std::move(fieldId)), selectionMode(std::move(mode)), columnFields(std::move(columns)),
      options(std::move(rows))
{
    m_labelText = std::move(labelText);
    m_fieldType = FieldType::CascadeField;
    m_serverValue = json::ObjectWriter().build();
    m_displayValue = SelectFieldParam(u"Select a Valueee"_s, QString());
    imageHeaders = CommonFunctions::createAuthHeader();
    trailingIcon = selectFieldRightIconName();
}

void ElementConnectFieldModel::takeColumnValues()
{
    json::ArrayWriter values;
    for (const FieldModelPtr &column : columnFields) {
        const ServerValue v = column ? column->getServerValue() : std::nullopt;
        if (v)
            values.push(*v);
        else
            values.pushNull();
    }
    m_serverValue = std::move(values).build();
}

void ElementConnectFieldModel::narrowAfter(int index, bool multi)
{
    const int count = int(columnFields.size());
    // What every earlier column lets through: the display texts of a single
    // choice, the chosen texts of a multiple choice (none: all).
    QList<QString> shown(count);
    QList<std::optional<QSet<QString>>> chosen(count);
    for (int i = 0; i < count; ++i) {
        const FieldModelPtr &column = columnFields.at(i);
        if (!column)
            continue;
        if (multi) {
            const auto *m = dynamic_cast<const MultiSelectFieldModel *>(column.get());
            if (m && m->selectedItems && !m->selectedItems->isEmpty()) {
                QSet<QString> texts;
                for (const FieldItem &item : std::as_const(*m->selectedItems)) {
                    const json::JsonValue *raw = fieldItemJson(item);
                    texts.insert(raw ? textForm(*raw).value_or(QString()) : itemName(item));
                }
                chosen[i] = std::move(texts);
            }
        } else {
            shown[i] = displayText(*column);
        }
    }
    for (int k = index + 1; k < count; ++k) {
        const FieldModelPtr &column = columnFields.at(k);
        if (!column)
            continue;
        FieldItems items;
        QSet<QString> taken;
        for (const ElementConnectOptionRow &row : options) {
            if (k >= row.values.size())
                continue;
            bool matches = true;
            for (int i = 0; i < k && matches; ++i) {
                const QString value = row.values.value(i);
                if (multi)
                    matches = !chosen.at(i) || chosen.at(i)->contains(value);
                else
                    matches = shown.at(i) == value || shown.at(i) == kAnyChoice;
            }
            const QString value = row.values.at(k);
            if (matches && !taken.contains(value)) {
                taken.insert(value);
                items.append(FieldItem(json::JsonValue::fromText(value)));
            }
        }
        column->setItems(std::move(items));
    }
}

void ElementConnectFieldModel::setSelectServerValue(int index, const QString &text)
{
    takeColumnValues();
    for (int k = index + 1; k < columnFields.size(); ++k) {
        const FieldModelPtr column = columnFields.at(k);
        if (!column)
            continue;
        column->setItems({});
        // Clearing makes the column report again, so the clearing runs down.
        if (text.isEmpty())
            column->clearValue();
    }
    takeColumnValues();
    narrowAfter(index, false);
}

void ElementConnectFieldModel::setMultiSelectServerValue(int index, const FieldItems &items)
{
    takeColumnValues();
    for (int k = index + 1; k < columnFields.size(); ++k) {
        const FieldModelPtr column = columnFields.at(k);
        if (!column)
            continue;
        column->setItems({});
        if (items.isEmpty())
            column->clearValue();
    }
    takeColumnValues();
    narrowAfter(index, true);
}

void ElementConnectFieldModel::clearValue()
{
    m_serverValue = json::ObjectWriter().build();
}

std::optional<LeadingView> ElementConnectFieldModel::getLeadingWidget() const
{
    if (!m_displayValue || !m_displayValue->hasImage())
        return std::nullopt;
    return LeadingView{*m_displayValue->imageUrl(), 22, LeadingPlaceholder::LoadingGlyph};
}

MiddleView ElementConnectFieldModel::getMiddleWidget() const
{
    const std::optional<QString> text = m_displayValue ? m_displayValue->value() : std::nullopt;
    MiddleView view;
    view.text = text.value_or(u"Select a value"_s);
    const QString lower = text.value_or(QString()).toLower();
    view.isHint = !text || lower == u"select a value"_s || lower == u"filter with"_s || lower == u"please select"_s;
    return view;
}

} // namespace orvane::fields
