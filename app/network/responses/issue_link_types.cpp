/*
 * Reads the site's issue link types from JSON and flattens them into the entries a picker can
 * offer. A response holds the list of types, and directionsOf turns that list into one or two rows
 * for each type, one per distinct phrase.
 */
#include "app/network/responses/issue_link_types.h"

namespace orvane::responses::issue_link_types {

IssueLinkType IssueLinkType::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    IssueLinkType t;
    t.id = node.optText("id");
    t.name = node.optText("name");
    t.inward = node.optText("inward");
    t.outward = node.optText("outward");
    t.self = node.optText("self");
    return t;
}

IssueLinkType IssueLinkType::copyWith(std::optional<QString> newInward, std::optional<QString> newOutward,
                                      std::optional<bool> newIsSelected) const
{
    IssueLinkType t = *this;
    t.inward = std::move(newInward);
    t.outward = std::move(newOutward);
    // An explicit false clears the selection, while an absent argument keeps the copied one.
    if (newIsSelected)
        t.isSelected = *newIsSelected;
    return t;
}

IssueLinkTypesResponse IssueLinkTypesResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    IssueLinkTypesResponse r;
    r.issueLinkTypes = node.optList("issueLinkTypes", IssueLinkType::fromJson).value_or(QList<IssueLinkType>());
    return r;
}

QList<IssueLinkTypeResponse> IssueLinkTypeResponse::directionsOf(const QList<IssueLinkType> &types)
{
    QList<IssueLinkTypeResponse> out;
    out.reserve(types.size() * 2);
    for (const auto &t : types) {
        // A type with "blocks" and "is blocked by" gives two entries; one with "relates to" both
        // ways gives a single entry, marked inWard.
        if (t.inward != t.outward)
            out.push_back({t.id, t.outward, false});
        out.push_back({t.id, t.inward, true});
    }
    return out;
}

json::JsonValue IssueLinkTypeResponse::toJson() const
{
    json::ObjectWriter o;
    o.add("name", name).add("id", id).add("inWard", inWard);
    return std::move(o).build();
}

} // namespace orvane::responses::issue_link_types
