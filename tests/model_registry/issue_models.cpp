// The issue, user and issue-part models. Models that have no writer of their
// own are written here with every kept member, so model_check can show them.

#include "tests/model_registry/model_registry.h"

#include "app/network/responses/comment.h"
#include "app/network/responses/comment_list.h"
#include "app/network/responses/issue.h"
#include "app/network/responses/issue_link_types.h"
#include "app/network/responses/issue_links.h"
#include "app/network/responses/issue_parts.h"
#include "app/network/responses/jira_user.h"
#include "app/network/responses/media_client_config.h"
#include "app/network/responses/votes.h"
#include "app/network/responses/watchers.h"

namespace {

using namespace orvane::responses;
using orvane::json::JsonValue;
using orvane::json::Node;
using orvane::json::ObjectWriter;

// Goes through the model's own const toJson, so it compiles just for types that have one. Types
// without it need one of the write functions below.
template <class T>
JsonValue issueModelsWritten(const T &model) { return model.toJson(); }

// The optional is tested before it is read. An unset one becomes a default-constructed JsonValue,
// which still goes to add with its key, so callers can chain optional members without an if around
// each.
template <class T>
JsonValue issueModelsWrittenOpt(const std::optional<T> &model) { return model ? model->toJson() : JsonValue(); }

template <class T, class F>
JsonValue issueModelsListOf(const QList<T> &items, F &&write)
{
    // The writer is forwarded unchanged, so both lambdas and plain functions such as writeComments
    // can be given for the items.
    return orvane::json::writeList(items, std::forward<F>(write));
}

// Strings have no toJson, so each one is wrapped by JsonValue::fromText. The "labels" member of
// the issue fields is written this way.
JsonValue issueModelsTexts(const QList<QString> &items)
{
    return issueModelsListOf(items, [](const QString &s) { return JsonValue::fromText(s); });
}

// Works for a type with id and name members. Version and Security share it, and a member added to
// either of them stays out of the output until it is written here.
template <class T>
JsonValue idName(const T &m)
{
    ObjectWriter o;
    o.add("id", m.id).add("name", m.name);
    // build is called on the moved writer, which counts as spent afterwards, so every member has
    // to be added before this line. The other writers here end the same way.
    return std::move(o).build();
}

// The plain members are added as they are, while the optional avatarUrls goes through its own
// toJson.
JsonValue writeProject(const issue_parts::Project &p)
{
    ObjectWriter o;
    o.add("id", p.id).add("key", p.key).add("name", p.name).add("projectTypeKey", p.projectTypeKey)
        .add("avatarUrls", issueModelsWrittenOpt(p.avatarUrls));
    return std::move(o).build();
}

JsonValue writeCustomField(const issue_parts::CustomField &f)
{
    ObjectWriter o;
    o.add("value", f.value).add("id", f.id);
    return std::move(o).build();
}

// Calls itself for the child, so a chain of options comes out nested: value "A" with a child "B"
// gives {"value":"A", ..., "child":{"value":"B", ...}}. The recursion ends at the first option
// without a child, and the child is dereferenced just when it is set.
JsonValue writeOption(const issue_parts::OptionWithChild &f)
{
    ObjectWriter o;
    o.add("value", f.value).add("id", f.id).add("child", f.child ? writeOption(*f.child) : JsonValue());
    return std::move(o).build();
}

// status is a plain member and is written without a check, while priority and issuetype are
// optional and go through issueModelsWrittenOpt. Making status optional would need the same
// treatment here.
JsonValue writeSubTaskFields(const issue_parts::SubTaskFields &f)
{
    ObjectWriter o;
    o.add("summary", f.summary).add("status", f.status.toJson()).add("priority", issueModelsWrittenOpt(f.priority))
        .add("issuetype", issueModelsWrittenOpt(f.issuetype));
    return std::move(o).build();
}

// fields is held by value, so this key gets a written object for each subtask, even one whose
// optional fields are unset.
JsonValue writeSubTask(const issue_parts::SubTask &t)
{
    ObjectWriter o;
    o.add("id", t.id).add("key", t.key).add("fields", writeSubTaskFields(t.fields));
    return std::move(o).build();
}

// Serves comment::UpdateAuthor, registered below as "UpdateAuthor". comment_list::UpdateAuthor is
// another type with its own toJson, registered under a prefixed name.
JsonValue writeInnerUpdateAuthor(const comment::UpdateAuthor &a)
{
    ObjectWriter o;
    o.add("name", a.name).add("key", a.key).add("emailAddress", a.emailAddress)
        .add("avatarUrls", issueModelsWrittenOpt(a.avatarUrls)).add("displayName", a.displayName).add("timeZone", a.timeZone);
    return std::move(o).build();
}

// Used for the entries of Comment's list and for the "Comments" registration, so a change here
// alters both outputs.
JsonValue writeComments(const comment::Comments &c)
{
    ObjectWriter o;
    o.add("id", c.id);
    return std::move(o).build();
}

// Keeps an absent list apart from an empty one: an unset list is written as null, a set list with
// no entries as an empty list.
JsonValue writeComment(const comment::Comment &c)
{
    ObjectWriter o;
    if (c.comments)
        o.add("comments", issueModelsListOf(*c.comments, writeComments));
    else
        o.addNull("comments");
    return std::move(o).build();
}

// The optional counterpart of issueModelsListOf for items that have a toJson. SubTask is written
// by writeSubTask instead, so the subtasks below test their optional on their own.
template <class T>
JsonValue issueModelsOptListOf(const std::optional<QList<T>> &items)
{
    return items ? issueModelsListOf(*items, [](const T &m) { return m.toJson(); }) : JsonValue();
}

// Every kept member of the fields, beyond the four the fields' own writer gives.
JsonValue writeAllFields(const issue::Fields &f)
{
    // A member left out of this chain never shows in the output, so a new member of issue::Fields
    // has to be added here too. Subtasks, project and comment go through writers of this file, and
    // each is dereferenced just after its optional was tested, in the same expression.
    ObjectWriter o;
    o.add("resolution", issueModelsWrittenOpt(f.resolution))
        .add("labels", f.labels ? issueModelsTexts(*f.labels) : JsonValue())
        .add("issuelinks", issueModelsOptListOf(f.issuelinks))
        .add("assignee", issueModelsWrittenOpt(f.assignee))
        .add("components", issueModelsOptListOf(f.components))
        .add("subtasks", f.subtasks ? issueModelsListOf(*f.subtasks, writeSubTask) : JsonValue())
        .add("reporter", issueModelsWrittenOpt(f.reporter))
        .add("votes", issueModelsWrittenOpt(f.votes))
        .add("issuetype", issueModelsWrittenOpt(f.issuetype))
        .add("project", f.project ? writeProject(*f.project) : JsonValue())
        .add("watches", issueModelsWrittenOpt(f.watches))
        .add("summary", f.summary)
        .add("duedate", f.duedate)
        .add("comment", f.comment ? writeComment(*f.comment) : JsonValue())
        .add("priority", issueModelsWrittenOpt(f.priority))
        .add("status", issueModelsWrittenOpt(f.status))
        .add("attachment", issueModelsOptListOf(f.attachment));
    return std::move(o).build();
}

// The issues go through Issue::toJson, so writeAllFields has no part in this output. To see the
// full set of field members, run the "Fields" model on the fields object instead.
JsonValue writeIssueList(const issue::IssueList &l)
{
    ObjectWriter o;
    o.add("total", l.total).add("nextPageToken", l.nextPageToken)
        .add("issues", issueModelsListOf(l.issues, [](const issue::Issue &i) { return i.toJson(); }));
    return std::move(o).build();
}

// Shared by the single "IssueLinkType" model and by the list in "IssueLinkTypesResponse", which
// keeps the entries of both in the same form.
JsonValue writeLinkType(const issue_link_types::IssueLinkType &t)
{
    ObjectWriter o;
    o.add("id", t.id).add("name", t.name).add("inward", t.inward).add("outward", t.outward).add("self", t.self)
        .add("isSelected", t.isSelected);
    return std::move(o).build();
}

// Makes the read-then-write function that a registration needs. The model read by fromJson is a
// temporary, which lives until toJson has returned. The macro is undefined at the end, so it does
// not reach other sources compiled in the same unit.
#define ORVANE_WRITTEN(Type) [](const Node &n) { return issueModelsWritten(Type::fromJson(n)); }

} // namespace

