#include "app/network/extensions/element_connect/element_connect_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(ElementConnectEndpoints value)
{
    static const char16_t *const names[] = {u"getInsight", u"getInsightFieldsData", u"getOptions",
                                            u"getConfiguration"};
    return endpointName(u"ElementConnectEndpoints", names[static_cast<int>(value)]);
}

QString getStringPresentation(ElementConnectEndpoints value, const QString &baseUrl, const ElementConnectArgs &args)
{
    switch (value) {
    case ElementConnectEndpoints::getInsight:
        if (isCloudEnvironment(args.environmentType))
            return endpointUrl(baseUrl, u"/gateway/api/jsm/insight/workspace/{0}/v1/object/{1}"_s,
                               {pathArg(args.workspaceId), pathArg(args.id)});
        return endpointUrl(baseUrl, u"/rest/insight/1.0/object/{0}"_s, {pathArg(args.insightKey)});
    case ElementConnectEndpoints::getInsightFieldsData:
        return endpointUrl(baseUrl, u"/rest/graphql/1"_s);
    case ElementConnectEndpoints::getOptions:
        return endpointUrl(baseUrl, u"/rest/nfeed/3.0/nFeed/field/input/options"_s);
    case ElementConnectEndpoints::getConfiguration:
        return endpointUrl(baseUrl, u"/rest/nfeed/3.0/nFeed/field/input/configuration?viewType=EDIT"_s) +
               args.nFieldKey.value_or(u"null"_s);
    }
    return baseUrl;
}

} // namespace orvane::network
