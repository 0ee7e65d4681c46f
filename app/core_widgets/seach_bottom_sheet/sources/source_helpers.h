#pragma once

// The steps every single-choice source shares: the first-load rule (the URL
// with one blank, then with "a" when that answer is absent or empty), the
// typed search, and the reading of an answer list into candidates.

#include "app/core_widgets/seach_bottom_sheet/sources/search_source.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane::fields::sources {

// The caller named to the REST client by the single-choice sheet's requests.
inline constexpr char16_t kSingleSheetClass[] = u"BaseSearchBottomSheet";

// Sends one GET and hands over its answer; fails (throws) when the request fails.
using Fetch = QCoro::Task<std::optional<json::JsonValue>> (*)(QString url);
// Reads an answer into candidates; absent when it is not of the expected shape.
using Read = std::optional<FieldItems> (*)(const json::JsonValue &answer);

// GET through SearchApiCalls::searchInBottomSheet: the body's "users" when the
// body is a map holding them, else the body; the empty list for an empty body.
QCoro::Task<std::optional<json::JsonValue>> fetchSheetAnswer(QString url);

// The opening request and its retry, then the result list (or the end of the
// loading state when both failed).
QCoro::Task<> openWithRetry(SourceCall call, Fetch fetch, Read read);
// The typed request with the search text.
QCoro::Task<> typedSearch(SourceCall call, Fetch fetch, Read read);

// Each element of a list answer as a raw map (or value); absent for another shape.
std::optional<FieldItems> readListAsMaps(const json::JsonValue &answer);

// A list answer read element by element as T; absent when one does not read.
template <class T>
std::optional<FieldItems> readListAs(const json::JsonValue &answer)
{
    const json::Node root = answer.node();
    if (!root.isList())
        return std::nullopt;
    try {
        FieldItems out;
        for (auto &model : root.items([](const json::Node &n) { return T::fromJson(n); }))
            out.append(FieldItem(std::move(model)));
        return out;
    } catch (const json::JsonError &) {
        return std::nullopt;
    }
}

} // namespace orvane::fields::sources
