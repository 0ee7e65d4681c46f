#include "app/network/extensions/projects/projects_api_calls.h"

#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/projects/projects_endpoints.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

using responses::all_projects_response::AllProjects;
using responses::all_projects_response::AllProjectsResponse;
using responses::issue_parts::Project;
using responses::project_meta_data::Issuetypes;
using responses::project_meta_data::ProjectMetaData;
using responses::project_type_response::AllTypes;
using responses::project_type_response::ProjectTypeResponse;

namespace {

QVariant projectsReturnArgument(const QVariant &value) { return value; }

json::JsonValue bodyJson(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<ApiResponse>())
        throw CallbackError(u"not a response: "_s + valueText(value));
    auto parsed = json::JsonValue::parse(value.value<ApiResponse>().body);
    if (parsed.isLeft())
        throw CallbackError(parsed.leftValue().toString());
    return std::move(parsed).rightValue();
}

// One GET of the family whose success callback reads the body with `read`.
// `onError` decides what a failure does; with `fallback` a failure (or no
// reply) gives that value, without one the call fails.
template <class T>
QCoro::Task<T> readBody(QString url, std::optional<QString> className, std::function<T(const json::JsonValue &)> read,
                        std::optional<T> fallback, QList<QPair<QString, QString>> query = {})
{
    auto value = std::make_shared<std::optional<T>>();
    GetOptions o;
    o.className = className;
    o.queryParameters = query;
    if (fallback)
        o.onErrorCallbackFunction = [](const QVariant &) -> QVariant { return QVariant(); };
    else
        o.onErrorCallbackFunction = &ApiService::throwFailureText;
    o.reasonWithoutResponse = !fallback;
    auto onSuccess = [value, read](const QVariant &v) -> QVariant {
        if (v.metaType() != QMetaType::fromType<ApiResponse>())
            return QVariant();
        try {
            *value = read(bodyJson(v));
        } catch (const json::JsonError &e) {
            throw CallbackError(e.toString());
        }
        return QVariant();
    };
    try {
        co_await ApiService::get(url, onSuccess, o);
    } catch (const CallbackError &) {
        if (!fallback)
            throw;
    }
    if (*value)
        co_return std::move(**value);
    if (fallback)
        co_return std::move(*fallback);
    throw CallbackError(u"SocketException: no response from "_s + url);
}

// Reads Jira's bare array wrapped under `key`, as the list models expect it.
json::JsonValue wrapped(std::string_view key, const json::JsonValue &body)
{
    json::ObjectWriter w;
    w.add(key, body);
    return std::move(w).build();
}

QCoro::Task<QVariant> raw(QString url, std::optional<QString> className)
{
    GetOptions o;
    o.className = className;
    o.onErrorCallbackFunction = &projectsReturnArgument;
    co_return co_await ApiService::get(url, &projectsReturnArgument, o);
}

// The issue types of a project's issue-type page ({"values": [...]}).
QList<Issuetypes> projectIssueTypesOf(const json::JsonValue &body)
{
    body.node().expect(json::Kind::Object);
    return body.node().optList("values", &Issuetypes::fromJson).value_or(QList<Issuetypes>{});
}

} // namespace

QCoro::Task<QList<AllProjects>> ProjectsApiCalls::getProjects(QString className)
{
    const auto page = co_await getProjectsPage(std::move(className));
    co_return page.allProjects.value_or(QList<AllProjects>{});
}

QCoro::Task<AllProjectsResponse> ProjectsApiCalls::getProjectsPage(QString className)
{
    QList<QPair<QString, QString>> query;
    query.append({u"expand"_s, u"description,lead,url,projectKeys"_s});
    co_return co_await readBody<AllProjectsResponse>(
        getStringPresentation(ProjectsEndpoints::getProjects, currentBaseUrl()), className,
        [](const json::JsonValue &body) {
            const json::JsonValue w = wrapped("allProjects", body);
            return AllProjectsResponse::fromJson(w.node());
        },
        std::nullopt, query);
}

QCoro::Task<QVariant> ProjectsApiCalls::getProject(QString projectId)
{
    co_return co_await raw(getStringPresentation(ProjectsEndpoints::getProject, currentBaseUrl(), std::nullopt, projectId),
                           std::nullopt);
}

