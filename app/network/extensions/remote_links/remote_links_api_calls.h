#pragma once

// An issue's web links: adding one and reading the list.

#include "app/network/app_service/api_service.h"
#include "app/network/responses/remote_link.h"

#include <QString>

namespace orvane::network {

class RemoteLinksApiCalls
{
public:
    // The id Jira gives the new link.
    struct Created {
        std::optional<qint64> id;
        std::optional<QString> self;
        friend bool operator==(const Created &, const Created &) = default;
    };

    // Only an http or https address with a host is a link.
    static bool isValidLinkUrl(const QString &url);
    // {"object": {"url", "title": the text, else the URL, "summary" when given}}.
    static json::JsonValue remoteLinkBody(const QString &url, const QString &title, const QString &summary);

    // POST the link to "/rest/api/3/issue/{key}/remotelink" (Cloud) or
    // "/rest/api/2/…" (Data Center). An address that is not a link, or an
    // issue key that is neither "ABC-12" nor digits, gives a left side (400)
    // without a request; 400, 401 and 404 give Jira's error.
    static ApiService::Result<Created> addRemoteLink(QString issueKey, QString url, QString title, QString summary);

    // GET the same path: the issue's web links, in the site's order. An
    // issue key that is neither "ABC-12" nor digits gives a left side (400)
    // without a request.
    static ApiService::Result<QList<responses::remote_link::RemoteLink>> getRemoteLinks(QString issueKey);
};

} // namespace orvane::network
