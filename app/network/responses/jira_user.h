#pragma once

// A Jira user as the REST bodies describe one, and the roles a user takes on an
// issue (assignee, reporter, creator, author, voter, watcher).
//
// Every role is a JiraUser and can stand where one is expected (it slices to the
// base). Equality is per class: two values of different classes never compare
// (the comparison does not compile), so an Assignee never equals a Reporter nor
// a plain JiraUser.

#include "app/core/json/json.h"

#include <QString>

#include <concepts>
#include <optional>

namespace orvane::responses::jira_user {

// Avatar picture URLs by size ("16x16" is neither read nor written).
struct AvatarUrls {
    std::optional<QString> avatar48;
    std::optional<QString> avatar24;
    std::optional<QString> avatar32;

    static AvatarUrls fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const AvatarUrls &) const = default;
};

struct JiraUser {
    std::optional<QString> self;
    std::optional<QString> key;
    std::optional<QString> accountId;
    std::optional<QString> name;
    std::optional<QString> emailAddress;
    std::optional<AvatarUrls> avatarUrls;
    std::optional<QString> displayName;
    std::optional<bool> active;
    std::optional<QString> timeZone;

    static JiraUser fromJson(const json::Node &node);
    // The "no user" entry the assignee choosers put first.
    static JiraUser empty();

    // "self", "key", "displayName", "accountId", "name", "emailAddress",
    // "avatarUrls", "active", "timeZone"; absent members as null. Serves every role.
    json::JsonValue toJson() const;

    bool operator==(const JiraUser &other) const { return self == other.self; }
    template <class T>
        requires(std::derived_from<T, JiraUser> && !std::same_as<T, JiraUser>)
    bool operator==(const T &) const = delete;

protected:
    // Reads the members shared by every role except the account id.
    void readCommon(const json::Node &node);
};

// "name", "accountId" and "key" missing from the object read as the empty text;
// present with null they are absent.
struct Assignee : JiraUser {
    static Assignee fromJson(const json::Node &node);
    bool operator==(const Assignee &other) const { return self == other.self; }
};

// The roles below never read "accountId".
struct Reporter : JiraUser {
    static Reporter fromJson(const json::Node &node);
    bool operator==(const Reporter &other) const { return self == other.self; }
};

struct Creator : JiraUser {
    static Creator fromJson(const json::Node &node);
    bool operator==(const Creator &other) const { return self == other.self; }
};

struct Author : JiraUser {
    static Author fromJson(const json::Node &node);
    bool operator==(const Author &other) const { return self == other.self; }
};

// One entry of an issue's voters: "avatarUrls" is required; "key" and "name"
// missing or null read as the empty text; e-mail and time zone are not read.
struct Voter : JiraUser {
    static Voter fromJson(const json::Node &node);
    bool operator==(const Voter &other) const
    {
        return self == other.self && key == other.key && name == other.name;
    }
};

// One entry of an issue's watchers; "avatarUrls" may be missing. `isWatching` is
// not read from JSON (false after reading) nor written.
struct Watcher : JiraUser {
    bool isWatching = false;

    static Watcher fromJson(const json::Node &node);
    Watcher copyWith(bool newIsWatching) const;
    bool operator==(const Watcher &other) const
    {
        return self == other.self && name == other.name && key == other.key;
    }
};

} // namespace orvane::responses::jira_user
