#pragma once

// Field metadata of the create, edit, transition and request-type forms: the
// projects and issue types offered, and one `SingleIssueField` per form field.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::create_meta_response {

// Avatar URLs in four sizes, "16x16" included.
struct AvatarUrls {
    std::optional<QString> avatar16;
    std::optional<QString> avatar24;
    std::optional<QString> avatar32;
    std::optional<QString> avatar48;

    static AvatarUrls fromJson(const json::Node &node);
    // "48x48", "24x24", "16x16", "32x32".
    json::JsonValue toJson() const;
    bool operator==(const AvatarUrls &) const = default;
};

// One field of a form, over its field object kept as received.
struct SingleIssueField {
    json::JsonValue data;
    // "system" of the schema, else its "custom": what decides the field's kind.
    std::optional<QString> schemaKey;
    std::optional<QString> schemaType;
    // "schema", else "jiraSchema" (request-type fields).
    std::optional<json::JsonValue> schema;
    std::optional<QString> fieldId; // no fallback to the entry's key
    std::optional<QString> name;
    std::optional<bool> required;
    std::optional<bool> hasDefaultValue;
    std::optional<json::JsonValue> defaultValue;
    std::optional<QList<json::JsonValue>> allowedValues;
    std::optional<QString> autoCompleteUrl;
    std::optional<json::JsonValue> issuetypes;
    // Set by the field rules from the form's field order; never read here.
    std::optional<QString> editHtml;

    static SingleIssueField fromJson(const json::Node &node);
    bool operator==(const SingleIssueField &) const = default;
};

// A form's raw field metadata: an object kept exactly as received (or built).
struct IssueTypesFields {
    json::JsonValue fields;

    // One field per member of the object, in its order (the member keys are not used).
    QList<SingleIssueField> toList() const;
    // One field per element of the object's "values" list (the Jira 9 paged form).
    QList<SingleIssueField> toListV9() const;
    // An empty object: the raw fields are not written back.
    json::JsonValue toJson() const;
    bool operator==(const IssueTypesFields &) const = default;
};

struct Issuetypes {
    std::optional<QString> id;
    std::optional<QString> description;
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    std::optional<bool> subtask;
    std::optional<IssueTypesFields> fields;

    static Issuetypes fromJson(const json::Node &node);
    // "id", "description", "iconUrl", "name", "subtask", and "fields": {} when present.
    json::JsonValue toJson() const;
    bool operator==(const Issuetypes &) const = default;
};

struct Projects {
    std::optional<QString> id;
    std::optional<QString> key;
    std::optional<QString> name;
    std::optional<AvatarUrls> avatarUrls;
    std::optional<QList<Issuetypes>> issuetypes;

    static Projects fromJson(const json::Node &node);
    // "id", "key", "name", then "avatarUrls" and "issuetypes" only when present.
    json::JsonValue toJson() const;
    bool operator==(const Projects &) const = default;
};

// The create metadata, and the container of every other form's field list.
struct ScreenMetaResponse {
    std::optional<QList<Projects>> projects;

    static ScreenMetaResponse fromJson(const json::Node &node);
    // {"projects": [...]} when present, else {}.
    json::JsonValue toJson() const;

    // One project (key only) holding one issue type (id only) around `fields`.
    static ScreenMetaResponse wrap(std::optional<QString> projectKey, std::optional<QString> issueTypeId,
                                   json::JsonValue fields);
    // A Jira 9 page of create metadata: the whole page, read with toListV9.
    static ScreenMetaResponse fromPagedCreateMeta(const QString &projectKey, const QString &issueTypeId,
                                                  const json::Node &page);
    // The edit metadata {"fields": {...}} of an issue; the project key is the part
    // of the issue key before its first "-".
    static ScreenMetaResponse fromEditMeta(const QString &issueKey, const json::Node &body);
    // The request-type fields {"requestTypeFields": [...], "canRaiseOnBehalfOf": ...};
    // (each builder throws JsonError on a body of the wrong shape)
    // each field stored under its "fieldId", the "raise on behalf of" field first
    // when the body allows it.
    static ScreenMetaResponse fromRequestTypeFields(const QString &projectKey, const QString &issueTypeId,
                                                    const json::Node &body, const QString &baseUrl);
    bool operator==(const ScreenMetaResponse &) const = default;
};

} // namespace orvane::responses::create_meta_response
