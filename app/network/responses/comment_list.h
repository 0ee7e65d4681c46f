#pragma once

// One full comment of an issue, as the comments screen reads it and as adding
// and editing a comment return it (REST API version 2: "body" is wiki markup).

#include "app/core/json/json.h"
#include "app/core/json/json_skipped.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::comment_list {

// Avatar URLs in four sizes, "16x16" included.
struct AvatarUrls {
    std::optional<QString> avatar48;
    std::optional<QString> avatar24;
    std::optional<QString> avatar16;
    std::optional<QString> avatar32;

    static AvatarUrls fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const AvatarUrls &) const = default;
};

// The author and the last editor of a comment; no account id.
struct CommentAuthor {
    std::optional<QString> self;
    std::optional<QString> name;
    std::optional<QString> key;
    std::optional<QString> emailAddress;
    std::optional<AvatarUrls> avatarUrls;
    std::optional<QString> displayName;
    std::optional<bool> active;
    std::optional<QString> timeZone;

    static CommentAuthor fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const CommentAuthor &) const = default;
};

struct UpdateAuthor : CommentAuthor {
    static UpdateAuthor fromJson(const json::Node &node);
    bool operator==(const UpdateAuthor &) const = default;
};

// Who may see the comment: the kind of restriction ("role") and its name.
struct Visibility {
    std::optional<QString> type;
    std::optional<QString> value;

    static Visibility fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Visibility &) const = default;
};

struct Value {
    std::optional<json::JsonValue> internal; // any JSON value

    static Value fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Value &) const = default;
};

// One comment property, such as "sd.public.comment".
struct Properties {
    std::optional<QString> key;
    std::optional<Value> value;

    static Properties fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Properties &) const = default;
};

struct CommentList {
    std::optional<QString> self;
    std::optional<QString> id;
    std::optional<CommentAuthor> author;
    std::optional<QString> body;
    std::optional<QString> renderedBody;
    std::optional<UpdateAuthor> updateAuthor;
    std::optional<QString> created;
    std::optional<QString> updated;
    std::optional<Visibility> visibility;
    std::optional<QList<Properties>> properties;

    static CommentList fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const CommentList &) const = default;
};

// The comments of an issue as the comment call answers them (an object whose
// "comments" list may be missing or null). Each comment stands alone: one that
// cannot be read is left out and named in `skipped` (by its id).
struct CommentPage {
    QList<CommentList> comments;
    QList<json::SkippedItem> skipped;

    static CommentPage fromJson(const json::Node &node);
    bool operator==(const CommentPage &) const = default;
};

} // namespace orvane::responses::comment_list
