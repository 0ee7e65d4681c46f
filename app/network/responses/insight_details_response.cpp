/*
 * Reads an Insight object into a tree of structs and writes the kept part back. The response
 * reader descends into the avatar, the object type and the attributes, and each attribute into its
 * definition and first value. Members that are not stored still go through a typed read whose
 * result is dropped, so a wrong type in one of them is caught as it is for a stored member.
 * Writing therefore gives a reduced object: nested structs that are absent are left out, and
 * checked-only members do not come back.
 */
#include "app/network/responses/insight_details_response.h"

namespace orvane::responses::insight_details_response {

namespace {

// Checks members that are read but not kept: each must have its JSON type.
void checkTexts(const json::Node &node, std::initializer_list<std::string_view> keys)
{
    // The read is made for its type check alone, and the cast to void marks the dropped result as
    // intended. The keys are optional, so an object without them passes.
    for (auto key : keys)
        (void)node.optText(key);
}
void checkInts(const json::Node &node, std::initializer_list<std::string_view> keys)
{
    for (auto key : keys)
        (void)node.optInt(key);
}
void checkFlags(const json::Node &node, std::initializer_list<std::string_view> keys)
{
    for (auto key : keys)
        (void)node.optFlag(key);
}
// The reader given to optObject ignores its node and returns a dummy 0, so nothing inside the
// member is looked at.
void checkObject(const json::Node &node, std::string_view key)
{
    (void)node.optObject(key, [](const json::Node &) { return 0; });
}

} // namespace

InsightDetailsResponseObjectTypeIcon InsightDetailsResponseObjectTypeIcon::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    InsightDetailsResponseObjectTypeIcon i;
    i.id = node.optInt("id");
    i.name = node.optText("name");
    // Checks are mixed in with the kept reads, so the order of these lines decides which member is
    // met first when several have a wrong type.
    checkTexts(node, {"url16"});
    i.url48 = node.optText("url48");
    return i;
}

json::JsonValue InsightDetailsResponseObjectTypeIcon::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("name", name).add("url48", url48);
    return std::move(o).build();
}

InsightDetailsResponseObjectType InsightDetailsResponseObjectType::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    InsightDetailsResponseObjectType t;
    t.id = node.optInt("id");
    t.name = node.optText("name");
    checkInts(node, {"type"});
    t.icon = node.optObject("icon", &InsightDetailsResponseObjectTypeIcon::fromJson);
    checkInts(node, {"position", "objectCount"});
    checkTexts(node, {"created", "updated"});
    t.objectSchemaId = node.optInt("objectSchemaId");
    checkFlags(node, {"inherited", "abstractObjectType", "parentObjectTypeInherited"});
    return t;
}

json::JsonValue InsightDetailsResponseObjectType::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("name", name);
    // An absent icon leaves the key out instead of writing an empty object, so reading the result
    // gives nullopt again.
    if (icon)
        o.add("icon", icon->toJson());
    o.add("objectSchemaId", objectSchemaId);
    return std::move(o).build();
}

InsightDetailsResponseAvatar InsightDetailsResponseAvatar::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    InsightDetailsResponseAvatar a;
    // The other sizes are checked only; url48 is the one size that survives a read and a write.
    checkTexts(node, {"url144", "url16", "url72", "url288"});
    checkInts(node, {"objectId"});
    a.url48 = node.optText("url48");
    return a;
}

json::JsonValue InsightDetailsResponseAvatar::toJson() const
{
    json::ObjectWriter o;
    o.add("url48", url48);
    return std::move(o).build();
}

ObjectTypeAttributeDefaultType ObjectTypeAttributeDefaultType::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectTypeAttributeDefaultType d;
    d.id = node.optInt("id");
    d.name = node.optText("name");
    return d;
}

json::JsonValue ObjectTypeAttributeDefaultType::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("name", name);
    return std::move(o).build();
}

// ObjectTypeAttribute::fromJson runs this reader for its checks and drops the result, so a "color"
// that is not a text is caught there even though no reference type is stored.
ObjectTypeAttributeReferenceType ObjectTypeAttributeReferenceType::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectTypeAttributeReferenceType r;
    r.id = node.optInt("id");
    r.name = node.optText("name");
    checkTexts(node, {"description", "color", "url16"});
    checkFlags(node, {"removable"});
    return r;
}

json::JsonValue ObjectTypeAttributeReferenceType::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("name", name);
    return std::move(o).build();
}

