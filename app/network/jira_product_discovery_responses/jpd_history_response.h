/*
 * Describes the change history reply as nested value types, from the outer response down to single
 * field changes. Each type lists its JSON keys in members(), and its fromJson fills it from that
 * list. Nested parts held directly are there after a successful read, while optional ones have to
 * be tested before use. Equality compares member by member, so two histories are equal only when
 * their nodes match in the same order.
 */
#pragma once

// An idea's change history, the reply of the "IssueHistoryQuery" document:
// data.viewIssue.history with its nodes, newest first. The outer parts accept
// a missing object; the history itself must be an object with a "nodes" list.
// Read only.

#include "app/core/json/json.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"

#include <QList>
#include <QString>

#include <optional>
#include <tuple>

namespace orvane::responses::jpd_history_response {

using jpd::member;

// A field value before or after a change.
struct FieldChange {
    std::optional<QString> displayValue; // the value as shown
    std::optional<QString> value;        // the raw value
    std::optional<QString> avatarUrl;    // a person's avatar, for people values

    // Lets a null node give a value with its members absent instead of failing the read; types
    // without this flag do not get that treatment.
    static constexpr bool buildsFromNull = true;
    static FieldChange fromJson(const json::Node &node);
    bool operator==(const FieldChange &) const = default;
    // Pairs JSON keys with members; a new member stays absent after a read until it is listed
    // here.
    static auto members()
    {
        return std::tuple{member("displayValue", &FieldChange::displayValue), member("value", &FieldChange::value),
                          member("avatarUrl", &FieldChange::avatarUrl)};
    }
};

// Separate from the AvatarUrls of the idea search: this one reads the key "large", not sizes such
// as "48x48".
struct AvatarUrls {
    std::optional<QString> large;

    static constexpr bool buildsFromNull = true;
    static AvatarUrls fromJson(const json::Node &node);
    bool operator==(const AvatarUrls &) const = default;
    static auto members() { return std::tuple{member("large", &AvatarUrls::large)}; }
};

// Who made a change.
struct Actor {
    // Held directly, so an actor without avatars still has this part; test its large member
    // instead.
    AvatarUrls avatarUrls;
    std::optional<QString> displayName;
    std::optional<QString> accountId;

    static constexpr bool buildsFromNull = true;
    static Actor fromJson(const json::Node &node);
    bool operator==(const Actor &) const = default;
    static auto members()
    {
        return std::tuple{member("avatarUrls", &Actor::avatarUrls), member("displayName", &Actor::displayName),
                          member("accountId", &Actor::accountId)};
    }
};

// One change of one field.
struct JPDHistoryNode {
    std::optional<QString> fieldId;
    std::optional<QString> fieldType;
    // The 64-bit type is needed because present-day millisecond counts exceed 32 bits; 1500 means
    // one and a half seconds after the epoch.
    std::optional<qint64> timestamp; // milliseconds since the epoch
    Actor actor;
    std::optional<QString> fieldDisplayName;
    // Unlike actor, both sides of the change are optional, so check that one is there before
    // reading its displayValue or value.
    std::optional<FieldChange> from;
    std::optional<FieldChange> to;

    static constexpr bool buildsFromNull = true;
    static JPDHistoryNode fromJson(const json::Node &node);
    bool operator==(const JPDHistoryNode &) const = default;
    static auto members()
    {
        using I = JPDHistoryNode;
        return std::tuple{member("fieldId", &I::fieldId),     member("fieldType", &I::fieldType),
                          member("timestamp", &I::timestamp), member("actor", &I::actor),
                          member("fieldDisplayName", &I::fieldDisplayName), member("from", &I::from),
                          member("to", &I::to)};
    }
};

// Has no buildsFromNull, unlike the types around it: this is where the tolerance for missing
// objects ends.
struct JPDHistory {
    QList<JPDHistoryNode> nodes; // required
    // Three states: absent means the reply did not say, which is not the same as false.
    std::optional<bool> isLast;
    std::optional<qint64> totalCount;
    std::optional<qint64> startIndex;

    static JPDHistory fromJson(const json::Node &node);
    bool operator==(const JPDHistory &) const = default;
    static auto members()
    {
        return std::tuple{member("nodes", &JPDHistory::nodes, jpd::Required), member("isLast", &JPDHistory::isLast),
                          member("totalCount", &JPDHistory::totalCount), member("startIndex", &JPDHistory::startIndex)};
    }
};

struct JPDHistoryViewIssue {
    // Not optional, so code holding a parsed view issue can go straight to history.nodes.
    JPDHistory history;

    static constexpr bool buildsFromNull = true;
    static JPDHistoryViewIssue fromJson(const json::Node &node);
    bool operator==(const JPDHistoryViewIssue &) const = default;
    static auto members() { return std::tuple{member("history", &JPDHistoryViewIssue::history)}; }
};

struct JPDHistoryData {
    JPDHistoryViewIssue viewIssue;

    static constexpr bool buildsFromNull = true;
    static JPDHistoryData fromJson(const json::Node &node);
    bool operator==(const JPDHistoryData &) const = default;
    static auto members() { return std::tuple{member("viewIssue", &JPDHistoryData::viewIssue)}; }
};

struct JPDHistoryResponse {
    JPDHistoryData data;

    static constexpr bool buildsFromNull = true;
    static JPDHistoryResponse fromJson(const json::Node &node);
    bool operator==(const JPDHistoryResponse &) const = default;
    static auto members() { return std::tuple{member("data", &JPDHistoryResponse::data)}; }
};

} // namespace orvane::responses::jpd_history_response
