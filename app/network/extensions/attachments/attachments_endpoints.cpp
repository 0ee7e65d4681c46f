#include "app/network/extensions/attachments/attachments_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(AttachmentsEndpoints value)
{
    return endpointName(u"AttachmentsEndpoints", value == AttachmentsEndpoints::deleteAttachment
                                                      ? u"deleteAttachment"
                                                      : u"uploadAttachment");
}

QString getStringPresentation(AttachmentsEndpoints value, const QString &baseUrl, const std::optional<QString> &id,
                              const std::optional<QString> &issueKey)
{
    if (value == AttachmentsEndpoints::deleteAttachment)
        return baseUrl + u"/rest/api/2/attachment/"_s + pathArg(id);
    return baseUrl + u"/rest/api/2/issue/"_s + pathArg(issueKey) + u"/attachments"_s;
}

} // namespace orvane::network
