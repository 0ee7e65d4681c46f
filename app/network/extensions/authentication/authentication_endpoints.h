#pragma once

// The paths of the sign-in steps. Each is asked on a site that is not (yet)
// the current account's, so the base URL is always given by the caller.

#include <QString>

namespace orvane::network {

enum class AuthenticationEndpoints {
    serverInfo,        // "/rest/api/2/serverInfo"
    userByAccountId,   // "/rest/api/2/user?accountId=" + user
    userByUsername,    // "/rest/api/2/user?username=" + user
    session,           // "/rest/auth/1/session"
    currentUser,       // "/rest/gadget/1.0/currentUser"
    customerModels,    // "/rest/servicedesk/1/customer/models"
};

// "AuthenticationEndpoints.session".
QString toString(AuthenticationEndpoints value);

// The base URL followed by the value's path; `user` (the two user look-ups
// only) goes into the query percent-encoded.
QString getStringPresentation(AuthenticationEndpoints value, const QString &baseUrl, const QString &user = {});

} // namespace orvane::network
