/*
 * Turns an Elements Connect configuration into a field model, with the widget type choosing the
 * kind. Read-only and multi-column fields fetch their options here, before the model exists. The
 * other kinds only fill a recipe, and the request body goes into it for later loading. Rows parsed
 * from an options answer feed the columns, where a prefilled option is found again by its row id.
 * The field, the ids and the prefill map are fixed at construction and shared by all these steps.
 */
#include "app/core_widgets/fields/integrations/element_connect_field_builder.h"

#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/seach_bottom_sheet/sources/app_field_sources.h"

#include <QSet>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields::integrations {

namespace {

using VT = FieldValueTypeEnum;

const QString kPrefix = u"com.valiantys.jira.plugins.SQLFeed:"_s;
const QString kUserKey = kPrefix + u"com.valiantys.jira.plugins.sqlfeed.user.customfield.type"_s;
const QString kStandardKey = kPrefix + u"nfeed-standard-customfield-type"_s;
const QString kUnpluggedKey = kPrefix + u"nfeed-unplugged-customfield-type"_s;

// Only an unplugged field depends on the layout: it holds a string in a multi-column field and a
// string array elsewhere. An unknown or absent schema key gives none, which leaves the model
// without a value type.
std::optional<VT> valueKind(const std::optional<QString> &key, bool columns)
{
    if (key == kUserKey)
        return VT::userNFeed;
    if (key == kStandardKey)
        return VT::NFeedStandard;
    if (key == kUnpluggedKey)
        return columns ? VT::NFeedString : VT::stringArray;
    return std::nullopt;
}

QList<json::JsonValue> elementConnectFieldBuilderListOf(const json::Node &node)
{
    return node.items([](const json::Node &n) { return n.toValue(); });
}

} // namespace

// A null prefill is replaced by an empty map, so the other methods dereference m_prefill without a
// check.
ElementConnectField::ElementConnectField(std::shared_ptr<const QHash<QString, ConfigurationModel>> configurations,
                                         SingleIssueField field, std::optional<QString> projectId,
                                         std::optional<QString> issueTypeId,
                                         std::shared_ptr<const app_util::PrefillMap> prefill)
    : m_configurations(std::move(configurations)), m_field(std::move(field)), m_projectId(std::move(projectId)),
      m_issueTypeId(std::move(issueTypeId)), m_prefill(prefill ? std::move(prefill)
                                                               : std::make_shared<const app_util::PrefillMap>())
{
}

ApiParam ElementConnectField::optionsBody() const
{
    auto body = std::make_shared<QVariantMap>();
    body->insert(u"customFieldId"_s, choiceFieldId(m_field));
    body->insert(u"userInput"_s, QString());
    // Both context keys are present even when an id is missing. The missing one then carries an
    // invalid QVariant rather than an empty string.
    body->insert(u"fieldContext"_s,
                 QVariantMap{{u"issueCreateProjectId"_s, m_projectId ? QVariant(*m_projectId) : QVariant()},
                             {u"issueCreateIssueTypeId"_s, m_issueTypeId ? QVariant(*m_issueTypeId) : QVariant()}});
    body->insert(u"formData"_s, QVariantMap());
    body->insert(u"view"_s, u"EDIT"_s);
    body->insert(u"startIndex"_s, 0);
    return body;
}

QList<ElementConnectOptionRow> ElementConnectField::optionRowsOf(const json::JsonValue &answer)
{
    // An answer that is not an object, or whose options are not a list, throws. An empty options
    // list is accepted and gives no rows.
    const auto options = answer.node().isObject() ? answer.node().optValue("options") : std::nullopt;
    if (!options || !options->node().isList())
        throw std::runtime_error("the options answer holds no options");
    QList<ElementConnectOptionRow> rows;
    for (const json::JsonValue &option : elementConnectFieldBuilderListOf(options->node())) {
        if (!option.node().isObject())
            continue;
        ElementConnectOptionRow row;
        const auto id = option.node().optValue("id");
        // A missing id becomes an empty string and the row is kept, so its values still show up as
        // candidates.
        row.id = id ? textForm(*id).value_or(QString()) : QString();
        if (const auto values = option.node().optValue("values"); values && values->node().isList())
            for (const json::JsonValue &v : elementConnectFieldBuilderListOf(values->node()))
                row.values << textForm(v).value_or(QString());
        rows.append(std::move(row));
    }
    return rows;
}

