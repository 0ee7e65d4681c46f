#pragma once

// Changes the signed-in user's profile (e-mail address and display name, sent
// with the password) and password.

#include "app/core/json/json.h"
#include "app/network/responses/jira_user.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

namespace orvane::network {

class ProfileApiCalls
{
public:
    // PUT /rest/api/2/myself with {"emailAddress", "displayName", "password"}
    // (absent values as null). The changed user; a refusal or no answer fails
    // with a CallbackError holding the reason in words, the status and Jira's
    // texts per field.
    static QCoro::Task<responses::jira_user::JiraUser> updateUserProfile(std::optional<QString> emailAddress,
                                                                         std::optional<QString> displayName,
                                                                         std::optional<QString> password);

    // PUT the password change ({"password", "currentPassword"} as given). Cloud
    // or Data Center follows the site URL, not the account's flag. Completes
    // without a value; a refusal fails like updateUserProfile.
    static QCoro::Task<void> updatePassword(QString siteUrl, QString username, json::JsonValue passwords);
};

} // namespace orvane::network
