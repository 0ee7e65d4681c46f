/*
 * Converts a field entry and its nested schema between JSON and structs. Reading first insists on
 * an object and then takes each key by name; writing puts the same keys back, so the two lists of
 * keys have to change together.
 */
#include "app/network/responses/advanced_search_field.h"

#include "app/network/responses/response_reading.h"

namespace orvane::responses::advanced_search_field {

Schema Schema::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Schema s;
    s.type = node.optText("type");
    s.system = node.optText("system");
    return s;
}

json::JsonValue Schema::toJson() const
{
    json::ObjectWriter o;
    o.add("type", type).add("system", system);
    // build is called on the moved writer and may use up its contents, so nothing should be added
    // to it afterwards.
    return std::move(o).build();
}

AdvancedSearchField AdvancedSearchField::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AdvancedSearchField f;
    f.id = node.optText("id");
    f.name = node.optText("name");
    f.custom = node.optFlag("custom");
    f.orderable = node.optFlag("orderable");
    f.navigable = node.optFlag("navigable");
    f.searchable = node.optFlag("searchable");
    // Each entry is read as a plain text, so only the list as a whole can be absent, not a single
    // name in it.
    f.clauseNames = node.optList("clauseNames", [](const json::Node &n) { return n.toText(); });
    f.schema = node.optObject("schema", Schema::fromJson);
    return f;
}

json::JsonValue AdvancedSearchField::toJson() const
{
    json::ObjectWriter o;
    // An absent clause list is written as a default-made value and an empty one as an empty list,
    // which keeps the two apart.
    o.add("id", id)
        .add("name", name)
        .add("custom", custom)
        .add("orderable", orderable)
        .add("navigable", navigable)
        .add("searchable", searchable)
        .add("clauseNames", clauseNames ? json::writeList(*clauseNames, [](const QString &s) {
            return json::JsonValue::fromText(s);
        })
                                        : json::JsonValue())
        .add("schema", detail::writeOptional(schema));
    return std::move(o).build();
}

} // namespace orvane::responses::advanced_search_field
