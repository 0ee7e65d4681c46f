#pragma once

// Reading Jira projects: the project list, one project, the project types,
// the project and issue-type lists of the create form on Data Center 9 and
// later, the quick-create form's first field and Cloud's project search.
//
// Calls named "raw" resolve to the ApiResponse whether the request succeeded
// or failed (nothing when no reply came). Calls fail by throwing CallbackError.

#include "app/network/app_service/api_service.h"
#include "app/network/responses/all_projects_response.h"
#include "app/network/responses/issue_parts.h"
#include "app/network/responses/project_meta_data.h"
#include "app/network/responses/project_type_response.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace orvane::network {

class ProjectsApiCalls
{
public:
    // With expand "description,lead,url,projectKeys"; fails with the failure text.
    static QCoro::Task<QList<responses::all_projects_response::AllProjects>> getProjects(QString className);
    // The same reply whole, the projects left out of it included.
    static QCoro::Task<responses::all_projects_response::AllProjectsResponse> getProjectsPage(QString className);
    static QCoro::Task<QVariant> getProject(QString projectId); // raw
    static ApiService::Result<responses::issue_parts::Project> getProjectUsingNewApiService(QString projectId);
    // Fails with the failure text.
    static QCoro::Task<QList<responses::project_type_response::AllTypes>> getProjectsTypes();
    // Fails with the failure text.
    static QCoro::Task<QList<responses::project_meta_data::ProjectMetaData>> getProjectsTypesMetaDataV9();
    // The project's issue types (up to 1000, one request); empty when the request fails.
    static QCoro::Task<QList<responses::project_meta_data::Issuetypes>> getProjectIssueTypes(QString projectId);
    // The same list; nothing when the request or its reading fails.
    static QCoro::Task<std::optional<QList<responses::project_meta_data::Issuetypes>>>
    tryProjectIssueTypes(QString projectId);
    // The "editHtml" of the quick-create form's first field; nothing when the
    // body has none or the request fails.
    static QCoro::Task<std::optional<QString>> getProjectEditHtml();
    // Cloud's project search for the given ids (raw).
    static QCoro::Task<QVariant> getListOfProjectsInCloudUsingIds(QStringList ids);
    // The first 50 Cloud projects by name (raw).
    static QCoro::Task<QVariant> getListOfProjectsInCloud();

    // "id=1&id=2&id=3": each id read as an integer and written back in decimal;
    // absent when one is not an integer.
    static std::optional<QString> idsQuery(const QStringList &ids);
};

} // namespace orvane::network
