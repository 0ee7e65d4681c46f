#pragma once

// The one place an issue list asks Jira for issues by JQL: one page of 20
// issues, the deletion of an issue with its subtasks, and the project key a
// JQL names. Keeps nothing between calls; every call reads the current
// account (base URL, Cloud flag) when it starts.

#include "app/core/either.h"
#include "app/network/app_service/api_service.h"
#include "app/network/data_models/error_data_model.h"
#include "app/network/responses/issue.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::issue_list {

class IssueListScreenRemoteService
{
public:
    static constexpr int pageSize = 20;

    using SearchResult = Either<network::ErrorDataModel, responses::issue::IssueList>;
    using DeleteResult = Either<network::ErrorDataModel, network::ApiService::NoValue>;

    // POST the search. Cloud pages with `nextPageToken` (left out when none),
    // Data Center with `startAt`. 400, 401 and 404 give Jira's first error
    // message; any other failure status 500 with its text.
    static QCoro::Task<SearchResult> getIssues(QString jql, std::optional<QStringList> fields = std::nullopt,
                                               std::optional<QString> nextPageToken = std::nullopt,
                                               qint64 startAt = 0);

    // DELETE the issue and its subtasks; only 204 is success.
    static QCoro::Task<DeleteResult> deleteIssue(QString issueKey);
};

// The project key of the JQL's first `project = KEY` clause (any case), else
// of its first `project = 'Name'`, else of its first `project = "KEY"` (the
// form the lists write); none when it has none of them.
std::optional<QString> extractProject(const QString &jql);

} // namespace orvane::issue_list
