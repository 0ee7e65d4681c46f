#pragma once

// The member runs that several Assets records read and write alike, with the
// same keys and the same rules: the head and the tail of an object (listed,
// referenced or opened), the members of an object type, an attribute with its
// values, the members of one value, and the head and the rules of an
// attribute definition. Each record keeps its own reader and writer and calls
// these for the runs it shares, so its own members and key order stay where
// they are.

#include "app/core/json/json.h"

#include <utility>

namespace orvane::asset_management::asset_record_io {

namespace detail {
// The record type inside a member `std::optional<T>` or `std::optional<QList<T>>`.
template <class Member>
using Held = typename Member::value_type;
template <class Member>
using HeldItem = typename Member::value_type::value_type;

template <class T>
concept HasDescription = requires(const T &t) { t.description; };
template <class T>
concept HasTypeAttribute = requires(const T &t) { t.objectTypeAttribute; };
} // namespace detail

// --- an object: "workspaceId" … "timestamp", then the record's own members,
// then "_links" and "name" ----------------------------------------------------

template <class Object>
void readObjectHead(Object &o, const json::Node &node)
{
    o.workspaceId = node.optText("workspaceId");
    o.globalId = node.optText("globalId");
    o.id = node.optText("id");
    o.label = node.optText("label");
    o.objectKey = node.optText("objectKey");
    o.avatar = node.optObject("avatar", &detail::Held<decltype(o.avatar)>::fromJson);
    o.objectType = node.optObject("objectType", &detail::Held<decltype(o.objectType)>::fromJson);
    o.created = node.optText("created");
    o.updated = node.optText("updated");
    o.hasAvatar = node.optFlag("hasAvatar");
    o.timestamp = node.optInt("timestamp");
}

template <class Object>
void writeObjectHead(json::ObjectWriter &w, const Object &o)
{
    w.add("workspaceId", o.workspaceId)
        .add("globalId", o.globalId)
        .add("id", o.id)
        .add("label", o.label)
        .add("objectKey", o.objectKey);
    if (o.avatar)
        w.add("avatar", o.avatar->toJson());
    if (o.objectType)
        w.add("objectType", o.objectType->toJson());
    w.add("created", o.created).add("updated", o.updated).add("hasAvatar", o.hasAvatar).add("timestamp", o.timestamp);
}

template <class Object>
void readObjectTail(Object &o, const json::Node &node)
{
    o.links = node.optObject("_links", &detail::Held<decltype(o.links)>::fromJson);
    o.name = node.optText("name");
}

template <class Object>
void writeObjectTail(json::ObjectWriter &w, const Object &o)
{
    if (o.links)
        w.add("_links", o.links->toJson());
    w.add("name", o.name);
}

// --- an object type (the type of a referenced object has no description) ----

template <class Type>
Type readObjectType(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Type t;
    t.workspaceId = node.optText("workspaceId");
    t.globalId = node.optText("globalId");
    t.id = node.optText("id");
    t.name = node.optText("name");
    t.type = node.optInt("type");
    if constexpr (detail::HasDescription<Type>)
        t.description = node.optText("description");
    t.icon = node.optObject("icon", &detail::Held<decltype(t.icon)>::fromJson);
    t.position = node.optInt("position");
    t.created = node.optText("created");
    t.updated = node.optText("updated");
    t.objectCount = node.optInt("objectCount");
    t.parentObjectTypeId = node.optText("parentObjectTypeId");
    t.objectSchemaId = node.optText("objectSchemaId");
    t.inherited = node.optFlag("inherited");
    t.abstractObjectType = node.optFlag("abstractObjectType");
    t.parentObjectTypeInherited = node.optFlag("parentObjectTypeInherited");
    return t;
}

template <class Type>
json::JsonValue writeObjectType(const Type &t)
{
    json::ObjectWriter o;
    o.add("workspaceId", t.workspaceId).add("globalId", t.globalId).add("id", t.id).add("name", t.name).add("type", t.type);
    if constexpr (detail::HasDescription<Type>)
        o.add("description", t.description);
    if (t.icon)
        o.add("icon", t.icon->toJson());
    o.add("position", t.position)
        .add("created", t.created)
        .add("updated", t.updated)
        .add("objectCount", t.objectCount)
        .add("parentObjectTypeId", t.parentObjectTypeId)
        .add("objectSchemaId", t.objectSchemaId)
        .add("inherited", t.inherited)
        .add("abstractObjectType", t.abstractObjectType)
        .add("parentObjectTypeInherited", t.parentObjectTypeInherited);
    return std::move(o).build();
}

// --- an attribute with its values (the opened object's attributes also carry
// their definition) ---------------------------------------------------------

template <class Attribute>
void readAttribute(Attribute &a, const json::Node &node)
{
    a.workspaceId = node.optText("workspaceId");
    a.globalId = node.optText("globalId");
    a.id = node.optText("id");
    if constexpr (detail::HasTypeAttribute<Attribute>)
        a.objectTypeAttribute =
            node.optObject("objectTypeAttribute", &detail::Held<decltype(a.objectTypeAttribute)>::fromJson);
    a.objectTypeAttributeId = node.optText("objectTypeAttributeId");
    a.objectAttributeValues =
        node.optList("objectAttributeValues", &detail::HeldItem<decltype(a.objectAttributeValues)>::fromJson);
    a.objectId = node.optText("objectId");
}

template <class Attribute>
json::JsonValue writeAttribute(const Attribute &a)
{
    using Value = detail::HeldItem<decltype(a.objectAttributeValues)>;
    json::ObjectWriter o;
    o.add("workspaceId", a.workspaceId).add("globalId", a.globalId).add("id", a.id);
    if constexpr (detail::HasTypeAttribute<Attribute>) {
        if (a.objectTypeAttribute)
            o.add("objectTypeAttribute", a.objectTypeAttribute->toJson());
    }
    o.add("objectTypeAttributeId", a.objectTypeAttributeId);
    if (a.objectAttributeValues)
        o.add("objectAttributeValues",
              json::writeList(*a.objectAttributeValues, [](const Value &v) { return v.toJson(); }));
    o.add("objectId", a.objectId);
    return std::move(o).build();
}

// --- one value of an attribute: "value" … "referencedType" ------------------

template <class Value>
void readValueMembers(Value &v, const json::Node &node)
{
    v.value = node.optText("value");
    v.displayValue = node.optText("displayValue");
    v.searchValue = node.optText("searchValue");
    v.referencedType = node.optFlag("referencedType");
}

template <class Value>
void writeValueMembers(json::ObjectWriter &w, const Value &v)
{
    w.add("value", v.value)
        .add("displayValue", v.displayValue)
        .add("searchValue", v.searchValue)
        .add("referencedType", v.referencedType);
}

// --- an attribute definition: its head ("workspaceId" … "type") and its rules
// ("editable" … "position") ---------------------------------------------------

template <class Definition>
void readDefinitionHead(Definition &a, const json::Node &node)
{
    a.workspaceId = node.optText("workspaceId");
    a.globalId = node.optText("globalId");
    a.id = node.optText("id");
    a.name = node.optText("name");
    a.label = node.optFlag("label");
    a.type = node.optInt("type");
}

template <class Definition>
void writeDefinitionHead(json::ObjectWriter &w, const Definition &a)
{
    w.add("workspaceId", a.workspaceId)
        .add("globalId", a.globalId)
        .add("id", a.id)
        .add("name", a.name)
        .add("label", a.label)
        .add("type", a.type);
}

template <class Definition>
void readDefinitionRules(Definition &a, const json::Node &node)
{
    a.editable = node.optFlag("editable");
    a.system = node.optFlag("system");
    a.sortable = node.optFlag("sortable");
    a.summable = node.optFlag("summable");
    a.indexed = node.optFlag("indexed");
    a.minimumCardinality = node.optInt("minimumCardinality");
    a.maximumCardinality = node.optInt("maximumCardinality");
    a.removable = node.optFlag("removable");
    a.hidden = node.optFlag("hidden");
    a.includeChildObjectTypes = node.optFlag("includeChildObjectTypes");
    a.uniqueAttribute = node.optFlag("uniqueAttribute");
    a.options = node.optText("options");
    a.position = node.optInt("position");
}

template <class Definition>
void writeDefinitionRules(json::ObjectWriter &w, const Definition &a)
{
    w.add("editable", a.editable)
        .add("system", a.system)
        .add("sortable", a.sortable)
        .add("summable", a.summable)
        .add("indexed", a.indexed)
        .add("minimumCardinality", a.minimumCardinality)
        .add("maximumCardinality", a.maximumCardinality)
        .add("removable", a.removable)
        .add("hidden", a.hidden)
        .add("includeChildObjectTypes", a.includeChildObjectTypes)
        .add("uniqueAttribute", a.uniqueAttribute)
        .add("options", a.options)
        .add("position", a.position);
}

} // namespace orvane::asset_management::asset_record_io
