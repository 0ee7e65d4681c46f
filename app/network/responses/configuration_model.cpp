/*
 * Reads the configuration of a connected form field and writes it back.
 * ConfigurationModel::fromJson reads the outer object and passes "widgetConfiguration" to
 * WidgetConfiguration, which passes "i18n" to I18n; toJson goes down the same way. Each reader
 * demands an object and then picks members by key, so members with other names are not kept and do
 * not come back when the struct is written.
 */
#include "app/network/responses/configuration_model.h"

#include "app/network/responses/response_reading.h"

namespace orvane::responses::configuration_model {

using detail::writeOptional;

I18n I18n::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    I18n i;
    i.noResultsText = node.optText("noResultsText");
    i.pleaseSelectText = node.optText("pleaseSelectText");
    return i;
}

json::JsonValue I18n::toJson() const
{
    json::ObjectWriter o;
    o.add("noResultsText", noResultsText).add("pleaseSelectText", pleaseSelectText);
    return std::move(o).build();
}

WidgetConfiguration WidgetConfiguration::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    WidgetConfiguration w;
    w.widgetType = node.optText("widgetType");
    w.i18n = node.optObject("i18n", I18n::fromJson);
    // The three numbers are taken as they come: no range is applied, so a negative or zero count
    // reaches the user of the struct.
    w.minChars = node.optInt("minChars");
    w.maxSuggestions = node.optInt("maxSuggestions");
    w.nbColumns = node.optInt("nbColumns");
    // Elements are copied as raw values, so a mixed list such as [40, "auto"] keeps both entries
    // with their own types and is written back the same way.
    w.columnSizes = node.optList("columnSizes", [](const json::Node &n) { return n.toValue(); });
    return w;
}

json::JsonValue WidgetConfiguration::toJson() const
{
    json::ObjectWriter o;
    // "columnSizes" is added in either case: the list when there is one, even if empty, and
    // otherwise a default JsonValue. The key is therefore not left out.
    o.add("widgetType", widgetType)
        .add("i18n", writeOptional(i18n))
        .add("minChars", minChars)
        .add("maxSuggestions", maxSuggestions)
        .add("nbColumns", nbColumns)
        .add("columnSizes", columnSizes ? json::writeList(*columnSizes, [](const json::JsonValue &v) { return v; })
                                        : json::JsonValue());
    return std::move(o).build();
}

ConfigurationModel ConfigurationModel::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ConfigurationModel c;
    c.customFieldId = node.optText("customFieldId");
    c.isMultiple = node.optFlag("isMultiple");
    c.hasUserInputDependency = node.optFlag("hasUserInputDependency");
    c.isAutoSelectAllResults = node.optFlag("isAutoSelectAllResults");
    c.isAutoSelectUniqueResult = node.optFlag("isAutoSelectUniqueResult");
    c.logLevel = node.optText("logLevel");
    // Unlike the column sizes, these elements are read as text, and the order of the list is kept.
    c.directParentIds = node.optList("directParentIds", [](const json::Node &n) { return n.toText(); });
    c.widgetConfiguration = node.optObject("widgetConfiguration", WidgetConfiguration::fromJson);
    return c;
}

json::JsonValue ConfigurationModel::toJson() const
{
    json::ObjectWriter o;
    o.add("customFieldId", customFieldId)
        .add("isMultiple", isMultiple)
        .add("hasUserInputDependency", hasUserInputDependency)
        .add("isAutoSelectAllResults", isAutoSelectAllResults)
        .add("isAutoSelectUniqueResult", isAutoSelectUniqueResult)
        .add("logLevel", logLevel)
        .add("directParentIds", directParentIds ? json::writeList(*directParentIds, [](const QString &s) {
            // The ids are plain QStrings, so each one has to be wrapped as a JSON text before the
            // list can be written.
            return json::JsonValue::fromText(s);
        })
                                                : json::JsonValue())
        .add("widgetConfiguration", writeOptional(widgetConfiguration));
    return std::move(o).build();
}

} // namespace orvane::responses::configuration_model
