#pragma once

// An issue as the lists, cards and searches read it, and one page of a JQL
// search. The full, field-by-field issue of the details view is another record.

#include "app/core/json/json.h"
#include "app/core/json/json_skipped.h"
#include "app/network/responses/comment.h"
#include "app/network/responses/issue_parts.h"
#include "app/network/responses/jira_user.h"
#include "app/network/responses/votes.h"
#include "app/network/responses/watchers.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::issue_links {
struct IssueLinks;
}

namespace orvane::responses::issue {

// The part of an issue's fields that lists and cards keep. Members are
// assignable: the lists replace `votes` and `watches` in place.
struct Fields {
    std::optional<issue_parts::Resolution> resolution;
    std::optional<QList<QString>> labels;
    std::optional<QList<issue_links::IssueLinks>> issuelinks;
    std::optional<jira_user::Assignee> assignee;
    std::optional<QList<issue_parts::Component>> components;
    std::optional<QList<issue_parts::SubTask>> subtasks;
    std::optional<jira_user::Reporter> reporter;
    std::optional<votes::Votes> votes;
    std::optional<issue_parts::IssueType> issuetype;
    std::optional<issue_parts::Project> project;
    std::optional<watchers::Watches> watches;
    std::optional<QString> summary;
    std::optional<QString> duedate; // as Jira sends it (year-month-day)
    std::optional<comment::Comment> comment;
    std::optional<issue_parts::Priority> priority;
    std::optional<issue_parts::Status> status;
    // Absent when the reply did not say (a search that asked for other fields,
    // or a null); an empty list when it said there are none.
    std::optional<QList<issue_parts::Attachment>> attachment;

    Fields();
    Fields(const Fields &);
    Fields(Fields &&) noexcept;
    Fields &operator=(const Fields &);
    Fields &operator=(Fields &&) noexcept;
    ~Fields();

    // The value must be an object.
    static Fields fromJson(const json::Node &node);
    // Only "summary", "status", "priority" and "issuetype", in this order.
    json::JsonValue toJson() const;
    bool operator==(const Fields &other) const;
};

// Equal when id and key are both equal; the fields take no part.
struct Issue {
    std::optional<QString> expand;
    std::optional<QString> id;
    std::optional<QString> self;
    std::optional<QString> key;
    std::optional<Fields> fields;
    // Set by the create flow on the issue it opens; never read from JSON.
    std::optional<bool> isCreateScreen;

    static Issue fromJson(const json::Node &node);
    // "expand", "id", "self", "key", "fields", "isCreateScreen"; absent as null.
    json::JsonValue toJson() const;
    bool operator==(const Issue &other) const { return id == other.id && key == other.key; }
};

// One page of a JQL search ("startAt" and "maxResults" are checked, not kept).
// An issue of the page that cannot be read is left out of `issues` and named
// in `skipped` (by its key), so the rest of the page still shows.
struct IssueList {
    std::optional<qint64> total;
    std::optional<QString> nextPageToken;
    QList<Issue> issues; // empty when missing or null
    QList<json::SkippedItem> skipped;

    static IssueList fromJson(const json::Node &node);
    bool operator==(const IssueList &) const = default;
};

} // namespace orvane::responses::issue
