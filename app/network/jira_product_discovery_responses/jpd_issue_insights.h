/*
 * Holds the reply as plain value types, nested from JPDIssueInsights through Data to insights and
 * labels, and from an insight to its description, snippets and account. Each type's members()
 * table ties JSON keys to fields, and the shared templates walk that one table both for reading
 * and for writing. A field left out of its table still compiles and still counts in operator==,
 * but is neither read nor written. Keys that no table names are ignored on reading, so a reply
 * written back holds just the modelled members.
 */
#pragma once

// One idea's insights with the project's labels: the reply of the
// "jira_polaris_ReadInsights" query. Every member is optional; a list that is
// missing or null reads as an empty list; the writers emit every key in table
// order, absent values as null.

#include "app/core/json/json.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"

#include <QList>
#include <QString>

#include <optional>
#include <tuple>

namespace orvane::responses::jpd_issue_insights {

using jpd::member;

// An inline node of an insight's description.
struct SubContent {
    std::optional<QString> text;
    std::optional<QString> type;

    static SubContent fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const SubContent &) const = default;
    // The table keeps its keys as std::string_view without copying the text, so they should stay
    // string literals, which outlive any table.
    static auto members() { return std::tuple{member("text", &SubContent::text), member("type", &SubContent::type)}; }
};

// A block node of an insight's description.
struct Content {
    // Not optional, so the difference between a missing and an empty list is lost:
    // {"type":"paragraph"} reads with no items and is written as
    // {"content":[],"type":"paragraph"}.
    QList<SubContent> content;
    std::optional<QString> type;

    static Content fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Content &) const = default;
    static auto members() { return std::tuple{member("content", &Content::content), member("type", &Content::type)}; }
};

// An insight's description document.
struct JPDIssueInsightDescription {
    std::optional<QString> type;
    QList<Content> content;
    // Must be a JSON number when present; a version sent as the text "1" fails the read.
    std::optional<qint64> version;

    static JPDIssueInsightDescription fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssueInsightDescription &) const = default;
    static auto members()
    {
        return std::tuple{member("type", &JPDIssueInsightDescription::type),
                          member("content", &JPDIssueInsightDescription::content),
                          member("version", &JPDIssueInsightDescription::version)};
    }
};

struct AppInfo {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> avatarUrl;
    std::optional<QString> oauthClientId;
    // The trailing underscore is needed because typename is a C++ keyword; the JSON key
    // "__typename" is set in the table.
    std::optional<QString> typename_;

    static AppInfo fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const AppInfo &) const = default;
    static auto members()
    {
        return std::tuple{member("id", &AppInfo::id), member("name", &AppInfo::name),
                          member("avatarUrl", &AppInfo::avatarUrl), member("oauthClientId", &AppInfo::oauthClientId),
                          member("__typename", &AppInfo::typename_)};
    }
};

// When a snippet was refreshed; "last", "next" and "queued" are kept as they come.
struct Refresh {
    // JSON null resets the optional before the raw reader is reached, so after a read a held value
    // is never JSON null. Missing and null look the same here, and both are written as null.
    std::optional<json::JsonValue> last;
    std::optional<json::JsonValue> next;
    // Unlike the raw members around it, this one must be text or null; an error sent as an object
    // fails the whole read.
    std::optional<QString> error;
    std::optional<QString> errorType;
    std::optional<json::JsonValue> queued;
    std::optional<QString> typename_;

    static Refresh fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Refresh &) const = default;
    static auto members()
    {
        return std::tuple{member("last", &Refresh::last),         member("next", &Refresh::next),
                          member("error", &Refresh::error),       member("errorType", &Refresh::errorType),
                          member("queued", &Refresh::queued),     member("__typename", &Refresh::typename_)};
    }
};

struct Snippet {
    std::optional<QString> id;
    // Takes any JSON kind, since its table entry carries no flag: an object, a list or a plain
    // number is kept unchanged.
    std::optional<json::JsonValue> data;
    std::optional<QString> oauthClientId;
    // Kept as the text that came; nothing here checks or parses it as a time, so code that
    // compares or sorts by it must do that itself.
    std::optional<QString> updated;
    // A present object is parsed by AppInfo::fromJson, and a wrong type inside it fails the
    // snippet too. When absent it is written as null, because Snippet does not declare
    // skipsAbsentParts.
    std::optional<AppInfo> appInfo;
    std::optional<QString> url;
    std::optional<json::JsonValue> properties; // an object
    std::optional<Refresh> refresh;
    std::optional<QString> typename_;