ApiService::Result<Project> ProjectsApiCalls::getProjectUsingNewApiService(QString projectId)
{
    co_return co_await ApiService::getRequest<Project>(
        getStringPresentation(ProjectsEndpoints::getProject, currentBaseUrl(), std::nullopt, projectId),
        &Project::fromJson);
}

QCoro::Task<QList<AllTypes>> ProjectsApiCalls::getProjectsTypes()
{
    co_return co_await readBody<QList<AllTypes>>(
        getStringPresentation(ProjectsEndpoints::getProjectsTypes, currentBaseUrl()), u"JiraRepositories"_s,
        [](const json::JsonValue &body) {
            const json::JsonValue w = wrapped("allTypes", body);
            return ProjectTypeResponse::fromJson(w.node()).allTypes.value_or(QList<AllTypes>{});
        },
        std::nullopt);
}

QCoro::Task<QList<ProjectMetaData>> ProjectsApiCalls::getProjectsTypesMetaDataV9()
{
    co_return co_await readBody<QList<ProjectMetaData>>(
        getStringPresentation(ProjectsEndpoints::getProjectsTypesMetaDataV9, currentBaseUrl()), u"CreateScreenBloc"_s,
        [](const json::JsonValue &body) { return body.node().items(&ProjectMetaData::fromJson); }, std::nullopt);
}

QCoro::Task<QList<Issuetypes>> ProjectsApiCalls::getProjectIssueTypes(QString projectId)
{
    co_return co_await readBody<QList<Issuetypes>>(
        getStringPresentation(ProjectsEndpoints::getProjectIssueTypes, currentBaseUrl(), std::nullopt, projectId),
        u"CreateScreenBloc"_s,
        projectIssueTypesOf,
        QList<Issuetypes>{});
}

QCoro::Task<std::optional<QList<Issuetypes>>> ProjectsApiCalls::tryProjectIssueTypes(QString projectId)
{
    try {
        co_return co_await readBody<QList<Issuetypes>>(
            getStringPresentation(ProjectsEndpoints::getProjectIssueTypes, currentBaseUrl(), std::nullopt, projectId),
            u"CreateScreenBloc"_s,
            projectIssueTypesOf,
            std::nullopt);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> ProjectsApiCalls::getProjectEditHtml()
{
    co_return co_await readBody<std::optional<QString>>(
        getStringPresentation(ProjectsEndpoints::getProjectEditHtml, currentBaseUrl()), u"CreateScreenBloc"_s,
        [](const json::JsonValue &body) -> std::optional<QString> {
            if (!body.node().isObject())
                return std::nullopt;
            std::optional<QString> html;
            body.node().with("fields", [&](const json::Node &fields) {
                if (fields.isList() && fields.size() > 0) {
                    bool first = true;
                    fields.items([&](const json::Node &f) {
                        if (first && f.isObject())
                            html = f.optText("editHtml").value_or(QString());
                        first = false;
                        return 0;
                    });
                }
            });
            if (html && html->isEmpty())
                return std::nullopt;
            return html;
        },
        std::optional<QString>{});
}

std::optional<QString> ProjectsApiCalls::idsQuery(const QStringList &ids)
{
    QStringList parts;
    for (const auto &id : ids) {
        bool ok = false;
        const qlonglong n = id.toLongLong(&ok, 10);
        if (!ok)
            return std::nullopt;
        parts << u"id="_s + QString::number(n);
    }
    return parts.join(u'&');
}

QCoro::Task<QVariant> ProjectsApiCalls::getListOfProjectsInCloudUsingIds(QStringList ids)
{
    const auto query = idsQuery(ids);
    if (!query)
        throw CallbackError(u"Project ids must be integers: "_s + ids.join(u", "_s));
    co_return co_await raw(getStringPresentation(ProjectsEndpoints::getListOfProjectsInCloudUsingIds, currentBaseUrl(),
                                                 *query),
                           u"Tempo Timesheets Screen"_s);
}

QCoro::Task<QVariant> ProjectsApiCalls::getListOfProjectsInCloud()
{
    co_return co_await raw(getStringPresentation(ProjectsEndpoints::getListOfProjectsInCloud, currentBaseUrl()),
                           u"Plan Time Screen"_s);
}

} // namespace orvane::network
