/*
 * Builds single-choice and multiple-choice field models from a field's metadata, a prefill map and
 * a recipe. Both builders derive the field id first, because it is also the key under which the
 * prefill is looked up. Values come from two sources, and a prefill entry wins over the metadata
 * default. The recipe's member selects how each source is read. Lists of an unexpected shape raise
 * ChoiceShapeError out of multiUserPickerType, so no half-filled model is returned.
 */
#include "app/core_widgets/fields/integrations/app_choice_models.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"
#include "app/core_widgets/fields/functions/server_values.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields::integrations {

namespace {

using app_util::DynamicItemBuilder;
using app_util::PrefillRecord;

QList<json::JsonValue> listOf(const json::JsonValue &value)
{
    return value.node().items([](const json::Node &n) { return n.toValue(); });
}

SelectFieldParam placeholderPair()
{
    return SelectFieldParam(localization::AppLocalization::current()->getTranslatedValues(u"selectValue"_s), QString());
}

FieldItems itemsOf(const std::optional<QList<json::JsonValue>> &values)
{
    FieldItems out;
    if (values)
        for (const json::JsonValue &v : *values)
            out.append(FieldItem(v));
    return out;
}

bool hasDefault(const SingleIssueField &field)
{
    // A default stored as JSON null counts as none, the same as a missing one.
    return field.defaultValue && !field.defaultValue->node().isNull();
}

// The default a single choice keeps: none for project fields or without hasDefaultValue.
ServerValue keptDefault(const SingleIssueField &field)
{
    if (schemaText(field, "type") == u"project"_s || !field.hasDefaultValue.value_or(false))
        return std::nullopt;
    return field.defaultValue;
}

// The prefill's chosen objects: {"name": the display text at the same
// position, "key": the wanted value's "key"}, one per wanted value.
FieldItems namedKeys(const PrefillRecord &entry)
{
    // The wanted list sets the number of results, so nothing can be built without it; a missing or
    // non-list value throws instead of giving an empty choice.
    if (!entry.wantedValue || !entry.wantedValue->node().isList())
        throw ChoiceShapeError("the prefilled value is not a list");
    const QList<json::JsonValue> wanted = listOf(*entry.wantedValue);
    QList<json::JsonValue> names;
    // A lone display value is treated as a list of one, so it names the first wanted entry.
    if (entry.value && entry.value->node().isList())
        names = listOf(*entry.value);
    else if (entry.value)
        names = {*entry.value};
    FieldItems out;
    // Pairs by position and fills gaps with null: wanted [{"key":"A-1"},{"key":"A-2"}] with the
    // display value "Server" gives {"name":"Server","key":"A-1"} and {"name":null,"key":"A-2"}.
    // Surplus names are ignored.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        json::ObjectWriter w;
        if (i < names.size())
            w.add("name", names.at(i));
        else
            w.addNull("name");
        const json::Node n = wanted.at(i).node();
        const auto key = n.isObject() ? n.optValue("key") : std::nullopt;
        if (key)
            w.add("key", *key);
        else
            w.addNull("key");
        out.append(FieldItem(std::move(w).build()));
    }
    return out;
}

// Keeps two situations apart: absent or null means there is no default, while any other value that
// is not a list throws. An empty list is a present, empty default.
std::optional<FieldItems> listDefault(const ServerValue &value)
{
    if (!value || value->node().isNull())
        return std::nullopt;
    if (!value->node().isList())
        throw ChoiceShapeError("the default is not a list");
    return itemsOf(listOf(*value));
}

} // namespace

std::optional<QString> schemaText(const SingleIssueField &field, std::string_view key)
{
    if (!field.schema || !field.schema->node().isObject())
        return std::nullopt;
    const auto member = field.schema->node().optValue(key);
    if (!member)
        return std::nullopt;
    // textForm also accepts numbers, so a "customId" of 10020 reads as "10020".
    return textForm(*member);
}

QString choiceFieldId(const SingleIssueField &field)
{
    if (field.fieldId)
        return *field.fieldId;
    if (const auto system = schemaText(field, "system"))
        return *system;
    // Last resort, for example "customfield_10020"; without a "customId" only the prefix remains.
    return u"customfield_"_s + schemaText(field, "customId").value_or(QString());
}

SelectFieldParam defaultDisplayPair(const json::JsonValue &value, bool mapAsIcon)
{
    // Starts from the value itself, so a plain text serves as its own icon source. A map's
    // "iconUrl" replaces it, and a map without one is cleared to null, giving an empty icon,
    // unless mapAsIcon is set.
    json::JsonValue iconSource = value;
    if (value.node().isObject()) {
        if (const auto icon = value.node().optValue("iconUrl"))
            iconSource = *icon;
        else if (!mapAsIcon)
            iconSource = json::JsonValue();
    }
    const QString icon = iconSource.isNull() ? QString()
                                             : DynamicItemBuilder::buildImageUrlBasedOnClassType(FieldItem(iconSource));
    return SelectFieldParam(DynamicItemBuilder::checkTypeAndReturnName(FieldItem(value)), icon);
}

