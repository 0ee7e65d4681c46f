#pragma once

// Jira's issue link types, and creating and deleting links between issues.

#include "app/core/json/json.h"
#include "app/network/app_service/api_service.h"
#include "app/network/responses/issue_link_types.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace orvane::network {

class IssueLinksApiCalls
{
public:
    using IssueLinkType = responses::issue_link_types::IssueLinkType;
    using IssueLinkTypesResponse = responses::issue_link_types::IssueLinkTypesResponse;
    using IssueLinkTypeResponse = responses::issue_link_types::IssueLinkTypeResponse;

    static ApiService::Result<IssueLinkTypesResponse> getIssueLinkTypes();
    // Each type's directions for the linked-issues field (outward first when
    // the phrases differ, then inward); an empty list on error.
    static QCoro::Task<QList<IssueLinkTypeResponse>> fetchIssueLinkTypes();
    // Links the picked issue with the current one: without an inward phrase
    // the current issue is inward, otherwise the picked issue is.
    static ApiService::Result<ApiService::NoValue> linkIssue(IssueLinkType linkType, QString pickedIssueKey,
                                                            QString currentIssueKey);
    // The linked-issues field's link: inward puts otherIssueKey inward and
    // issueKey outward, otherwise the reverse. Resolves to the status code on
    // success, or to the refusal's reason (the first error message) as text.
    static QCoro::Task<std::variant<int, QString>> linkIssues(IssueLinkTypeResponse linkType, QString otherIssueKey,
                                                              QString issueKey, std::optional<QString> className);
    static ApiService::Result<ApiService::NoValue> deleteIssueLink(QString linkId);

    // {"type": {"id"}, "inwardIssue": {"key"}, "outwardIssue": {"key"}}.
    static json::JsonValue linkBody(const std::optional<QString> &typeId, const QString &inwardKey,
                                    const QString &outwardKey);
};

} // namespace orvane::network
