#pragma once

#include <memory>

// The issue-create and issue-edit forms' requests: the projects and issue
// types the user may create, the fields of one issue type (classic create
// metadata, or the per-issue-type pages of Jira 9 and later on Data Center),
// the quick-create dialog's field order, the edit metadata, and creating the
// issue. Paths are written here; the area has no endpoint enumeration.
//
// Which family the create form uses: `usesDataCenter9CreateMeta`.

#include "app/core/json/json.h"
#include "app/network/responses/create_field_order_response.h"
#include "app/network/responses/create_meta_response.h"
#include "app/network/responses/project_meta_data.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace orvane::network {

class CreateApiCalls
{
public:
    using ProjectMetaData = responses::project_meta_data::ProjectMetaData;
    using ScreenMetaResponse = responses::create_meta_response::ScreenMetaResponse;
    using ScreenFieldOrderResponse = responses::create_field_order_response::ScreenFieldOrderResponse;

    // The Data Center 9 family (per-project issue types, then per-issue-type
    // field pages) applies to a Data Center site whose first version number is
    // 9 or more; Cloud, older Data Center and unknown versions take the classic one.
    static bool usesDataCenter9CreateMeta(bool isCloud, const QList<int> &versionNumbers);

    // The failures below throw CallbackError with "Error Error " and the
    // failed response's text, unless a call says otherwise.

    // The projects with their issue types; nothing when the body has no "projects".
    static QCoro::Task<std::optional<QList<ProjectMetaData>>> getProjectsTypesMetaData();
    // The create fields of one project and issue type (classic create metadata).
    static QCoro::Task<ScreenMetaResponse> getCreateMetaData(QString project, QString issueTypeId);
    // The same on Data Center 9 and later: one project (the key given) with one
    // issue type (the id given) whose fields hold the whole response page.
    static QCoro::Task<ScreenMetaResponse> getCreateMetaDataV9(QString project, QString issueTypeId);
    // The quick-create dialog's field order; a sub-task with a parent id asks for it.
    static QCoro::Task<ScreenFieldOrderResponse> getCreateIssueFieldsOrder(QString projectId, QString issueTypeId,
                                                                           bool isSubTask, QString parentIssueId);
    // The edit metadata of an issue as one project (the key's part before "-");
    // nothing on an error status, with the reason in words in `failure` when given.
    static QCoro::Task<std::optional<ScreenMetaResponse>> getEditMeta(QString issueKey,
                                                                       std::shared_ptr<QString> failure = nullptr);
    // Creates an issue from the complete body the form built; resolves to
    // Jira's created-issue object. A refusal fails with the "errors" entries
    // ("field : message", joined by ", "), else the "errorMessages".
    static QCoro::Task<json::JsonValue> createIssue(json::JsonValue body);

    // "&parentIssueId=" and the id for a sub-task with a parent id, else empty.
    static QString parentIssueIdSuffix(bool isSubTask, const QString &parentIssueId);
    // The text a refused create fails with (before the family's "Error " prefix).
    static QString createErrorText(const QVariant &value);
};

} // namespace orvane::network