std::shared_ptr<ElementConnectReadOnlyModel> ElementConnectField::readOnlyType(bool isHtml, bool hasParents,
                                                                               QStringList parents,
                                                                               std::optional<QString> display) const
{
    ServerValue kept;
    const std::optional<QString> type = schemaText(m_field, "type");
    // An absent schema type counts as different from "project", so such a field keeps its default.
    if (type != u"project"_s && m_field.hasDefaultValue.value_or(false))
        kept = m_field.defaultValue;
    FieldItems items;
    if (m_field.allowedValues)
        for (const json::JsonValue &v : *m_field.allowedValues)
            items.append(FieldItem(v));
    auto model = std::make_shared<ElementConnectReadOnlyModel>(
        choiceFieldId(m_field), m_field.name, m_field.required, std::move(items), kept, std::move(display),
        std::move(parents), hasParents, isHtml, SelectFieldParam(QString(), std::nullopt));
    // This test looks at the default value itself and not at the hasDefaultValue flag. A field
    // with a default but without the flag therefore gets its display and server values here,
    // although kept stayed empty above.
    if (m_field.defaultValue && !m_field.defaultValue->node().isNull() && type != u"switch"_s &&
        type != u"project"_s) {
        model->setDisplayValue(defaultDisplayPair(*m_field.defaultValue, true));
        model->setServerValue(*m_field.defaultValue);
    }
    return model;
}

// Column d offers the distinct values found at position d of the rows, in row order. With the rows
// (A, x), (A, y) and (B, x) and a count of 2, the first column offers A and B and the second x and
// y.
FieldModelList ElementConnectField::columns(const QList<ElementConnectOptionRow> &rows, int count, bool multiple,
                                            std::optional<FieldValueTypeEnum> valueType) const
{
    const QString id = choiceFieldId(m_field);
    const app_util::PrefillRecord *entry = m_prefill->record(id);
    // Returns a reference into rows, so it is valid only while rows lives. An id that no row
    // carries throws instead of yielding a blank choice.
    auto rowWithId = [&rows](const QString &wanted) -> const ElementConnectOptionRow & {
        for (const ElementConnectOptionRow &row : rows)
            if (row.id == wanted)
                return row;
        throw std::runtime_error("a prefilled option matches no row");
    };
    // Brings a prefilled value to a list of texts: a list gives one text per element, a single
    // value gives one text, and null or none gives an empty list.
    auto listed = [](const std::optional<json::JsonValue> &v) {
        QStringList out;
        if (v && v->node().isList())
            for (const json::JsonValue &e : elementConnectFieldBuilderListOf(v->node()))
                out << textForm(e).value_or(QString());
        else if (v && !v->node().isNull())
            out << textForm(*v).value_or(QString());
        return out;
    };
    FieldModelList out;
    for (int d = 0; d < count; ++d) {
        FieldItems candidates;
        QSet<QString> seen;
        for (const ElementConnectOptionRow &row : rows) {
            // A row with fewer values than columns is passed over for the columns it lacks.
            if (d >= row.values.size() || seen.contains(row.values.at(d)))
                continue;
            seen.insert(row.values.at(d));
            candidates.append(FieldItem(json::JsonValue::fromText(row.values.at(d))));
        }
        // The field's name labels the first column only, so that it does not repeat along the row.
        const QString label = d == 0 ? m_field.name.value_or(QString()) : QString();
        if (!multiple) {
            SelectFieldSettings s;
            s.defaultSelectFieldParam =
                SelectFieldParam(d == count - 1 ? u"Please Select"_s : u"Filter With"_s, std::nullopt);
            s.valueType = valueType;
            s.items = std::move(candidates);
            s.isLocalSearch = true;
            s.labelText = label;
            auto column = std::make_shared<SelectFieldModel>(QString(), std::move(s));
            // A single choice takes its row from the first id in the entry's value and shows that
            // row's text for this column. The server value set on every column is the same
            // wantedValue, not the column's text.
            if (entry) {
                const QStringList ids = listed(entry->value);
                if (ids.isEmpty())
                    throw std::runtime_error("a prefilled option matches no row");
                const ElementConnectOptionRow &row = rowWithId(ids.first());
                column->setDisplayValue(SelectFieldParam(row.values.value(d), QString()));
                column->setServerValue(entry->wantedValue);
            }
            out.append(column);
        } else {
            MultiSelectFieldSettings s;
            s.items = std::move(candidates);
            s.isLocalSearch = true;
            // A multiple choice looks its rows up by the ids in wantedValue, and an empty list
            // simply gives no defaults. Two chosen rows with the same text in this column give
            // that text twice, since duplicates are removed from the candidates only.
            if (entry) {
                FieldItems chosen;
                for (const QString &wanted : listed(entry->wantedValue))
                    chosen.append(FieldItem(json::JsonValue::fromText(rowWithId(wanted).values.value(d))));
                s.defaultValues = std::move(chosen);
            }
            out.append(std::make_shared<MultiSelectFieldModel>(QString(), label, valueType, std::move(s)));
        }
    }
    return out;
}

