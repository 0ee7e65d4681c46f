#pragma once

// The small records an issue's fields are made of: status, priority, issue
// type, project, resolution, component, version, security level, select
// options, sub-tasks, progress and attachments.

#include "app/core/json/json.h"
#include "app/network/responses/jira_user.h"
#include "app/network/responses/media_client_config.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvane::responses::issue_parts {

using jira_user::AvatarUrls;

struct StatusCategory {
    std::optional<QString> self;
    std::optional<qint64> id;
    std::optional<QString> key;
    std::optional<QString> colorName;
    std::optional<QString> name;

    static StatusCategory fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const StatusCategory &) const = default;
};

struct Status {
    std::optional<QString> self;
    std::optional<QString> description;
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    // The text form of whatever "id" holds (a number becomes its decimal text);
    // "null" when the key is missing or null.
    QString id = QStringLiteral("null");
    std::optional<StatusCategory> statusCategory;

    static Status fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    // The name, or the empty text.
    QString toString() const { return name.value_or(QString()); }
    bool operator==(const Status &) const = default;
};

struct Priority {
    std::optional<QString> self;
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    std::optional<QString> id;

    static Priority fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Priority &) const = default;
};

struct IssueType {
    std::optional<QString> self;
    std::optional<QString> id;
    std::optional<QString> description;
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    std::optional<bool> subtask;
    std::optional<qint64> avatarId;

    static IssueType fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const IssueType &) const = default;
};

struct ProjectCategory {
    std::optional<QString> self;
    std::optional<QString> id;
    std::optional<QString> description;
    std::optional<QString> name;

    static ProjectCategory fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const ProjectCategory &) const = default;
};

// Reads "self" and "projectCategory" too, without keeping them.
struct Project {
    std::optional<QString> id;
    std::optional<QString> key;
    std::optional<QString> name;
    // "software", "service_desk" or "business".
    std::optional<QString> projectTypeKey;
    std::optional<AvatarUrls> avatarUrls;

    static Project fromJson(const json::Node &node);
    bool operator==(const Project &) const = default;
};

struct Resolution {
    std::optional<QString> self;
    std::optional<QString> id;
    std::optional<QString> description;
    std::optional<QString> name;

    static Resolution fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Resolution &) const = default;
};

struct Component {
    std::optional<QString> self;
    std::optional<QString> id;
    std::optional<QString> name;

    static Component fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Component &) const = default;
};

// A fix or affected version.
struct Version {
    std::optional<QString> id;
    std::optional<QString> name;

    static Version fromJson(const json::Node &node);
    bool operator==(const Version &) const = default;
};

// A security level.
struct Security {
    std::optional<QString> id;
    std::optional<QString> name;

    static Security fromJson(const json::Node &node);
    bool operator==(const Security &) const = default;
};

// One option of a single- or multi-select custom field.
struct CustomField {
    std::optional<QString> value;
    std::optional<QString> id;

    static CustomField fromJson(const json::Node &node);
    bool operator==(const CustomField &) const = default;
};

// A cascading-select value; the child is read by the same rules, to any depth.
struct OptionWithChild {
    std::optional<QString> value;
    std::optional<QString> id;
    std::shared_ptr<const OptionWithChild> child; // absent when null

    static OptionWithChild fromJson(const json::Node &node);
    bool operator==(const OptionWithChild &other) const;
};

struct Progress {
    std::optional<qint64> progress;
    std::optional<qint64> total;
    std::optional<qint64> percent;

    static Progress fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Progress &) const = default;
};

struct AggregateProgress {
    std::optional<qint64> progress;
    std::optional<qint64> total;
    std::optional<qint64> percent;

    static AggregateProgress fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const AggregateProgress &) const = default;
};

// "status" is required; Jira leaves "priority" out of a sub-task that has none
// (a field configuration that hides it, older sites), and "issuetype" likewise.
struct SubTaskFields {
    std::optional<QString> summary;
    Status status;
    std::optional<Priority> priority;
    std::optional<IssueType> issuetype;

    static SubTaskFields fromJson(const json::Node &node);
    bool operator==(const SubTaskFields &) const = default;
};

struct SubTask {
    QString id;  // empty when missing or null
    QString key; // empty when missing or null
    SubTaskFields fields;

    static SubTask fromJson(const json::Node &node);
    bool operator==(const SubTask &) const = default;
};

// Equal when the ids are equal. "author" and "size" are required; the texts read
// as empty when missing or null.
struct Attachment {
    QString self;
    QString id;
    QString filename;
    jira_user::Author author;
    QString created;
    qint64 size = 0;
    QString mimeType;
    QString content;
    QString thumbnail;
    std::optional<media_client_config::MediaClientConfig> mediaClientConfig;

    static Attachment fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Attachment &other) const { return id == other.id; }
};

} // namespace orvane::responses::issue_parts
