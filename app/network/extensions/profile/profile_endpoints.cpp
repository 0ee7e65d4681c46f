#include "app/network/extensions/profile/profile_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(ProfileEndpoints value)
{
    switch (value) {
    case ProfileEndpoints::updateUserProfile:
        return endpointName(u"ProfileEndpoints", u"updateUserProfile");
    case ProfileEndpoints::updateUserPassword:
        return endpointName(u"ProfileEndpoints", u"updateUserPassword");
    }
    return {};
}

QString getStringPresentation(ProfileEndpoints value, const QString &baseUrl,
                              std::optional<EnvironmentType> environmentType, const std::optional<QString> &username)
{
    switch (value) {
    case ProfileEndpoints::updateUserProfile:
        return endpointUrl(baseUrl, u"/rest/api/2/myself"_s);
    case ProfileEndpoints::updateUserPassword:
        if (isCloudEnvironment(environmentType))
            return withQuery(endpointUrl(baseUrl, u"/rest/api/2/user/password"_s),
                             {{u"username"_s, username.value_or(u"null"_s)}});
        return endpointUrl(baseUrl, u"/rest/api/2/myself/password"_s);
    }
    return baseUrl;
}

} // namespace orvane::network
