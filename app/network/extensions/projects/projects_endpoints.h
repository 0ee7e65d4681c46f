#pragma once

// Paths of the project requests.

#include <QString>

#include <optional>

namespace orvane::network {

enum class ProjectsEndpoints {
    getProjectEditHtml,
    getProjectsTypesMetaDataV9,
    getProjectIssueTypes,
    getProject,
    getProjects,
    getProjectsTypes,
    getListOfProjectsInCloudUsingIds,
    getListOfProjectsInCloud,
};

// "ProjectsEndpoints.getProjects".
QString toString(ProjectsEndpoints value);

// The base URL followed by the value's path. `projectId` goes in as one
// percent-encoded path segment (absent: "null"); `listOfIdsInQueryParameter`
// is the id query built by ProjectsApiCalls::idsQuery, spliced as given.
QString getStringPresentation(ProjectsEndpoints value, const QString &baseUrl,
                              const std::optional<QString> &listOfIdsInQueryParameter = std::nullopt,
                              const std::optional<QString> &projectId = std::nullopt);

} // namespace orvane::network
