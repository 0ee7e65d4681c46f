#pragma once

// Small helpers for the model tests: parse a JSON text, read it as a model,
// catch the read error, list an object's keys in order.

#include "app/core/json/json.h"
#include "tests/support/test_support.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvane::test::models {

inline json::JsonValue parseJson(QByteArrayView text)
{
    auto doc = json::JsonValue::parse(text);
    if (doc.isLeft()) {
        ADD_FAILURE() << "bad test JSON: " << doc.leftValue().toString().toStdString();
        return {};
    }
    return doc.rightValue();
}

inline json::JsonValue fixtureJson(const QString &relative) { return parseJson(readFixture(relative)); }

// Reads `text` with `read(Node)`; fails the test when the read fails.
template <class F>
auto readAs(QByteArrayView text, F &&read)
{
    const auto doc = parseJson(text);
    return read(doc.node());
}

template <class T>
T readModel(QByteArrayView text)
{
    return readAs(text, [](const json::Node &n) { return T::fromJson(n); });
}

// The error a read failed with, if it failed. `->` on a read that succeeded
// gives an error whose path is "<read succeeded>", so a comparison fails
// instead of touching an empty value.
struct ReadFailure {
    std::optional<json::JsonError> error;

    bool has_value() const { return error.has_value(); }
    const json::JsonError *operator->() const
    {
        static const json::JsonError none(QStringLiteral("<read succeeded>"), QStringLiteral("<read succeeded>"));
        return error ? &*error : &none;
    }
};

template <class F>
ReadFailure readErrorWith(QByteArrayView text, F &&read)
{
    const auto doc = parseJson(text);
    try {
        read(doc.node());
    } catch (const json::JsonError &e) {
        return {e};
    }
    return {};
}

template <class T>
ReadFailure readError(QByteArrayView text)
{
    return readErrorWith(text, [](const json::Node &n) { return T::fromJson(n); });
}

// Keys of an object value, in order.
inline QStringList keysOf(const json::JsonValue &value)
{
    QStringList keys;
    value.node().forEachMember([&keys](std::string_view key, const json::Node &) {
        keys << QString::fromUtf8(key.data(), qsizetype(key.size()));
    });
    return keys;
}

// The member `key` of an object value (null when missing).
inline json::JsonValue memberOf(const json::JsonValue &value, std::string_view key)
{
    return value.node().with(key, [](const json::Node &n) { return n.toValue(); });
}

inline int nullMembers(const json::JsonValue &value)
{
    int nulls = 0;
    value.node().forEachMember([&nulls](std::string_view, const json::Node &n) { nulls += n.isNull() ? 1 : 0; });
    return nulls;
}

inline std::string show(const json::JsonValue &value) { return value.serialize().toStdString(); }

// The value equals the JSON `text` (structurally, members in order).
inline ::testing::AssertionResult sameJson(const json::JsonValue &value, QByteArrayView text)
{
    const json::JsonValue expected = parseJson(text);
    if (value == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << show(value) << " differs from " << show(expected);
}

} // namespace orvane::test::models