    static Snippet fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Snippet &) const = default;
    // The ObjectOnly flag is the sole place where "properties" is held to being an object, as its
    // C++ type is the same as that of "data". The list [1] is therefore accepted under "data" but
    // fails the read under "properties".
    static auto members()
    {
        return std::tuple{member("id", &Snippet::id),
                          member("data", &Snippet::data),
                          member("oauthClientId", &Snippet::oauthClientId),
                          member("updated", &Snippet::updated),
                          member("appInfo", &Snippet::appInfo),
                          member("url", &Snippet::url),
                          member("properties", &Snippet::properties, jpd::ObjectOnly),
                          member("refresh", &Snippet::refresh),
                          member("__typename", &Snippet::typename_)};
    }
};

struct Account {
    std::optional<QString> accountId;
    std::optional<QString> name;
    std::optional<QString> picture;
    std::optional<QString> typename_;

    static Account fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Account &) const = default;
    static auto members()
    {
        return std::tuple{member("accountId", &Account::accountId), member("name", &Account::name),
                          member("picture", &Account::picture), member("__typename", &Account::typename_)};
    }
};

struct JPDIssuePolarisInsight {
    std::optional<QString> id;
    std::optional<QString> aaid;
    std::optional<QString> container;
    // Absent when the insight has no description, which differs from a present document with an
    // empty content list: the first is written as null, the second as an object.
    std::optional<JPDIssueInsightDescription> description;
    std::optional<QString> created;
    std::optional<QString> updated;
    std::optional<json::JsonValue> play; // kept as it came
    // Each item must be an object. One null among the snippets fails the read, as Snippet does not
    // declare buildsFromNull; it is not skipped.
    QList<Snippet> snippets;
    std::optional<QString> typename_;
    std::optional<Account> account;

    static JPDIssuePolarisInsight fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssuePolarisInsight &) const = default;
    static auto members()
    {
        using I = JPDIssuePolarisInsight;
        return std::tuple{member("id", &I::id),           member("aaid", &I::aaid),
                          member("container", &I::container), member("description", &I::description),
                          member("created", &I::created), member("updated", &I::updated),
                          member("play", &I::play),       member("snippets", &I::snippets),
                          member("__typename", &I::typename_), member("account", &I::account)};
    }
};

// A label of the project with the number of insights that carry it.
struct PolarisLabel {
    std::optional<QString> label;
    // Absent differs from zero: a missing count is written back as null, a count of 0 as 0.
    std::optional<qint64> count;
    std::optional<QString> typename_;

    static PolarisLabel fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const PolarisLabel &) const = default;
    static auto members()
    {
        return std::tuple{member("label", &PolarisLabel::label), member("count", &PolarisLabel::count),
                          member("__typename", &PolarisLabel::typename_)};
    }
};

// The payload of the reply. Both lists are plain, so a reply with "polarisLabels": null cannot be
// told from one with no labels; each gives an empty list.
struct Data {
    QList<JPDIssuePolarisInsight> polarisInsights;
    QList<PolarisLabel> polarisLabels;

    static Data fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Data &) const = default;
    static auto members()
    {
        return std::tuple{member("polarisInsights", &Data::polarisInsights),
                          member("polarisLabels", &Data::polarisLabels)};
    }
};

// Gateway metadata of a reply.
struct Gateway {
    // The one key in this table spelled with an underscore, "request_id"; the field name has no
    // influence on the JSON key.
    std::optional<QString> requestId;
    // Three states: true, false and absent. Testing the optional itself tells whether the key
    // came, not whether its value is true, so read the value with value_or or after a check.
    std::optional<bool> crossRegion;
    std::optional<bool> edgeCrossRegion;

    static Gateway fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Gateway &) const = default;
    static auto members()
    {
        return std::tuple{member("request_id", &Gateway::requestId), member("crossRegion", &Gateway::crossRegion),
                          member("edgeCrossRegion", &Gateway::edgeCrossRegion)};
    }
};

struct Extensions {
    std::optional<Gateway> gateway;

    static Extensions fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Extensions &) const = default;
    static auto members() { return std::tuple{member("gateway", &Extensions::gateway)}; }
};

struct JPDIssueInsights {
    // Check this before use: {"data":null} parses without error and leaves it absent, while
    // {"data":{}} gives a present Data with two empty lists.
    std::optional<Data> data;
    std::optional<Extensions> extensions;

    static JPDIssueInsights fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const JPDIssueInsights &) const = default;
    static auto members()
    {
        return std::tuple{member("data", &JPDIssueInsights::data),
                          member("extensions", &JPDIssueInsights::extensions)};
    }
};

} // namespace orvane::responses::jpd_issue_insights
