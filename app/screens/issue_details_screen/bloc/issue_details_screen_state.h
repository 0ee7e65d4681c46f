#pragma once

// The events and states of the issue view's bloc, and one section of the view.

#include "app/network/responses/issue.h"
#include "app/network/responses/issue_parts.h"
#include "app/network/responses/issues_details_response.h"
#include "app/network/responses/jira_user.h"
#include "app/network/service_desk_responses/request_type_response.h"
#include "app/network/worklog_responses/worklog_response.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace orvane::issue_details {

using responses::issue::Issue;
using responses::issues_details_response::InstanceField;
using responses::issues_details_response::IssueFieldType;
using responses::issues_details_response::IssuesDetailsResponse;

// One section of the Details tab: the field kind, the field with its value and
// the details answer of the load that built it (none for a section rebuilt
// after a change). The issue shown is the bloc's.
struct IssueFieldsWidget {
    IssueFieldType kind = IssueFieldType::string;
    InstanceField field;
    std::shared_ptr<const IssuesDetailsResponse> details;

    static IssueFieldsWidget forField(InstanceField field,
                                      std::shared_ptr<const IssuesDetailsResponse> details = nullptr);
    // The QML view that shows the section (under view/issue_fields/); a kind
    // whose view does not exist yet gets DefaultFieldWidget, which draws nothing.
    QString viewName() const;
    // The view the kind table names, whether or not it exists yet.
    QString tableViewName() const;
    static QString viewFileUrl(const QString &viewName);
};

// --- events ---

struct LoadDetails {
    Issue issue;
    bool isRefresh = false;
};
struct VoteFieldRequest {};
struct DeleteIssueLink {
    QString linkId;
    InstanceField field;
};
struct UpdateIssueLinkStatus {
    QString linkId;
    InstanceField field;
    responses::issue_parts::Status status;
};
struct UpdateEpicIssueLinkStatus {
    QString issueId;
    InstanceField field;
    responses::issue_parts::Status status;
};
struct UpdateParentStatus {
    InstanceField field;
    responses::issue_parts::Status status;
};
struct UpdateAssignee {
    responses::jira_user::JiraUser assignee;
};
struct UpdateWatch {};
struct UpdateLogwork {
    std::optional<models::TimeTracking> timeTracking;
};
struct UpdateWatchers {
    QList<responses::jira_user::Watcher> watchers;
};
struct UpdateStatus {
    responses::issue_parts::Status status;
};
struct DeleteAttachment {
    responses::issue_parts::Attachment attachment;
    InstanceField field;
};
struct UpdateAttachment {};
struct UpdateAttachments {
    QList<responses::issue_parts::Attachment> attachments;
    InstanceField field;
};
struct UpdateIssue {
    Issue issue;
    // The fields (by their system names) the change left without a value: an
    // issue handed over says nothing of the fields it does not carry, so an
    // emptied one would otherwise read as one the change did not touch.
    QStringList emptied;
};
struct UpdateComments {
    int commentsCount = 0;
};
struct UpdateCustomerRequest {
    models::service_desk::RequestType requestType;
};

// The issue changed on the site (here or in another view): read it again and
// take what changed in place.
struct ReadIssueAgain {};

using IssueDetailsScreenEvent =
    std::variant<LoadDetails, VoteFieldRequest, DeleteIssueLink, UpdateIssueLinkStatus, UpdateEpicIssueLinkStatus,
                 UpdateParentStatus, UpdateAssignee, UpdateWatch, UpdateLogwork, UpdateWatchers, UpdateStatus,
                 DeleteAttachment, UpdateAttachment, UpdateAttachments, UpdateIssue, UpdateComments,
                 UpdateCustomerRequest, ReadIssueAgain>;

// --- states ---

struct IssueDetailsScreenLoading {
    friend bool operator==(const IssueDetailsScreenLoading &, const IssueDetailsScreenLoading &) = default;
};

// A failed issue call: Jira's message and status, with a retry in the view.
struct IssueDetailsError {
    int statusCode = 500;
    QString message;
    friend bool operator==(const IssueDetailsError &, const IssueDetailsError &) = default;
};

struct IssueDetailsLoaded {
    // The identity of the section list the sections model holds: every load
    // makes a new list; changes replace its rows in place.
    quint64 sectionsList = 0;
    int commentsCount = 0;
    std::optional<InstanceField> fieldLoading;
    Issue issue;
    std::shared_ptr<const IssuesDetailsResponse> issueDetailsResponse;
    bool isIssueUpdated = false;
    std::optional<QString> errorMessage;
    bool showLoader = false;
    bool showOnboardingTips = false;
    bool isServiceDesk = false;
    // How many of the issue's writes are under way with a wait the user can
    // stop (the view says they wait after a while, with Cancel).
    int writesWaiting = 0;

    // Only the section list, the comment count, the busy field, the writes
    // waiting and the words to tell take part (two writes stopped together
    // each tell their own).
    friend bool operator==(const IssueDetailsLoaded &a, const IssueDetailsLoaded &b)
    {
        return a.sectionsList == b.sectionsList && a.commentsCount == b.commentsCount &&
               a.fieldLoading == b.fieldLoading && a.writesWaiting == b.writesWaiting &&
               a.errorMessage == b.errorMessage;
    }
};

using IssueDetailsState = std::variant<IssueDetailsScreenLoading, IssueDetailsLoaded, IssueDetailsError>;

} // namespace orvane::issue_details