// Each registration is a static object whose constructor adds the function to the shared registry
// during static initialisation. Names have to be unique across all model sources, because
// ModelRegistry::add assigns to the map entry and a second use of a name replaces the first.
ORVANE_REGISTER_MODEL("Issue", ORVANE_WRITTEN(issue::Issue));
// Uses writeAllFields in place of the model's own writer, which gives four members.
ORVANE_REGISTER_MODEL("Fields", [](const Node &n) { return writeAllFields(issue::Fields::fromJson(n)); });
ORVANE_REGISTER_MODEL("IssueList", [](const Node &n) { return writeIssueList(issue::IssueList::fromJson(n)); });

ORVANE_REGISTER_MODEL("AvatarUrls", ORVANE_WRITTEN(jira_user::AvatarUrls));
ORVANE_REGISTER_MODEL("JiraUser", ORVANE_WRITTEN(jira_user::JiraUser));
ORVANE_REGISTER_MODEL("Assignee", ORVANE_WRITTEN(jira_user::Assignee));
ORVANE_REGISTER_MODEL("Reporter", ORVANE_WRITTEN(jira_user::Reporter));
ORVANE_REGISTER_MODEL("Creator", ORVANE_WRITTEN(jira_user::Creator));
ORVANE_REGISTER_MODEL("Author", ORVANE_WRITTEN(jira_user::Author));
ORVANE_REGISTER_MODEL("Voter", ORVANE_WRITTEN(jira_user::Voter));
ORVANE_REGISTER_MODEL("Watcher", ORVANE_WRITTEN(jira_user::Watcher));

