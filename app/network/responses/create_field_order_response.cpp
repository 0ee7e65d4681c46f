/*
 * Reads the dialog body and writes it back. ScreenFieldOrderResponse holds two separate views of
 * the form: `fields`, with the details and tab of each field, and `sortedTabs`, which lists per
 * tab only the id and label of its fields. The two are read independently, and nothing here checks
 * that their ids match. Lists keep the order of the JSON.
 */
#include "app/network/responses/create_field_order_response.h"

namespace orvane::responses::create_field_order_response {

TabResponse TabResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    TabResponse t;
    t.label = node.optText("label");
    t.position = node.optInt("position");
    return t;
}

json::JsonValue TabResponse::toJson() const
{
    json::ObjectWriter o;
    o.add("label", label).add("position", position);
    return std::move(o).build();
}

Fields Fields::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Fields f;
    f.id = node.optText("id");
    f.label = node.optText("label");
    f.required = node.optFlag("required");
    f.editHtml = node.optText("editHtml");
    f.tab = node.optObject("tab", TabResponse::fromJson);
    return f;
}

json::JsonValue Fields::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("label", label).add("required", required).add("editHtml", editHtml);
    // An absent tab leaves the key out altogether, while the four members above are added without
    // a test.
    if (tab)
        o.add("tab", tab->toJson());
    return std::move(o).build();
}

SortedFields SortedFields::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    SortedFields f;
    f.id = node.optText("id");
    f.label = node.optText("label");
    return f;
}

json::JsonValue SortedFields::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("label", label);
    return std::move(o).build();
}

SortedTabs SortedTabs::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    SortedTabs t;
    t.label = node.optText("label");
    t.fields = node.optList("fields", SortedFields::fromJson);
    return t;
}

json::JsonValue SortedTabs::toJson() const
{
    json::ObjectWriter o;
    o.add("label", label);
    // No list means no "fields" key, while an empty list still gives "fields": [], so a tab
    // without fields stays visible as such.
    if (fields)
        o.add("fields", json::writeList(*fields, [](const SortedFields &f) { return f.toJson(); }));
    return std::move(o).build();
}

ScreenFieldOrderResponse ScreenFieldOrderResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ScreenFieldOrderResponse r;
    // Neither list has a skipped list beside it, so an entry that was left out could not be
    // reported to the caller.
    r.fields = node.optList("fields", Fields::fromJson);
    r.sortedTabs = node.optList("sortedTabs", SortedTabs::fromJson);
    r.formToken = node.optText("formToken");
    // The JSON key has an underscore, unlike the member name; toJson has to use the same spelling
    // or the token is lost in a round trip.
    r.atlToken = node.optText("atl_token");
    return r;
}

json::JsonValue ScreenFieldOrderResponse::toJson() const
{
    json::ObjectWriter o;
    // The optional lists are tested first because writeList takes the list itself; dereferencing
    // an absent one would be undefined behaviour.
    if (fields)
        o.add("fields", json::writeList(*fields, [](const Fields &f) { return f.toJson(); }));
    if (sortedTabs)
        o.add("sortedTabs", json::writeList(*sortedTabs, [](const SortedTabs &t) { return t.toJson(); }));
    o.add("formToken", formToken).add("atl_token", atlToken);
    return std::move(o).build();
}

} // namespace orvane::responses::create_field_order_response
