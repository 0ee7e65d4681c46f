#include "app/core_widgets/fields/integrations/multi_level_cascade_field.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"
#include "app/core_widgets/fields/functions/server_values.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

using app_util::DynamicItemBuilder;

std::optional<QString> schemaText(const responses::create_meta_response::SingleIssueField &field, std::string_view key)
{
    if (!field.schema || !field.schema->node().isObject())
        return std::nullopt;
    const auto member = field.schema->node().optValue(key);
    if (!member || member->node().isNull())
        return std::nullopt;
    return textForm(*member);
}

} // namespace

MultiLevelCascadeField::MultiLevelCascadeField(SingleIssueField field,
                                               std::shared_ptr<const app_util::PrefillMap> prefill)
    : m_field(std::move(field)), m_prefill(std::move(prefill))
{
}

std::shared_ptr<MultiLevelCascadeFieldModel> MultiLevelCascadeField::getMultiLevelCascadeField() const
{
    auto top = selectType(m_field);
    const QString id = top->fieldId();
    return std::make_shared<MultiLevelCascadeFieldModel>(id, m_field.name, SelectLevels{top});
}

std::shared_ptr<SelectFieldModel> MultiLevelCascadeField::selectType(const SingleIssueField &field) const
{
    QString id;
    if (field.fieldId)
        id = *field.fieldId;
    else if (const auto system = schemaText(field, "system"))
        id = *system;
    else
        id = u"customfield_"_s + schemaText(field, "customId").value_or(QString());

    const std::optional<QString> type = schemaText(field, "type");
    ServerValue fallback;
    if (type != u"project"_s && field.hasDefaultValue.value_or(false))
        fallback = field.defaultValue;

    SelectFieldSettings s;
    s.updateBlock = false;
    s.labelText = field.name;
    s.isRequired = field.required.value_or(false);
    s.isLocalSearch = true;
    s.selectFieldParam =
        SelectFieldParam(localization::AppLocalization::current()->getTranslatedValues(u"selectValue"_s), QString());
    if (field.allowedValues) {
        for (const json::JsonValue &value : *field.allowedValues)
            s.items.append(FieldItem(value));
    }
    s.fieldType = FieldType::MultiLevelCascade;
    s.defaultValue = fallback;
    s.apiCallOnInit = false;
    auto model = std::make_shared<SelectFieldModel>(id, std::move(s));
    if (schemaText(field, "system") == u"priority"_s)
        model->setDefaultValue(std::nullopt);

    if (field.defaultValue && !field.defaultValue->node().isNull() && type != u"switch"_s && type != u"project"_s) {
        const FieldItem item(*field.defaultValue);
        model->setDisplayValue(SelectFieldParam(DynamicItemBuilder::checkTypeAndReturnName(item),
                                                DynamicItemBuilder::buildImageUrlBasedOnClassType(item)));
        model->setServerValue(*field.defaultValue);
    }
    if (m_prefill) {
        if (const app_util::PrefillRecord *entry = m_prefill->record(id)) {
            std::optional<QString> shown;
            if (entry->value) {
                const json::Node node = entry->value->node();
                std::optional<json::JsonValue> first;
                if (node.isList() && node.size() > 0)
                    first = node.items([](const json::Node &n) { return n.toValue(); }).first();
                else if (!node.isList())
                    first = *entry->value;
                if (first && first->node().isObject()) {
                    const auto values = first->node().optValue("values");
                    shown = values ? textForm(*values) : std::nullopt;
                } else if (first) {
                    shown = textForm(*first);
                }
            }
            model->setDisplayValue(SelectFieldParam(shown, entry->image));
            model->setServerValue(entry->wantedValue);
        }
    }
    return model;
}

} // namespace orvane::fields
