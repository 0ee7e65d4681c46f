#pragma once

// The requests of the search sheets of the field editors. The sheets build the
// complete URL (and body) from the field's search URL and the typed text, so
// these calls only send it and pick the entries out of the reply. Every call
// fails with the failure text ("Error " twice and the failed reply) when the
// request fails.

#include "app/core/json/json.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <functional>
#include <optional>

namespace orvane::network {

class SearchApiCalls
{
public:
    using OnData = std::function<void(const json::JsonValue &entries)>;

    // GET url; onData receives the body's "users" (a map body without it: the
    // whole body; any other body as it is; absent: the empty list).
    static QCoro::Task<> searchInBottomSheet(QString url, OnData onData, QString className);

    // POST body to url; onData receives the body (absent: the empty list). With
    // readAsAssets the body must be a list of Assets objects (each an object),
    // handed on in order for the caller to read.
    static QCoro::Task<> searchInBottomSheetMethodPost(QString url, bool readAsAssets, OnData onData,
                                                       json::JsonValue body, QString className);

    // The body's "objects", else its "results".
    static QCoro::Task<std::optional<json::JsonValue>> searchInsightInBottomSheet(QString className, QString url,
                                                                                   json::JsonValue body);
    // The body's "issues".
    static QCoro::Task<std::optional<json::JsonValue>> searchVlinksInBottomSheet(QString className, QString url,
                                                                                  json::JsonValue body);
    // The body's "results".
    static QCoro::Task<std::optional<json::JsonValue>> searchOtherFieldInBottomSheet(QString url);
    // The body when it is a list, else its "users", else "suggestions", else "sections".
    static QCoro::Task<std::optional<json::JsonValue>> searchUsersInBottomSheet(QString url);
    // The "groups" of the body's "groups" object; without that object, the
    // body's "suggestions".
    static QCoro::Task<std::optional<json::JsonValue>> searchGroupsInBottomSheet(QString url);
};

} // namespace orvane::network
