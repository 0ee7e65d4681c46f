/*
 * Holds one idea's details as plain value types that can be read, compared and written back. The
 * response is the root: its issue carries raw field values plus comments and links, and its two id
 * maps describe statuses and idea types. Ids held as text in the issue part can be looked up with
 * find on those maps. In the types with a members() table that one table serves reading, and for
 * the models below the response also writing, so a JSON key is spelled in one place.
 */
#pragma once

// One idea as the idea details load it ("/rest/polaris/issues/get"): the idea
// with its comment and link summaries, and the project's statuses and idea
// types. Every model accepts a missing object and then has all members
// absent, its nested parts built from nothing in turn; so a parsed response
// always has an issue with a meta, and both maps. Writers emit every key,
// absent values as null.

#include "app/core/json/json.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <tuple>

namespace orvane::responses::jpd_issue_details_response {

using jpd::member;

// The id is a number here while the people are account ids as text; the two time values stay text
// and are not parsed on reading.
struct JPDIssueComment {
    std::optional<qint64> id;
    std::optional<QString> author;        // the author's account id
    std::optional<QString> updated;
    std::optional<QString> created;
    std::optional<QString> body;          // the comment as a document text
    std::optional<QString> updatedAuthor;

    // Permits a null node as input, giving a comment with its members absent rather than a failed
    // read.
    static constexpr bool buildsFromNull = true;
    static JPDIssueComment fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    // Compares the members themselves, including one that members() does not list; two absent
    // values count as equal.
    bool operator==(const JPDIssueComment &) const = default;
    // Drives both fromJson and toJson: a member left out here is neither read nor written, and
    // changing a key changes both directions at once.
    static auto members()
    {
        using I = JPDIssueComment;
        return std::tuple{member("id", &I::id),           member("author", &I::author),
                          member("updated", &I::updated), member("created", &I::created),
                          member("body", &I::body),       member("updatedAuthor", &I::updatedAuthor)};
    }
};

struct JPDIssueComments {
    // Taken from the reply as it is; nothing here ties it to the length of comments, so do not use
    // it as an index bound for that list.
    std::optional<qint64> count;
    std::optional<QString> lastCreated;
    std::optional<QString> lastCreatedAuthor;
    // Not optional, so the model cannot tell a missing list from an empty one.
    QList<JPDIssueComment> comments;

    static constexpr bool buildsFromNull = true;
    static JPDIssueComments fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssueComments &) const = default;
    static auto members()
    {
        using I = JPDIssueComments;
        return std::tuple{member("count", &I::count), member("lastCreated", &I::lastCreated),
                          member("lastCreatedAuthor", &I::lastCreatedAuthor), member("comments", &I::comments)};
    }
};

// Its parent holds it directly, so an issue without a priority still has this object; check id or
// name to learn whether one was given.
struct JPDIssueLinkPriority {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> iconUrl;

    static constexpr bool buildsFromNull = true;
    static JPDIssueLinkPriority fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssueLinkPriority &) const = default;
    static auto members()
    {
        using I = JPDIssueLinkPriority;
        return std::tuple{member("id", &I::id), member("name", &I::name), member("iconUrl", &I::iconUrl)};
    }
};

// The issue at one end of a link.
struct JPDIssueLinkIssue {
    // A number, whereas the type and status ids below are text; compare or convert accordingly.
    std::optional<qint64> id;
    std::optional<QString> key;
    // Absent differs from false: the reply may leave open whether the issue is archived.
    std::optional<bool> isArchived;
    std::optional<QString> summary;
    std::optional<QString> issueTypeId;
    JPDIssueLinkPriority priority;
    // Text, like the argument of JPDIssueDetailsStatuses::find. The lookup can come back empty, so
    // a caller needs a fallback for an unknown status.
    std::optional<QString> statusId;

    static constexpr bool buildsFromNull = true;
    static JPDIssueLinkIssue fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssueLinkIssue &) const = default;
    static auto members()
    {
        using I = JPDIssueLinkIssue;
        return std::tuple{member("id", &I::id),           member("key", &I::key),
                          member("isArchived", &I::isArchived), member("summary", &I::summary),
                          member("issueTypeId", &I::issueTypeId), member("priority", &I::priority),
                          member("statusId", &I::statusId)};
    }
};

// A link with its type's wording for each direction and the issues at its two ends.
struct JPDIssueLink {
    std::optional<qint64> typeId;
    std::optional<QString> typeInward;
    std::optional<QString> typeOutward;
    std::optional<QString> typeName;
    // The link's own id, distinct from typeId, which names the kind of link and can be the same
    // for many links.
    std::optional<qint64> id;
    // Both ends exist as objects even if the reply has only one. An end that was missing has its
    // members absent, so test its id or key to find the filled side.
    JPDIssueLinkIssue inwardIssue;
    JPDIssueLinkIssue outwardIssue;

    static constexpr bool buildsFromNull = true;
    static JPDIssueLink fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssueLink &) const = default;
    static auto members()
    {
        using I = JPDIssueLink;
        return std::tuple{member("typeId", &I::typeId),           member("typeInward", &I::typeInward),
                          member("typeOutward", &I::typeOutward), member("typeName", &I::typeName),
                          member("id", &I::id),                   member("inwardIssue", &I::inwardIssue),
                          member("outwardIssue", &I::outwardIssue)};
    }
};

struct JPDIssueIssueLinks {
    // As with the comments, a separate value from the reply that is not checked against the length
    // of links.
    std::optional<qint64> count;
    QList<JPDIssueLink> links;

    static constexpr bool buildsFromNull = true;
    static JPDIssueIssueLinks fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssueIssueLinks &) const = default;
    static auto members()
    {
        return std::tuple{member("count", &JPDIssueIssueLinks::count), member("links", &JPDIssueIssueLinks::links)};
    }
};

