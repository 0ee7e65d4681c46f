#include "app/network/extensions/epics/epics_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(EpicsEndpoints value)
{
    return endpointName(u"EpicsEndpoints", value == EpicsEndpoints::addEpic ? u"addEpic" : u"removeEpic");
}

QString getStringPresentation(EpicsEndpoints value, const QString &baseUrl, const std::optional<QString> &epicValue)
{
    if (value == EpicsEndpoints::addEpic)
        return endpointUrl(baseUrl, u"/rest/greenhopper/1.0/epics/{0}/add"_s, {pathArg(epicValue)});
    return endpointUrl(baseUrl, u"/rest/greenhopper/1.0/epics/remove"_s);
}

} // namespace orvane::network