ORVANE_REGISTER_MODEL("Status", ORVANE_WRITTEN(issue_parts::Status));
ORVANE_REGISTER_MODEL("StatusCategory", ORVANE_WRITTEN(issue_parts::StatusCategory));
ORVANE_REGISTER_MODEL("Priority", ORVANE_WRITTEN(issue_parts::Priority));
ORVANE_REGISTER_MODEL("IssueType", ORVANE_WRITTEN(issue_parts::IssueType));
ORVANE_REGISTER_MODEL("Project", [](const Node &n) { return writeProject(issue_parts::Project::fromJson(n)); });
ORVANE_REGISTER_MODEL("ProjectCategory", ORVANE_WRITTEN(issue_parts::ProjectCategory));
ORVANE_REGISTER_MODEL("Resolution", ORVANE_WRITTEN(issue_parts::Resolution));
ORVANE_REGISTER_MODEL("Component", ORVANE_WRITTEN(issue_parts::Component));
// Version and Security have matching id and name members, so the template fits both without a
// writer for each.
ORVANE_REGISTER_MODEL("Version", [](const Node &n) { return idName(issue_parts::Version::fromJson(n)); });
ORVANE_REGISTER_MODEL("Security", [](const Node &n) { return idName(issue_parts::Security::fromJson(n)); });
ORVANE_REGISTER_MODEL("CustomField", [](const Node &n) { return writeCustomField(issue_parts::CustomField::fromJson(n)); });
ORVANE_REGISTER_MODEL("OptionWithChild", [](const Node &n) { return writeOption(issue_parts::OptionWithChild::fromJson(n)); });
ORVANE_REGISTER_MODEL("Progress", ORVANE_WRITTEN(issue_parts::Progress));
ORVANE_REGISTER_MODEL("AggregateProgress", ORVANE_WRITTEN(issue_parts::AggregateProgress));
ORVANE_REGISTER_MODEL("SubTask", [](const Node &n) { return writeSubTask(issue_parts::SubTask::fromJson(n)); });
ORVANE_REGISTER_MODEL("SubTaskFields", [](const Node &n) { return writeSubTaskFields(issue_parts::SubTaskFields::fromJson(n)); });
ORVANE_REGISTER_MODEL("Attachment", ORVANE_WRITTEN(issue_parts::Attachment));
ORVANE_REGISTER_MODEL("MediaClientConfig", ORVANE_WRITTEN(media_client_config::MediaClientConfig));

