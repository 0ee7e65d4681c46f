#include "app/network/extensions/projects/projects_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(ProjectsEndpoints value)
{
    static const char16_t *const names[] = {u"getProjectEditHtml", u"getProjectsTypesMetaDataV9",
                                            u"getProjectIssueTypes", u"getProject",
                                            u"getProjects", u"getProjectsTypes",
                                            u"getListOfProjectsInCloudUsingIds", u"getListOfProjectsInCloud"};
    return endpointName(u"ProjectsEndpoints", QStringView(names[int(value)]));
}

QString getStringPresentation(ProjectsEndpoints value, const QString &baseUrl,
                              const std::optional<QString> &listOfIdsInQueryParameter,
                              const std::optional<QString> &projectId)
{
    switch (value) {
    case ProjectsEndpoints::getProjectEditHtml:
        return baseUrl + u"/secure/QuickCreateIssue!default.jspa?decorator=none"_s;
    case ProjectsEndpoints::getProjectsTypesMetaDataV9:
    case ProjectsEndpoints::getProjects:
        return baseUrl + u"/rest/api/2/project"_s;
    case ProjectsEndpoints::getProjectIssueTypes:
        return baseUrl + u"/rest/api/2/issue/createmeta/"_s + pathArg(projectId) + u"/issuetypes?maxResults=1000"_s;
    case ProjectsEndpoints::getProject:
        return baseUrl + u"/rest/api/2/project/"_s + pathArg(projectId);
    case ProjectsEndpoints::getProjectsTypes:
        return baseUrl + u"/rest/api/2/project/type"_s;
    case ProjectsEndpoints::getListOfProjectsInCloudUsingIds:
        return baseUrl + u"/rest/api/3/project/search?"_s + listOfIdsInQueryParameter.value_or(u"null"_s);
    case ProjectsEndpoints::getListOfProjectsInCloud:
        return baseUrl + u"/rest/api/3/project/search?maxResults=50&orderBy=name&startAt=0"_s;
    }
    return baseUrl;
}

} // namespace orvane::network
