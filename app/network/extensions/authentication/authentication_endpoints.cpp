#include "app/network/extensions/authentication/authentication_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(AuthenticationEndpoints value)
{
    switch (value) {
    case AuthenticationEndpoints::serverInfo:
        return endpointName(u"AuthenticationEndpoints", u"serverInfo");
    case AuthenticationEndpoints::userByAccountId:
        return endpointName(u"AuthenticationEndpoints", u"userByAccountId");
    case AuthenticationEndpoints::userByUsername:
        return endpointName(u"AuthenticationEndpoints", u"userByUsername");
    case AuthenticationEndpoints::session:
        return endpointName(u"AuthenticationEndpoints", u"session");
    case AuthenticationEndpoints::currentUser:
        return endpointName(u"AuthenticationEndpoints", u"currentUser");
    case AuthenticationEndpoints::customerModels:
        return endpointName(u"AuthenticationEndpoints", u"customerModels");
    }
    return {};
}

QString getStringPresentation(AuthenticationEndpoints value, const QString &baseUrl, const QString &user)
{
    switch (value) {
    case AuthenticationEndpoints::serverInfo:
        return baseUrl + u"/rest/api/2/serverInfo"_s;
    case AuthenticationEndpoints::userByAccountId:
        return withQuery(baseUrl + u"/rest/api/2/user"_s, {{u"accountId"_s, user}});
    case AuthenticationEndpoints::userByUsername:
        return withQuery(baseUrl + u"/rest/api/2/user"_s, {{u"username"_s, user}});
    case AuthenticationEndpoints::session:
        return baseUrl + u"/rest/auth/1/session"_s;
    case AuthenticationEndpoints::currentUser:
        return baseUrl + u"/rest/gadget/1.0/currentUser"_s;
    case AuthenticationEndpoints::customerModels:
        return baseUrl + u"/rest/servicedesk/1/customer/models"_s;
    }
    return baseUrl;
}

} // namespace orvane::network