std::shared_ptr<SelectFieldModel> selectType(const SingleIssueField &field, const app_util::PrefillMap &prefill,
                                             const ChoiceRecipe &recipe)
{
    const QString id = choiceFieldId(field);
    const PrefillRecord *entry = prefill.record(id);
    SelectFieldSettings s;
    s.labelText = field.name;
    s.isRequired = field.required.value_or(false);
    s.isLocalSearch = false;
    s.apiType = recipe.apiType;
    s.valueType = recipe.valueType;
    s.references = recipe.references;
    s.selectFieldParam = placeholderPair();
    s.items = itemsOf(field.allowedValues);
    s.autoCompleteUrl = recipe.url;
    s.isNeedActionLabel = false;
    s.actionLabelText = QString();
    s.fieldType = recipe.fieldType.value_or(FieldType::SelectField);
    // The kept default depends on hasDefaultValue, whereas the display and server values set
    // further down do not; they test the default itself and the schema type.
    s.defaultValue = keptDefault(field);
    if (recipe.member == ChoiceMember::ElementConnect) {
        s.apiParam = recipe.apiParam;
        // The start-up lookup needs both an autocomplete field and a prefill entry, as without an
        // entry there is no option to look up.
        s.apiCallOnInit = recipe.autocomplete && entry;
    }
    auto model = std::make_shared<SelectFieldModel>(id, std::move(s));

    const std::optional<QString> type = schemaText(field, "type");
    // The metadata default goes in before the prefill so that the prefill can overwrite it;
    // swapping the two blocks would let defaults replace prefilled values.
    if (hasDefault(field) && type != u"switch"_s && type != u"project"_s) {
        model->setDisplayValue(defaultDisplayPair(*field.defaultValue, recipe.member == ChoiceMember::ElementConnect));
        model->setServerValue(*field.defaultValue);
    }
    // The entry overwrites both values even when it has no display value: the shown text is then
    // absent and the server value is whatever wantedValue holds.
    if (entry) {
        std::optional<QString> text;
        if (entry->value) {
            std::optional<json::JsonValue> first;
            if (entry->value->node().isList()) {
                const QList<json::JsonValue> values = listOf(*entry->value);
                // A single choice shows just the first of several values; an empty list leaves the
                // text absent.
                if (!values.isEmpty())
                    first = values.first();
            } else {
                first = *entry->value;
            }
            // An Elements Connect map is shown by its "values" member, and has no text without it.
            // Other members show a map as its whole compact JSON.
            if (first && first->node().isObject() && recipe.member == ChoiceMember::ElementConnect) {
                const auto values = first->node().optValue("values");
                text = values ? textForm(*values) : std::nullopt;
            } else if (first) {
                text = textForm(*first);
            }
        }
        model->setDisplayValue(SelectFieldParam(text, entry->image.value_or(QString())));
        model->setServerValue(entry->wantedValue);
    }
    return model;
}

std::shared_ptr<MultiSelectFieldModel> multiUserPickerType(const SingleIssueField &field,
                                                           const app_util::PrefillMap &prefill,
                                                           const ChoiceRecipe &recipe)
{
    const QString id = choiceFieldId(field);
    std::optional<FieldItems> defaults;
    // Any prefill entry rules out the metadata default, even when the entry yields no values.
    // Elements Connect keeps the wanted values as they are, while the other members rebuild them
    // as name and key pairs.
    if (const PrefillRecord *entry = prefill.record(id)) {
        if (recipe.member == ChoiceMember::ElementConnect)
            defaults = listDefault(entry->wantedValue);
        else
            defaults = namedKeys(*entry);
    } else if (field.hasDefaultValue.value_or(false)) {
        switch (recipe.member) {
        case ChoiceMember::ElementConnect:
            // The default may be a list or a map such as {"keys":[...]}. Another shape is ignored
            // here, but "keys" that is present and not a list throws.
            if (field.defaultValue && field.defaultValue->node().isList()) {
                defaults = listDefault(field.defaultValue);
            } else if (field.defaultValue && field.defaultValue->node().isObject()) {
                if (const auto keys = field.defaultValue->node().optValue("keys"))
                    defaults = listDefault(keys);
            }
            break;
        case ChoiceMember::Insight:
            // Objects already found by the builder come first; when there are none, the raw
            // metadata default is used and must be a list or null.
            defaults = recipe.foundDefaults && !recipe.foundDefaults->isEmpty() ? recipe.foundDefaults
                                                                                : listDefault(field.defaultValue);
            break;
        case ChoiceMember::Vlinks:
            defaults = listDefault(field.defaultValue);
            break;
        // This member takes no default from the metadata; its values can come only from the
        // prefill.
        case ChoiceMember::InsightReference:
            break;
        }
    }
    MultiSelectFieldSettings s;
    s.isRequired = field.required.value_or(false);
    s.isLocalSearch = false;
    s.apiType = recipe.apiType;
    s.references = recipe.references;
    s.selectFieldParam = placeholderPair();
    s.items = itemsOf(field.allowedValues);
    s.autoCompleteUrl = recipe.url;
    s.fieldConfigId = recipe.fieldConfigId;
    s.defaultValues = std::move(defaults);
    if (recipe.member == ChoiceMember::ElementConnect) {
        s.apiParam = recipe.apiParam;
        s.isHtml = recipe.isHtml;
    }
    // Without a row kind in the recipe the settings keep their own, whereas selectType falls back
    // to SelectField.
    if (recipe.fieldType)
        s.fieldType = *recipe.fieldType;
    return std::make_shared<MultiSelectFieldModel>(id, field.name, recipe.valueType, std::move(s));
}

} // namespace orvane::fields::integrations