// The idea's comments and links.
struct Meta {
    JPDIssueComments comments;
    JPDIssueIssueLinks issueLinks;

    static constexpr bool buildsFromNull = true;
    static Meta fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Meta &) const = default;
    static auto members()
    {
        return std::tuple{member("comments", &Meta::comments), member("issueLinks", &Meta::issueLinks)};
    }
};

struct JPDIssue {
    std::optional<qint64> id;
    std::optional<QString> key;
    // Kept as raw JSON because the keys vary by project and a value's form depends on its field;
    // callers interpret a value themselves.
    std::optional<json::JsonValue> fields; // the idea's values by field key, as they came
    Meta meta;

    static constexpr bool buildsFromNull = true;
    static JPDIssue fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssue &) const = default;
    // ObjectOnly restricts fields to a JSON object; the JsonValue type alone would not rule out a
    // list or a text.
    static auto members()
    {
        return std::tuple{member("id", &JPDIssue::id), member("key", &JPDIssue::key),
                          member("fields", &JPDIssue::fields, jpd::ObjectOnly), member("meta", &JPDIssue::meta)};
    }
};

struct JPDIssueDetailsStatusCategory {
    std::optional<QString> self;
    // The category's id is a number, while the id of the status that holds it is text.
    std::optional<qint64> id;
    std::optional<QString> key;
    std::optional<QString> colorName;
    std::optional<QString> name;

    static constexpr bool buildsFromNull = true;
    static JPDIssueDetailsStatusCategory fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssueDetailsStatusCategory &) const = default;
    static auto members()
    {
        using I = JPDIssueDetailsStatusCategory;
        return std::tuple{member("self", &I::self), member("id", &I::id), member("key", &I::key),
                          member("colorName", &I::colorName), member("name", &I::name)};
    }
};

struct JPDIssueDetailsStatus {
    std::optional<QString> self;
    std::optional<QString> description;
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    std::optional<QString> id;
    // Held directly, unlike the optional category of JPDStatus in the idea search, so no test is
    // needed before reaching its members.
    JPDIssueDetailsStatusCategory statusCategory;

    static constexpr bool buildsFromNull = true;
    static JPDIssueDetailsStatus fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssueDetailsStatus &) const = default;
    static auto members()
    {
        using I = JPDIssueDetailsStatus;
        return std::tuple{member("self", &I::self), member("description", &I::description),
                          member("iconUrl", &I::iconUrl), member("name", &I::name), member("id", &I::id),
                          member("statusCategory", &I::statusCategory)};
    }
};

// Has the same keys as JPDIssueType of the idea search, but can also be written, compared and
// built from a null node.
struct JPDIssueDetailsIssueType {
    std::optional<QString> self;
    std::optional<QString> id;
    std::optional<QString> description;
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    std::optional<bool> subtask;
    std::optional<qint64> avatarId;
    std::optional<QString> entityId;
    std::optional<qint64> hierarchyLevel;

    static constexpr bool buildsFromNull = true;
    static JPDIssueDetailsIssueType fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssueDetailsIssueType &) const = default;
    static auto members()
    {
        using I = JPDIssueDetailsIssueType;
        return std::tuple{member("self", &I::self),         member("id", &I::id),
                          member("description", &I::description), member("iconUrl", &I::iconUrl),
                          member("name", &I::name),         member("subtask", &I::subtask),
                          member("avatarId", &I::avatarId), member("entityId", &I::entityId),
                          member("hierarchyLevel", &I::hierarchyLevel)};
    }
};

// The reply's "statuses" object: status id → status, in the reply's order.
// Written wrapped as {"statuses": {...}}.
struct JPDIssueDetailsStatuses {
    // Being a list, it makes equality depend on order: the same statuses in another order compare
    // as unequal. The id in the pair is the object's key, and nothing checks it against the id
    // inside the status.
    QList<QPair<QString, JPDIssueDetailsStatus>> statuses;

    // Needs no buildsFromNull and no members() table, since the keys are ids known only at run
    // time; a null node gives an empty list.
    static JPDIssueDetailsStatuses fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssueDetailsStatuses &) const = default;
    // The status under an id, absent when there is none.
    std::optional<JPDIssueDetailsStatus> find(const QString &id) const;
};

// The reply's "issueTypes" object: type id → idea type, in the reply's order.
// Written wrapped as {"issueTypes": {...}}.
struct JPDIssueDetailsIssueTypes {
    QList<QPair<QString, JPDIssueDetailsIssueType>> issueTypes;

    static JPDIssueDetailsIssueTypes fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssueDetailsIssueTypes &) const = default;
    // Same lookup as for statuses: an exact match on the id text, returned as a copy.
    std::optional<JPDIssueDetailsIssueType> find(const QString &id) const;
};

struct JPDIssueDetailsResponse {
    JPDIssue issue;
    // Both maps are read from the reply beside "issue", not from inside it.
    JPDIssueDetailsStatuses statuses;
    JPDIssueDetailsIssueTypes issueTypes;

    static constexpr bool buildsFromNull = true;
    // The entry point for a reply; a wrong type in one of the maps fails the whole read, including
    // the issue.
    static JPDIssueDetailsResponse fromJson(const json::Node &node);
    // {"issue": the issue} only.
    json::JsonValue toJson() const;
    // Compares the maps too, although toJson leaves them out, so two unequal responses can write
    // the same JSON.
    bool operator==(const JPDIssueDetailsResponse &) const = default;
    static auto members()
    {
        using I = JPDIssueDetailsResponse;
        return std::tuple{member("issue", &I::issue), member("statuses", &I::statuses),
                          member("issueTypes", &I::issueTypes)};
    }
};

} // namespace orvane::responses::jpd_issue_details_response
