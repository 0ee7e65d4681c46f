#pragma once

// Small reading and writing steps that several response models share.

#include "app/core/json/json.h"
#include "app/core/json/json_records.h"
#include "app/core/json/json_scopes.h"

#include <QString>

#include <optional>
#include <string_view>

namespace orvane::responses::detail {

// A text member whose missing or null value reads as the empty text; any other
// non-text value fails.
QString textOrEmpty(const json::Node &node, std::string_view key);

// The text form of a scalar member: a text as it is, an integer or a real as its
// decimal text, a flag as "true" / "false". Lists and objects fail. Absent when
// the member is missing or null.
std::optional<QString> optTextForm(const json::Node &node, std::string_view key);
QString textForm(const json::Node &value);

// Reads an object member that a body carries but the model does not keep: a
// wrong type still fails the read. No text is built on the way, so `read`
// must not look at the texts it reads (they come back empty); an object equal
// to one checked before in the page is not checked again. `value` is the
// member's node (null when missing), as json::Members gives it.
template <class F>
void checkObjectValue(const json::Node &value, F &&read)
{
    static_assert(std::is_function_v<std::remove_reference_t<F>>, "checks are told apart by their reading function");
    if (value.isNull())
        return;
    value.expect(json::Kind::Object);
    const json::TypesOnly typesOnly;
    json::readSharedAs(value, json::readerKey(read), [&read](const json::Node &object) -> void { read(object); });
}

template <class F>
void checkObject(const json::Node &node, std::string_view key, F &&read)
{
    node.with(key, [&](const json::Node &n) { checkObjectValue(n, read); });
}

// A text member the model does not keep: missing or null pass, another type fails.
inline void checkTextValue(const json::Node &value)
{
    if (!value.isNull())
        value.expect(json::Kind::Text);
}

inline void checkText(const json::Node &node, std::string_view key)
{
    const json::TypesOnly typesOnly;
    node.optText(key);
}

// Member values as json::Members gives them (null when missing).
// A text member, absent when missing or null; another type fails.
inline std::optional<QString> optTextOf(const json::Node &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toText();
}

// A text member whose missing or null value reads as the empty text; another
// type fails.
inline QString textOrEmptyOf(const json::Node &value) { return value.isNull() ? QString() : value.toText(); }

// Reads an optional object member that is not shared into `out`, in place;
// a missing or null member leaves `out` as it is.
template <class T, class F>
void objectInto(const json::Node &value, F &&read, std::optional<T> &out)
{
    if (value.isNull())
        return;
    value.expect(json::Kind::Object);
    out.emplace(read(value));
}

// Reads an optional object member whose texts and records repeat across a
// page (see json::ShareTexts and json::readShared) into `out`, absent when
// the member is missing or null. `read` must be a function.
template <class T, class F>
void sharedObjectInto(const json::Node &value, F &&read, std::optional<T> &out)
{
    static_assert(std::is_function_v<std::remove_reference_t<F>>, "records are told apart by their reading function");
    if (value.isNull())
        return;
    value.expect(json::Kind::Object);
    const json::ShareTexts sharing;
    json::readSharedInto(value, read, out);
}

template <class F>
auto sharedObject(const json::Node &node, std::string_view key, F &&read)
{
    std::optional<std::decay_t<std::invoke_result_t<F, const json::Node &>>> out;
    node.with(key, [&](const json::Node &value) { sharedObjectInto(value, read, out); });
    return out;
}

// Writes a record member with its own writer, or null when absent.
template <class T>
json::JsonValue writeOptional(const std::optional<T> &value)
{
    return value ? value->toJson() : json::JsonValue();
}

} // namespace orvane::responses::detail
