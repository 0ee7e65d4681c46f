#pragma once

// Reading helpers for the response model tests.

#include "app/core/json/json.h"
#include "tests/support/print_qstring.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace orvane::test::responses {

// Parses a JSON text; a malformed text in a test is the test's own fault.
inline json::JsonValue jsonOf(QByteArrayView text)
{
    auto parsed = json::JsonValue::parse(text);
    if (parsed.isLeft())
        throw std::invalid_argument(parsed.leftValue().what());
    return parsed.rightValue();
}

// Reads `text` with `read`, failing the test (by a thrown JsonError) when the
// body is refused.
template <class F>
auto readAs(QByteArrayView text, F &&read)
{
    const json::JsonValue doc = jsonOf(text);
    return read(doc.node());
}

// The error `read` gives for `text` ("path: message"), or "parsed" when it
// reads the body.
template <class F>
QString errorOf(QByteArrayView text, F &&read)
{
    const auto result = json::parseWith(text, [&](const json::Node &n) {
        read(n);
        return 0;
    });
    return result.isLeft() ? result.leftValue().toString() : QStringLiteral("parsed");
}

} // namespace orvane::test::responses