// The coroutine uses the builder's members after its awaits, so the caller must keep the builder
// alive until the task is done.
QCoro::Task<FieldModelPtr> ElementConnectField::getElementConnectField() const
{
    const QString id = m_field.fieldId.value_or(QString());
    if (!m_configurations || !m_configurations->contains(id))
        throw std::runtime_error("the field has no Elements Connect configuration");
    // One map serves both as the body of the requests sent here and as the recipe's shared
    // parameter.
    const ApiParam body = optionsBody();
    const ConfigurationModel config = m_configurations->value(id);
    QStringList parents;
    if (config.directParentIds)
        parents = QStringList(config.directParentIds->cbegin(), config.directParentIds->cend());
    const bool hasParents = !parents.isEmpty();
    const auto &widget = config.widgetConfiguration;
    const std::optional<QString> widgetType = widget ? widget->widgetType : std::nullopt;
    const app_util::PrefillMap &prefill = *m_prefill;

    ChoiceRecipe recipe;
    recipe.member = ChoiceMember::ElementConnect;
    recipe.apiParam = body;

    if (widgetType == u"READONLY"_s) {
        const json::JsonValue request = json::JsonValue::fromVariant(*body);
        const QString caller = u"ElementConnectField"_s;
        const json::JsonValue answer = co_await app_fields::getOptionsOrEmpty(request, caller);
        std::optional<QString> display;
        if (answer.node().isObject()) {
            const auto member = answer.node().optValue("readonlyDisplay");
            if (member && member->node().isText())
                display = member->node().toText();
        }
        // Without a text in readonlyDisplay there is no display and the HTML flag is false, yet
        // the read-only model is still built.
        const bool isHtml = display && holdsHtmlTag(*display);
        co_return readOnlyType(isHtml, hasParents, parents, display);
    }
    if (widgetType == u"TABLE"_s) {
        recipe.valueType = valueKind(m_field.schemaKey, false);
        // The multiple setting is compared with false and with true separately, because an unset
        // one matches neither and falls to the bare model below, which has no field id, label or
        // items.
        if (config.isMultiple == false) {
            recipe.apiType = FieldApiTypeEnum::GetTableElementConnect;
            co_return selectType(m_field, prefill, recipe);
        }
        if (config.isMultiple == true) {
            recipe.apiType = FieldApiTypeEnum::GetElementConnect;
            co_return multiUserPickerType(m_field, prefill, recipe);
        }
        SelectFieldSettings bare;
        bare.valueType = FieldValueTypeEnum::ElementConnect;
        bare.apiType = FieldApiTypeEnum::GetElementConnect;
        co_return std::make_shared<SelectFieldModel>(QString(), std::move(bare));
    }
    // A match with "SELECT" also proves that widget is set, since widgetType is none without it. A
    // SELECT with one column, or with no column count, goes on to the plain selection at the end.
    if (widgetType == u"SELECT"_s && widget->nbColumns && *widget->nbColumns > 1) {
        const json::JsonValue request = json::JsonValue::fromVariant(*body);
        const QString caller = u"ElementConnectField"_s;
        const json::JsonValue answer = co_await app_fields::getOptionsOrEmpty(request, caller);
        const QList<ElementConnectOptionRow> rows = optionRowsOf(answer);
        // An unset multiple setting counts as multiple here, unlike in the TABLE case.
        const bool multiple = config.isMultiple != false;
        FieldModelList cols = columns(rows, int(*widget->nbColumns), multiple, valueKind(m_field.schemaKey, true));
        co_return std::make_shared<ElementConnectFieldModel>(multiple ? u"MULTI"_s : u"SELECT"_s, std::move(cols),
                                                             choiceFieldId(m_field), m_field.name, rows);
    }
    // The remaining widgets use one fixed value type and do not derive it from the schema key.
    recipe.valueType = FieldValueTypeEnum::ElementConnect;
    recipe.apiType = FieldApiTypeEnum::GetElementConnect;
    if (widgetType == u"AUTOCOMPLETE"_s) {
        // Of the recipes built here, only this one passes on the parent field ids.
        recipe.references = parents;
        recipe.autocomplete = true;
        co_return selectType(m_field, prefill, recipe);
    }
    if (widgetType == u"CHECKBOX"_s) {
        recipe.isHtml = true;
        co_return multiUserPickerType(m_field, prefill, recipe);
    }
    // Takes the one-column SELECT and any widget type not handled above, including an absent one.
    co_return selectType(m_field, prefill, recipe);
}

} // namespace orvane::fields::integrations
