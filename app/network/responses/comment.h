#pragma once

// The comment page inside an issue's fields. The issue views keep only how many
// comments there are (the length of `comments`).

#include "app/core/json/json.h"
#include "app/network/responses/jira_user.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::comment {

// The last editor of a comment inside issue fields ("self" and "active" are
// read, not kept).
struct UpdateAuthor {
    std::optional<QString> name;
    std::optional<QString> key;
    std::optional<QString> emailAddress;
    std::optional<jira_user::AvatarUrls> avatarUrls;
    std::optional<QString> displayName;
    std::optional<QString> timeZone;

    static UpdateAuthor fromJson(const json::Node &node);
    bool operator==(const UpdateAuthor &) const = default;
};

// One comment of the page; "body" is read in any shape (also the rich-text
// object of Jira Cloud) and dropped.
struct Comments {
    std::optional<QString> id;

    static Comments fromJson(const json::Node &node);
    bool operator==(const Comments &) const = default;
};

struct Comment {
    std::optional<QList<Comments>> comments; // absent when the key is

    static Comment fromJson(const json::Node &node);
    bool operator==(const Comment &) const = default;
};

} // namespace orvane::responses::comment
