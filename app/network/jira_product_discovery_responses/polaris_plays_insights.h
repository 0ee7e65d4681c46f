/*
 * Declares two trees of plain value types that JSON replies are decoded into, one leading down to
 * contributions and their comments, the other to insights and their snippets. Apart from the
 * insights root, each type pairs its fields with a members() table of keys and member pointers,
 * and fromJson fills the fields from that table. Decoding starts at PolarisPlays or
 * PolarisInsightsData and goes down through the nested types. A field left out of its table still
 * compiles but stays absent after reading.
 */
#pragma once

// The project's plays ("jira_polaris_GetPlaysDataQuery") and the project's
// insights ("jira_polaris_GetProjectConfigInsightsQuery"). Read only: sorting
// by a play and counting an idea's insights use them. Every member is
// optional; a list that is missing or null stays absent; members the system
// never reads are still checked for their type. The play models define
// no equality.

#include "app/core/json/json.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_insights.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>
#include <tuple>

namespace orvane::responses::polaris_plays_insights {

using jpd::member;

// ---- plays ----

// A node of a play comment's document, nested to any depth.
struct PolarisVotesCommentContentContentItem {
    std::optional<QString> type;
    // The type can hold a list of itself because QList keeps its items on the heap. An optional of
    // the bare type would not compile, as the struct is still incomplete here.
    std::optional<QList<PolarisVotesCommentContentContentItem>> content;
    std::optional<QString> text;

    static PolarisVotesCommentContentContentItem fromJson(const json::Node &node);
    // The return type is deduced, so the body has to stay in the header, ahead of the code that
    // reads the table. A key here is the exact JSON name, while the pointer gives both the place
    // and the type to read.
    static auto members()
    {
        using I = PolarisVotesCommentContentContentItem;
        return std::tuple{member("type", &I::type), member("content", &I::content), member("text", &I::text)};
    }
};

// A play comment's document.
struct PolarisPlaysItemCommentItemContent {
    std::optional<QString> type;
    std::optional<QList<PolarisVotesCommentContentContentItem>> content;
    // Only the document itself has a version. The nodes below it use the other type, which has a
    // text in its place.
    std::optional<qint64> version;

    static PolarisPlaysItemCommentItemContent fromJson(const json::Node &node);
    static auto members()
    {
        using I = PolarisPlaysItemCommentItemContent;
        return std::tuple{member("type", &I::type), member("content", &I::content), member("version", &I::version)};
    }
};

// The account shown with a play comment. It is fuller than PolarisAccount, which keeps just the
// accountId for an insight.
struct PolarisPlaysItemCommentItemAccount {
    std::optional<QString> accountId;
    std::optional<QString> name;
    std::optional<QString> picture;

    static PolarisPlaysItemCommentItemAccount fromJson(const json::Node &node);
    static auto members()
    {
        using I = PolarisPlaysItemCommentItemAccount;
        return std::tuple{member("accountId", &I::accountId), member("name", &I::name),
                          member("picture", &I::picture)};
    }
};

struct PolarisPlaysItemComment {
    std::optional<QString> id;
    std::optional<PolarisPlaysItemCommentItemContent> content;
    // Both times are kept as the texts of the reply and are not parsed here, so a caller has to
    // parse them before reckoning with them.
    std::optional<QString> created;
    std::optional<QString> updated;
    std::optional<PolarisPlaysItemCommentItemAccount> account;

    static PolarisPlaysItemComment fromJson(const json::Node &node);
    static auto members()
    {
        using I = PolarisPlaysItemComment;
        return std::tuple{member("id", &I::id), member("content", &I::content), member("created", &I::created),
                          member("updated", &I::updated), member("account", &I::account)};
    }
};

// One user's contribution (votes, money) to a play for one idea.
struct PolarisPlaysItemContribution {
    std::optional<QString> id;
    std::optional<QString> aaid;
    // A whole number, where absent differs from 0. Code that adds amounts up has to decide what
    // absence counts as: 3, absent and 2 give 5 when it counts as nothing.
    std::optional<qint64> amount;
    std::optional<QString> subject; // the idea's resource identifier
    std::optional<PolarisPlaysItemComment> comment;