ObjectTypeAttribute ObjectTypeAttribute::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectTypeAttribute a;
    // Taken as a raw value, unlike the integer ids of the neighbouring structs, so a number and a
    // text are both accepted and written back as they came.
    a.id = node.optValue("id");
    a.name = node.optText("name");
    a.label = node.optFlag("label");
    checkInts(node, {"type"});
    a.defaultType = node.optObject("defaultType", &ObjectTypeAttributeDefaultType::fromJson);
    (void)node.optObject("referenceType", &ObjectTypeAttributeReferenceType::fromJson);
    // Uses the same struct as the object's own type, so a referenced type is checked and reduced
    // in the same way, icon and schema id included.
    a.referenceObjectType = node.optObject("referenceObjectType", &InsightDetailsResponseObjectType::fromJson);
    checkFlags(node, {"editable", "system", "sortable", "summable", "indexed", "removable", "hidden",
                      "includeChildObjectTypes", "uniqueAttribute"});
    checkInts(node, {"minimumCardinality", "maximumCardinality", "position"});
    checkTexts(node, {"options"});
    return a;
}

json::JsonValue ObjectTypeAttribute::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("name", name).add("label", label);
    // Only the default type and the referenced object type can be written as nested objects;
    // "referenceType" was not stored, so it cannot appear here.
    if (defaultType)
        o.add("defaultType", defaultType->toJson());
    if (referenceObjectType)
        o.add("referenceObjectType", referenceObjectType->toJson());
    return std::move(o).build();
}

ObjectAttributeValues ObjectAttributeValues::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectAttributeValues v;
    v.value = node.optText("value");
    // Only the texts "value" and "displayValue" are kept, so the link to a referenced object is
    // lost after reading.
    checkObject(node, "referencedObject");
    checkTexts(node, {"searchValue"});
    checkFlags(node, {"referencedType"});
    v.displayValue = node.optText("displayValue");
    return v;
}

json::JsonValue ObjectAttributeValues::toJson() const
{
    json::ObjectWriter o;
    o.add("value", value).add("displayValue", displayValue);
    return std::move(o).build();
}

Attribute Attribute::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Attribute a;
    a.id = node.optInt("id");
    a.objectTypeAttribute = node.optObject("objectTypeAttribute", &ObjectTypeAttribute::fromJson);
    checkInts(node, {"objectTypeAttributeId", "objectId"});
    // Every value must be an object; only the first is kept.
    bool first = true;
    (void)node.optList("objectAttributeValues", [&](const json::Node &value) {
        // Runs for each element, while the members are read for the first one only. With
        // [{"value": "a"}, {"value": 5}] the text "a" is kept and the 5 is never read, but a bare
        // 5 as the second element fails this check.
        value.expect(json::Kind::Object);
        if (first) {
            a.objectAttributeValues = ObjectAttributeValues::fromJson(value);
            // Cleared after the first element so that later ones cannot overwrite the stored
            // value.
            first = false;
        }
        // A placeholder element: the list that optList builds from these zeros is dropped, and the
        // real result goes out through the captured attribute.
        return 0;
    });
    // With an empty or missing list the callback never runs, and objectAttributeValues stays
    // nullopt.
    return a;
}

json::JsonValue Attribute::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id);
    if (objectTypeAttribute)
        o.add("objectTypeAttribute", objectTypeAttribute->toJson());
    // The single value is wrapped in an array again, because fromJson expects a list under this
    // key. An attribute read with three values is written with one, and one read with an empty
    // list loses the key.
    if (objectAttributeValues) {
        json::ArrayWriter values;
        values.push(objectAttributeValues->toJson());
        o.add("objectAttributeValues", std::move(values));
    }
    return std::move(o).build();
}

InsightDetailsResponse InsightDetailsResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    InsightDetailsResponse r;
    r.id = node.optInt("id");
    r.label = node.optText("label");
    r.objectKey = node.optText("objectKey");
    r.avatar = node.optObject("avatar", &InsightDetailsResponseAvatar::fromJson);
    r.objectType = node.optObject("objectType", &InsightDetailsResponseObjectType::fromJson);
    // Stays optional so that a missing list differs from an empty one: toJson leaves the key out
    // for the first and writes [] for the second.
    r.attributes = node.optList("attributes", &Attribute::fromJson);
    // The dates, the flag, the timestamp and the two objects below are checked but not stored, so
    // toJson cannot give them back.
    checkTexts(node, {"created", "updated"});
    checkFlags(node, {"hasAvatar"});
    checkInts(node, {"timestamp"});
    checkObject(node, "extendedInfo");
    checkObject(node, "links");
    r.name = node.optText("name");
    return r;
}

json::JsonValue InsightDetailsResponse::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("label", label).add("objectKey", objectKey);
    if (avatar)
        o.add("avatar", avatar->toJson());
    if (objectType)
        o.add("objectType", objectType->toJson());
    if (attributes)
        o.add("attributes", json::writeList(*attributes, [](const Attribute &a) { return a.toJson(); }));
    o.add("name", name);
    return std::move(o).build();
}

} // namespace orvane::responses::insight_details_response
