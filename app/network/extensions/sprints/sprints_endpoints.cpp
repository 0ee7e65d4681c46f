#include "app/network/extensions/sprints/sprints_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(SprintsEndpoints value)
{
    static const char16_t *const names[] = {u"removeSprint", u"setSprintValue", u"deleteSprint",
                                            u"setSprint",    u"updateSprint",   u"startSprint"};
    return endpointName(u"SprintsEndpoints", names[static_cast<int>(value)]);
}

QString getStringPresentation(SprintsEndpoints value, const QString &baseUrl, const std::optional<QString> &boardId,
                              const std::optional<QString> &sprintId)
{
    switch (value) {
    case SprintsEndpoints::removeSprint:
    case SprintsEndpoints::setSprintValue:
        return endpointUrl(baseUrl, u"/rest/greenhopper/1.0/sprint/rank"_s);
    case SprintsEndpoints::deleteSprint:
    case SprintsEndpoints::setSprint:
    case SprintsEndpoints::updateSprint:
        return endpointUrl(baseUrl, u"/rest/greenhopper/1.0/sprint/{0}"_s, {pathArg(boardId)});
    case SprintsEndpoints::startSprint:
        return endpointUrl(baseUrl, u"/rest/greenhopper/1.0/sprint/{0}/start"_s, {pathArg(sprintId)});
    }
    return baseUrl;
}

} // namespace orvane::network
