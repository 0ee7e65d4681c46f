#pragma once

// Member tables of the Product Discovery reply models.
//
// Each model lists its JSON members once, in reading and writing order:
//
//   static auto members()
//   {
//       return std::tuple{member("id", &Label::id), member("count", &Label::count)};
//   }
//
// and reads and writes itself with readMembers / writeMembers. The member's C++
// type says how it is read:
//   std::optional<QString | qint64 | double | bool>  the scalar, absent when missing or null;
//   std::optional<json::JsonValue>                   any JSON value kept as it came
//                                                    (`ObjectOnly`: it must be an object);
//   std::optional<Model>                             a nested object, parsed when present;
//   std::optional<QList<X>>                          a list, absent when missing or null;
//   QList<X>                                         a list, empty when missing or null
//                                                    (`Required`: it must be there);
//   Model                                            a nested object that is always built
//                                                    (from nothing when missing or null);
//   std::shared_ptr<Model> as a list item            the item held as a shared object.
// A value of another JSON type fails the read with the member's path.
//
// A model may declare
//   static constexpr bool buildsFromNull = true;   its fromJson accepts a missing object
//                                                  (list items may then be null too);
//   static constexpr bool skipsAbsentParts = true; its writer leaves out absent nested
//                                                  objects and lists instead of writing null.

#include "app/core/json/json.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

// The parse traces of the idea-insights models (debug level, off by default).
Q_DECLARE_LOGGING_CATEGORY(lcJpd)

