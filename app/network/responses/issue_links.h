#pragma once

// An issue's links to other issues, as its fields carry them under "issuelinks".

#include "app/core/json/json.h"
#include "app/network/responses/issue.h"

#include <QString>

#include <optional>

namespace orvane::responses::issue_links {

// The link type inside a link; `inward` and `outward` name the link seen from
// each of its ends.
struct Type {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> inward;
    std::optional<QString> outward;
    std::optional<QString> self;

    static Type fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Type &) const = default;
};

// The issue at the other end of a link; "fields" is required.
struct InwardIssue {
    std::optional<QString> id;
    std::optional<QString> key;
    std::optional<QString> self;
    issue::Fields fields;

    static InwardIssue fromJson(const json::Node &node);
    // "id", "key", "fields" (summary, status, priority, issue type), "self".
    json::JsonValue toJson() const;
    bool operator==(const InwardIssue &) const = default;
};

struct OutwardIssue {
    std::optional<QString> id;
    std::optional<QString> key;
    std::optional<QString> self;
    issue::Fields fields;

    static OutwardIssue fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const OutwardIssue &) const = default;
};

// One link; "type" is required. Jira fills one of the two ends. Links compare
// by id (they are only compared within one issue's list).
struct IssueLinks {
    std::optional<QString> id;
    std::optional<QString> self;
    Type type;
    std::optional<OutwardIssue> outwardIssue;
    std::optional<InwardIssue> inwardIssue;

    static IssueLinks fromJson(const json::Node &node);
    // "id", "type", "outwardIssue", "inwardIssue", "self".
    json::JsonValue toJson() const;
    bool operator==(const IssueLinks &other) const { return id == other.id; }
};

} // namespace orvane::responses::issue_links
