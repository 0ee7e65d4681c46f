#include "app/network/extensions/remote_links/remote_links_api_calls.h"

#include "app/network/data_models/endpoint_url.h"
#include "app/network/data_models/environment_type.h"
#include "app/network/extensions/issues/issues_endpoints.h"
#include "app/network/extensions/remote_links/remote_links_endpoints.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

bool RemoteLinksApiCalls::isValidLinkUrl(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return (scheme == u"http"_s || scheme == u"https"_s) && !parsed.host().isEmpty();
}

json::JsonValue RemoteLinksApiCalls::remoteLinkBody(const QString &url, const QString &title, const QString &summary)
{
    const QString link = url.trimmed();
    const QString text = title.trimmed();
    json::ObjectWriter object;
    object.add("url", link).add("title", text.isEmpty() ? link : text);
    if (!summary.trimmed().isEmpty())
        object.add("summary", summary.trimmed());
    json::ObjectWriter body;
    body.add("object", std::move(object).build());
    return std::move(body).build();
}

ApiService::Result<RemoteLinksApiCalls::Created> RemoteLinksApiCalls::addRemoteLink(QString issueKey, QString url,
                                                                                    QString title, QString summary)
{
    using Result = Either<ErrorDataModel, Created>;
    if (!isIssueKeyOrId(issueKey) || !isValidLinkUrl(url)) {
        ErrorDataModel invalid;
        invalid.statusCode = 400;
        invalid.message = isValidLinkUrl(url) ? u"Invalid issue key: "_s + issueKey
                                              : u"The URL must start with http:// or https:// and name a host."_s;
        co_return Result(Left(std::move(invalid)));
    }
    const QString endpoint =
        getStringPresentation(RemoteLinksEndpoints::addRemoteLink, currentBaseUrl(), issueKey, currentEnvironmentType());
    RequestBody body = remoteLinkBody(url, title, summary);
    const std::function<Created(const json::JsonValue &)> read = [](const json::JsonValue &v) {
        Created created;
        if (v.node().isObject()) {
            created.id = v.node().optInt("id");
            created.self = v.node().optText("self");
        }
        return created;
    };
    co_return co_await ApiService::postRequest<Created>(endpoint, read, std::move(body));
}

ApiService::Result<QList<responses::remote_link::RemoteLink>> RemoteLinksApiCalls::getRemoteLinks(QString issueKey)
{
    using responses::remote_link::RemoteLink;
    using Result = Either<ErrorDataModel, QList<RemoteLink>>;
    if (!isIssueKeyOrId(issueKey)) {
        ErrorDataModel invalid;
        invalid.statusCode = 400;
        invalid.message = u"Invalid issue key: "_s + issueKey;
        co_return Result(Left(std::move(invalid)));
    }
    const QString endpoint =
        getStringPresentation(RemoteLinksEndpoints::getRemoteLinks, currentBaseUrl(), issueKey, currentEnvironmentType());
    auto read = co_await ApiService::getList<std::optional<RemoteLink>>(
        endpoint, [](const json::Node &n) { return RemoteLink::entryFromJson(n); });
    if (read.isLeft())
        co_return Result(Left(read.leftValue()));
    QList<RemoteLink> links;
    for (const auto &entry : std::as_const(read.rightValue()))
        if (entry)
            links.push_back(*entry);
    co_return Result(Right(std::move(links)));
}

} // namespace orvane::network