namespace orvane::responses::jpd {

// Writes "<label>json : <object>" to the trace category.
void traceJson(const char *label, const json::Node &node);

enum MemberFlag : unsigned {
    Plain = 0,
    ObjectOnly = 1u << 0, // a raw member that must be a JSON object
    Required = 1u << 1,   // a list that must be present and not null
    OneOrList = 1u << 2,  // a list that may also arrive as a single object (a one-item list)
};

template <class Owner, class Value>
struct Member {
    std::string_view key;
    Value Owner::*field;
    unsigned flags;
};

template <class Owner, class Value>
constexpr Member<Owner, Value> member(std::string_view key, Value Owner::*field, unsigned flags = Plain)
{
    return {key, field, flags};
}

template <class Owner>
json::JsonValue writeMembers(const Owner &owner);

namespace detail {

template <class T>
struct OptionalOf {
    static constexpr bool value = false;
};
template <class T>
struct OptionalOf<std::optional<T>> {
    static constexpr bool value = true;
    using type = T;
};

template <class T>
struct SharedOf {
    static constexpr bool value = false;
};
template <class T>
struct SharedOf<std::shared_ptr<T>> {
    static constexpr bool value = true;
    using type = T;
};

template <class T>
struct ListOf {
    static constexpr bool value = false;
};
template <class T>
struct ListOf<QList<T>> {
    static constexpr bool value = true;
    using type = T;
};

// A nested model: anything with a fromJson of a node (and a toJson to write it).
template <class T>
concept Model = requires(const json::Node &node) { T::fromJson(node); };

template <class T>
constexpr bool buildsFromNull()
{
    if constexpr (requires { T::buildsFromNull; })
        return T::buildsFromNull;
    else
        return false;
}

template <class T>
constexpr bool skipsAbsentParts()
{
    if constexpr (requires { T::skipsAbsentParts; })
        return T::skipsAbsentParts;
    else
        return false;
}

template <class>
inline constexpr bool unsupported = false;

template <class X>
X readValue(const json::Node &node, unsigned flags);

// One list item: models must be objects (or null for models built from nothing).
template <class X>
X readItem(const json::Node &node)
{
    if constexpr (SharedOf<X>::value) {
        return std::make_shared<typename SharedOf<X>::type>(readItem<typename SharedOf<X>::type>(node));
    } else if constexpr (Model<X>) {
        if (!(node.isNull() && buildsFromNull<X>()))
            node.expect(json::Kind::Object);
        return X::fromJson(node);
    } else {
        return readValue<X>(node, Plain);
    }
}

// A present, non-null value.
template <class X>
X readValue(const json::Node &node, unsigned flags)
{
    if constexpr (std::is_same_v<X, QString>) {
        return node.toText();
    } else if constexpr (std::is_same_v<X, qint64>) {
        return node.toInt();
    } else if constexpr (std::is_same_v<X, double>) {
        return node.toReal();
    } else if constexpr (std::is_same_v<X, bool>) {
        return node.toFlag();
    } else if constexpr (std::is_same_v<X, json::JsonValue>) {
        if (flags & ObjectOnly)
            node.expect(json::Kind::Object);
        return node.toValue();
    } else if constexpr (Model<X>) {
        node.expect(json::Kind::Object);
        return X::fromJson(node);
    } else if constexpr (ListOf<X>::value) {
        using Item = typename ListOf<X>::type;
        if ((flags & OneOrList) && node.isObject())
            return X{readItem<Item>(node)};
        return node.items([](const json::Node &item) { return readItem<Item>(item); });
    } else {
        static_assert(unsupported<X>, "no reader for this member type");
    }
}

template <class Owner, class Value>
void readMember(const json::Node &object, Owner &out, const Member<Owner, Value> &m)
{
    Value &target = out.*(m.field);
    object.with(m.key, [&](const json::Node &child) {
        if constexpr (OptionalOf<Value>::value) {
            if (child.isNull())
                target.reset();
            else
                target = readValue<typename OptionalOf<Value>::type>(child, m.flags);
        } else if constexpr (ListOf<Value>::value) {
            if (child.isNull() && (m.flags & Required))
                child.failMissing();
            if (child.isNull())
                target.clear();
            else
                target = readValue<Value>(child, m.flags);
        } else if constexpr (Model<Value>) {
            if (!child.isNull())
                child.expect(json::Kind::Object);
            target = Value::fromJson(child);
        } else {
            static_assert(unsupported<Value>, "no reader for this member type");
        }
    });
}

// The always-built parts of a model read from nothing; `missing` is the
// missing node itself, so a part that cannot be built names where it was
// looked for.
template <class Owner, class Value>
void buildFromNothing(Owner &out, const Member<Owner, Value> &m, const json::Node &missing)
{
    if constexpr (Model<Value>)
        out.*(m.field) = Value::fromJson(missing);
}

template <class X>
json::JsonValue writeValue(const X &value)
{
    if constexpr (std::is_same_v<X, QString>) {
        return json::JsonValue::fromText(value);
    } else if constexpr (std::is_same_v<X, qint64>) {
        return json::JsonValue::fromInt(value);
    } else if constexpr (std::is_same_v<X, double>) {
        return json::JsonValue::fromReal(value);
    } else if constexpr (std::is_same_v<X, bool>) {
        return json::JsonValue::fromFlag(value);
    } else if constexpr (std::is_same_v<X, json::JsonValue>) {
        return value;
    } else if constexpr (requires { value.toJson(); }) {
        return value.toJson();
    } else if constexpr (requires { X::members(); }) {
        return writeMembers(value);
    } else if constexpr (SharedOf<X>::value) {
        return value ? writeValue(*value) : json::JsonValue();
    } else if constexpr (ListOf<X>::value) {
        return json::writeList(value, [](const auto &item) { return writeValue(item); });
    } else {
        static_assert(unsupported<X>, "no writer for this member type");
    }
}

template <class Owner, class Value>
void writeMember(json::ObjectWriter &out, const Owner &owner, const Member<Owner, Value> &m)
{
    const Value &value = owner.*(m.field);
    if constexpr (OptionalOf<Value>::value) {
        using Inner = typename OptionalOf<Value>::type;
        constexpr bool part = Model<Inner> || ListOf<Inner>::value;
        if (value)
            out.add(m.key, writeValue(*value));
        else if (!(part && skipsAbsentParts<Owner>()))
            out.addNull(m.key);
    } else {
        out.add(m.key, writeValue(value));
    }
}

} // namespace detail

// Reads the members of `Owner` from an object node. A missing or null node
// gives an empty model with its always-built parts built from nothing, when
// the model allows it; otherwise the node must be an object.
template <class Owner>
Owner readMembers(const json::Node &node)
{
    Owner out;
    if (node.isNull() && detail::buildsFromNull<Owner>()) {
        std::apply([&](const auto &...m) { (detail::buildFromNothing(out, m, node), ...); }, Owner::members());
        return out;
    }
    node.expect(json::Kind::Object);
    std::apply([&](const auto &...m) { (detail::readMember(node, out, m), ...); }, Owner::members());
    return out;
}

// Writes the members of `owner` in table order (nested models through their
// own toJson, or their member table when they have none).
template <class Owner>
json::JsonValue writeMembers(const Owner &owner)
{
    json::ObjectWriter out;
    std::apply([&](const auto &...m) { (detail::writeMember(out, owner, m), ...); }, Owner::members());
    return std::move(out).build();
}

} // namespace orvane::responses::jpd
