#include "app/network/extensions/comments/comments_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(CommentsEndpoints value)
{
    switch (value) {
    case CommentsEndpoints::getComments:
        return endpointName(u"CommentsEndpoints", u"getComments");
    case CommentsEndpoints::deleteComment:
        return endpointName(u"CommentsEndpoints", u"deleteComment");
    case CommentsEndpoints::editComment:
        return endpointName(u"CommentsEndpoints", u"editComment");
    case CommentsEndpoints::getAllVisibility:
        return endpointName(u"CommentsEndpoints", u"getAllVisibility");
    case CommentsEndpoints::getCannedResponse:
        return endpointName(u"CommentsEndpoints", u"getCannedResponse");
    case CommentsEndpoints::addComment:
        return endpointName(u"CommentsEndpoints", u"addComment");
    }
    return {};
}

std::optional<QString> commentProjectKey(const std::optional<QString> &issueKey)
{
    if (!issueKey)
        return std::nullopt;
    const qsizetype dash = issueKey->indexOf(u'-');
    return dash < 0 ? *issueKey : issueKey->left(dash);
}

QString getStringPresentation(CommentsEndpoints value, const QString &baseUrl, const std::optional<QString> &issueKey,
                              const std::optional<QString> &id, const std::optional<QString> &query)
{
    switch (value) {
    case CommentsEndpoints::getComments:
        return endpointUrl(baseUrl, u"/rest/api/2/issue/{0}/comment?expand=renderedBody,properties.sd.public.comment"_s,
                           {pathArg(issueKey)});
    case CommentsEndpoints::deleteComment:
    case CommentsEndpoints::editComment:
        return endpointUrl(baseUrl, u"/rest/api/2/issue/{0}/comment/{1}"_s, {pathArg(issueKey), pathArg(id)});
    case CommentsEndpoints::getAllVisibility:
        return endpointUrl(baseUrl, u"/rest/projectconfig/latest/roles/{0}"_s, {pathArg(commentProjectKey(issueKey))});
    case CommentsEndpoints::getCannedResponse:
        return withQuery(endpointUrl(baseUrl, u"/rest/servicedesk/canned-responses/1/search/{0}"_s,
                                     {pathArg(commentProjectKey(issueKey))}),
                         {{u"query"_s, query.value_or(u"null"_s)}});
    case CommentsEndpoints::addComment:
        return endpointUrl(baseUrl, u"/rest/api/2/issue/{0}/comment"_s, {pathArg(issueKey)});
    }
    return baseUrl;
}

} // namespace orvane::network