ORVANE_REGISTER_MODEL("Comment", [](const Node &n) { return writeComment(comment::Comment::fromJson(n)); });
ORVANE_REGISTER_MODEL("Comments", [](const Node &n) { return writeComments(comment::Comments::fromJson(n)); });
ORVANE_REGISTER_MODEL("UpdateAuthor", [](const Node &n) { return writeInnerUpdateAuthor(comment::UpdateAuthor::fromJson(n)); });
ORVANE_REGISTER_MODEL("CommentList", ORVANE_WRITTEN(comment_list::CommentList));
// The comment call's reply: {"comments": [...]} with the comments it could read.
ORVANE_REGISTER_MODEL("CommentPage", [](const Node &n) {
    // The reply is written as an object with one key, so a page without readable comments still
    // gives an object holding an empty list.
    const auto page = comment_list::CommentPage::fromJson(n);
    ObjectWriter o;
    o.add("comments", issueModelsListOf(page.comments, [](const comment_list::CommentList &c) { return c.toJson(); }));
    return std::move(o).build();
});
ORVANE_REGISTER_MODEL("CommentAuthor", ORVANE_WRITTEN(comment_list::CommentAuthor));
// The prefix keeps the comment_list types apart from comment::UpdateAuthor and
// jira_user::AvatarUrls, whose plain names are already registered above.
ORVANE_REGISTER_MODEL("CommentList.UpdateAuthor", ORVANE_WRITTEN(comment_list::UpdateAuthor));
ORVANE_REGISTER_MODEL("CommentList.AvatarUrls", ORVANE_WRITTEN(comment_list::AvatarUrls));
ORVANE_REGISTER_MODEL("Visibility", ORVANE_WRITTEN(comment_list::Visibility));
ORVANE_REGISTER_MODEL("Properties", ORVANE_WRITTEN(comment_list::Properties));
ORVANE_REGISTER_MODEL("Value", ORVANE_WRITTEN(comment_list::Value));

ORVANE_REGISTER_MODEL("Votes", ORVANE_WRITTEN(votes::Votes));
ORVANE_REGISTER_MODEL("VotersResponse", ORVANE_WRITTEN(votes::VotersResponse));
ORVANE_REGISTER_MODEL("Watches", ORVANE_WRITTEN(watchers::Watches));
ORVANE_REGISTER_MODEL("WatchersResponse", ORVANE_WRITTEN(watchers::WatchersResponse));

ORVANE_REGISTER_MODEL("IssueLinks", ORVANE_WRITTEN(issue_links::IssueLinks));
ORVANE_REGISTER_MODEL("Type", ORVANE_WRITTEN(issue_links::Type));
ORVANE_REGISTER_MODEL("InwardIssue", ORVANE_WRITTEN(issue_links::InwardIssue));
ORVANE_REGISTER_MODEL("OutwardIssue", ORVANE_WRITTEN(issue_links::OutwardIssue));
ORVANE_REGISTER_MODEL("IssueLinkType", [](const Node &n) { return writeLinkType(issue_link_types::IssueLinkType::fromJson(n)); });
// The list is written as a bare array, without an object around it. It belongs to the temporary
// response, which lives until the return expression is complete.
ORVANE_REGISTER_MODEL("IssueLinkTypesResponse", [](const Node &n) {
    return issueModelsListOf(issue_link_types::IssueLinkTypesResponse::fromJson(n).issueLinkTypes, writeLinkType);
});
ORVANE_REGISTER_MODEL("IssueLinkTypeResponse", [](const Node &n) {
    // The directions the linked-issues editor offers for a link-types body.
    const auto types = issue_link_types::IssueLinkTypesResponse::fromJson(n).issueLinkTypes;
    // The entries are derived from the types just read, so running this name and
    // "IssueLinkTypesResponse" on one body shows both the types and the directions made from them.
    return issueModelsListOf(issue_link_types::IssueLinkTypeResponse::directionsOf(types),
                  [](const auto &d) { return d.toJson(); });
});

#undef ORVANE_WRITTEN
