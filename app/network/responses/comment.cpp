/*
 * Reads the comment page of an issue's fields from the outside in: Comment reads the list,
 * Comments one entry, UpdateAuthor the last editor. Most of what is read is checked and then
 * dropped, so the structs hold less than the JSON must satisfy.
 */
#include "app/network/responses/comment.h"

#include "app/network/responses/response_reading.h"

namespace orvane::responses::comment {

UpdateAuthor UpdateAuthor::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    UpdateAuthor a;
    detail::checkText(node, "self");
    a.name = node.optText("name");
    a.key = node.optText("key");
    a.emailAddress = node.optText("emailAddress");
    a.avatarUrls = node.optObject("avatarUrls", jira_user::AvatarUrls::fromJson);
    a.displayName = node.optText("displayName");
    node.optFlag("active");
    a.timeZone = node.optText("timeZone");
    return a;
}

Comments Comments::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Comments c;
    detail::checkText(node, "self");
    c.id = node.optText("id");
    // Both people are parsed in full by their own readers although no part of them is kept; a
    // change in those readers also changes which comments can be read.
    detail::checkObject(node, "author", jira_user::Author::fromJson);
    detail::checkObject(node, "updateAuthor", UpdateAuthor::fromJson);
    detail::checkText(node, "created");
    detail::checkText(node, "updated");
    return c;
}

Comment Comment::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Comment c;
    c.comments = node.optList("comments", Comments::fromJson);
    // The paging numbers are checked as integers only; the length of `comments` does not depend on
    // them.
    node.optInt("maxResults");
    node.optInt("total");
    node.optInt("startAt");
    return c;
}

} // namespace orvane::responses::comment