    static PolarisPlaysItemContribution fromJson(const json::Node &node);
    static auto members()
    {
        using I = PolarisPlaysItemContribution;
        return std::tuple{member("id", &I::id), member("aaid", &I::aaid), member("amount", &I::amount),
                          member("subject", &I::subject), member("comment", &I::comment)};
    }
};

struct PolarisPlaysItemParameters {
    // An absent limit is not a limit of 0, so test for presence before comparing a sum with it.
    std::optional<qint64> maxSpend;

    static PolarisPlaysItemParameters fromJson(const json::Node &node);
    static auto members() { return std::tuple{member("maxSpend", &PolarisPlaysItemParameters::maxSpend)}; }
};

// One play. A default-made play (all members absent) stands for "no play".
struct PolarisPlaysItem {
    // As plays cannot be compared, "no play" has to be recognised by looking at members such as
    // id, not by comparing with a default-made play.
    std::optional<QString> id;
    std::optional<QString> kind;
    std::optional<QString> label;
    std::optional<PolarisPlaysItemParameters> parameters;
    // The contributions for different ideas share this one list, so a total for one idea has to
    // filter by subject. With subjects A, B, A and amounts 2, 5, 1, the total for A is 3, not 8.
    std::optional<QList<PolarisPlaysItemContribution>> contributions;

    static PolarisPlaysItem fromJson(const json::Node &node);
    static auto members()
    {
        using I = PolarisPlaysItem;
        return std::tuple{member("id", &I::id), member("kind", &I::kind), member("label", &I::label),
                          member("parameters", &I::parameters), member("contributions", &I::contributions)};
    }
};

// The innermost wrapper of the plays reply. To reach the plays a caller passes three optionals,
// data, polarisProject and plays, and any of them may be absent.
struct PolarisPlaysDataProject {
    std::optional<QString> id;
    std::optional<QList<PolarisPlaysItem>> plays;

    static PolarisPlaysDataProject fromJson(const json::Node &node);
    static auto members()
    {
        return std::tuple{member("id", &PolarisPlaysDataProject::id), member("plays", &PolarisPlaysDataProject::plays)};
    }
};

struct PolarisPlaysData {
    std::optional<PolarisPlaysDataProject> polarisProject;

    static PolarisPlaysData fromJson(const json::Node &node);
    static auto members() { return std::tuple{member("polarisProject", &PolarisPlaysData::polarisProject)}; }
};

// The root of the plays reply. Its wrappers are kept as optional members, so a reply without a
// project still decodes, unlike the insights reply, whose reader demands both wrappers.
struct PolarisPlays {
    std::optional<PolarisPlaysData> data;
    // Gateway metadata: checked, never read.
    std::optional<jpd_issue_insights::Extensions> extensions;

    static PolarisPlays fromJson(const json::Node &node);
    static auto members()
    {
        return std::tuple{member("data", &PolarisPlays::data), member("extensions", &PolarisPlays::extensions)};
    }
};

// ---- project insights ----

struct PolarisRefresh {
    std::optional<QString> last;
    std::optional<QString> next;
    std::optional<QString> error;
    std::optional<QString> errorType;
    std::optional<QString> queued;

    static PolarisRefresh fromJson(const json::Node &node);
    // Needed by PolarisSnippet: a defaulted comparison is deleted when one of the members cannot
    // be compared, and the snippet holds a refresh. The same goes for PolarisAppInfo.
    bool operator==(const PolarisRefresh &) const = default;
    static auto members()
    {
        using I = PolarisRefresh;
        return std::tuple{member("last", &I::last), member("next", &I::next), member("error", &I::error),
                          member("errorType", &I::errorType), member("queued", &I::queued)};
    }
};

struct PolarisAppInfo {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> avatarUrl;
    std::optional<QString> oauthClientId;

