/*
 * Converts the JQL autocomplete data between JSON and structs. Reading starts at the response,
 * which hands the elements of its field and function lists to the fromJson of their own struct;
 * writing walks the same tree through toJson. Each fromJson checks that its node is an object
 * before it reads a member. Lists of plain texts share one element reader and one list writer.
 */
#include "app/network/responses/fields_search_response.h"

namespace orvane::responses::fields_search_response {

namespace {

QString textItem(const json::Node &n) { return n.toText(); }

json::JsonValue writeTexts(const QList<QString> &items)
{
    return json::writeList(items, [](const QString &s) { return json::JsonValue::fromText(s); });
}

} // namespace

VisibleFieldNames VisibleFieldNames::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    VisibleFieldNames f;
    f.value = node.optText("value");
    f.displayName = node.optText("displayName");
    f.orderable = node.optText("orderable");
    f.searchable = node.optText("searchable");
    f.cfid = node.optText("cfid");
    // Read with list instead of optList, as this member and "types" are required, unlike the
    // optional texts around them.
    f.operators = node.list("operators", textItem);
    f.types = node.list("types", textItem);
    // "auto" is a C++ keyword, so the struct member needs another name; the JSON key must stay
    // "auto" here and in toJson.
    f.autoSuggest = node.optText("auto");
    return f;
}

json::JsonValue VisibleFieldNames::toJson() const
{
    json::ObjectWriter o;
    o.add("value", value)
        .add("displayName", displayName)
        .add("orderable", orderable)
        .add("searchable", searchable)
        .add("cfid", cfid)
        .add("operators", writeTexts(operators))
        .add("types", writeTexts(types))
        .add("auto", autoSuggest);
    return std::move(o).build();
}

VisibleFunctionNames VisibleFunctionNames::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    VisibleFunctionNames f;
    f.value = node.optText("value");
    f.displayName = node.optText("displayName");
    f.isList = node.optText("isList");
    f.types = node.list("types", textItem);
    return f;
}

json::JsonValue VisibleFunctionNames::toJson() const
{
    json::ObjectWriter o;
    o.add("value", value).add("displayName", displayName).add("isList", isList).add("types", writeTexts(types));
    return std::move(o).build();
}

FieldsSearchResponse FieldsSearchResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    FieldsSearchResponse r;
    // A missing list becomes an empty one here, while visibleFunctionNames keeps nullopt so that
    // toJson can tell absent from empty.
    r.visibleFieldNames = node.optList("visibleFieldNames", VisibleFieldNames::fromJson).value_or(QList<VisibleFieldNames>());
    r.visibleFunctionNames = node.optList("visibleFunctionNames", VisibleFunctionNames::fromJson);
    r.jqlReservedWords = node.list("jqlReservedWords", textItem);
    return r;
}

json::JsonValue FieldsSearchResponse::toJson() const
{
    json::ObjectWriter o;
    // Written even when empty, so input without this key comes back with "visibleFieldNames": [].
    o.add("visibleFieldNames", json::writeList(visibleFieldNames, [](const VisibleFieldNames &f) { return f.toJson(); }));
    if (visibleFunctionNames)
        o.add("visibleFunctionNames",
              json::writeList(*visibleFunctionNames, [](const VisibleFunctionNames &f) { return f.toJson(); }));
    o.add("jqlReservedWords", writeTexts(jqlReservedWords));
    return std::move(o).build();
}

} // namespace orvane::responses::fields_search_response