    static PolarisAppInfo fromJson(const json::Node &node);
    bool operator==(const PolarisAppInfo &) const = default;
    static auto members()
    {
        using I = PolarisAppInfo;
        return std::tuple{member("id", &I::id), member("name", &I::name), member("avatarUrl", &I::avatarUrl),
                          member("oauthClientId", &I::oauthClientId)};
    }
};

struct PolarisSnippet {
    std::optional<QString> id;
    std::optional<QString> updated;
    std::optional<PolarisAppInfo> appInfo;
    // Kept as raw JSON, so its inner keys are not checked against any model.
    std::optional<json::JsonValue> properties; // an object
    std::optional<PolarisRefresh> refresh;

    static PolarisSnippet fromJson(const json::Node &node);
    bool operator==(const PolarisSnippet &) const = default;
    static auto members()
    {
        using I = PolarisSnippet;
        // The member's type would accept any JSON value. The extra ObjectOnly argument narrows
        // that to an object, so dropping it would let a list or a text through.
        return std::tuple{member("id", &I::id), member("updated", &I::updated), member("appInfo", &I::appInfo),
                          member("properties", &I::properties, jpd::ObjectOnly), member("refresh", &I::refresh)};
    }
};

struct PolarisAccount {
    std::optional<QString> accountId;

    static PolarisAccount fromJson(const json::Node &node);
    bool operator==(const PolarisAccount &) const = default;
    static auto members() { return std::tuple{member("accountId", &PolarisAccount::accountId)}; }
};

// An insight's link to a play, by id alone. The label and contributions are in PolarisPlaysItem,
// which comes with the other reply.
struct PolarisPlay {
    std::optional<QString> id;

    static PolarisPlay fromJson(const json::Node &node);
    bool operator==(const PolarisPlay &) const = default;
    static auto members() { return std::tuple{member("id", &PolarisPlay::id)}; }
};

// One insight of the project. Insights are the same insight when their
// containers (the ideas that hold them) are the same.
struct PolarisInsight {
    std::optional<QString> id;
    std::optional<QString> container; // the idea's resource identifier
    std::optional<QString> updated;
    std::optional<QString> created;
    std::optional<QList<PolarisSnippet>> snippets;
    std::optional<PolarisAccount> account;
    std::optional<PolarisPlay> play;

    static PolarisInsight fromJson(const json::Node &node);
    // Ids, dates and snippets do not count. With ids 1 and 2 in container X and id 3 in container
    // Y, a set keeps two insights, one for each idea, not three. Two insights without a container
    // are equal as well. Do not use this to find out whether an insight was edited.
    friend bool operator==(const PolarisInsight &a, const PolarisInsight &b) { return a.container == b.container; }
    static auto members()
    {
        using I = PolarisInsight;
        return std::tuple{member("id", &I::id),           member("container", &I::container),
                          member("updated", &I::updated), member("created", &I::created),
                          member("snippets", &I::snippets), member("account", &I::account),
                          member("play", &I::play)};
    }
};

// Has to stay in the namespace of PolarisInsight, where QSet and QHash find it by
// argument-dependent lookup. Change it together with the equality above.
size_t qHash(const PolarisInsight &insight, size_t seed = 0);

// The project's insights, read from data.polarisProject of the reply (both
// must be there).
struct PolarisInsightsData {
    std::optional<QString> id;
    std::optional<QList<PolarisInsight>> insights;

    // There is no members() table for this type, because its values lie two levels below the root
    // of the reply and a table describes the keys of one object.
    static PolarisInsightsData fromJson(const json::Node &node);
    // Compares the id and then the lists item by item, where insights count as equal by container.
    // Two results with the same containers in the same order are therefore equal even if snippets
    // or dates differ, while the same insights in another order are not.
    bool operator==(const PolarisInsightsData &) const = default;
};

} // namespace orvane::responses::polaris_plays_insights
