#include "app/network/extensions/profile/profile_api_calls.h"

#include "app/app_util/common_functions.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/profile/profile_endpoints.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

QVariant profilePassOn(const QVariant &value) { return value; }

// The answer of a change the site took; a refusal (or no answer) fails with
// its reason in words, its status and Jira's texts per field.
ApiResponse acceptedOrFail(const QVariant &value)
{
    const auto response = responseIn(value);
    if (!response || response->statusCode < 200 || response->statusCode > 299)
        throw failureError(value);
    return *response;
}

} // namespace

QCoro::Task<responses::jira_user::JiraUser> ProfileApiCalls::updateUserProfile(std::optional<QString> emailAddress,
                                                                              std::optional<QString> displayName,
                                                                              std::optional<QString> password)
{
    json::ObjectWriter body;
    body.add("emailAddress", emailAddress).add("displayName", displayName).add("password", password);
    PutOptions options;
    options.className = u"JiraRepositories"_s;
    options.data = std::move(body).build();
    options.isPostDataRequired = false; // the body holds the password
    options.onSuccessCallbackFunction = profilePassOn;
    options.onErrorCallbackFunction = mapping::failWithReason();
    options.reasonWithoutResponse = true; // no answer in time, or a dropped connection, told as such
    const QVariant result =
        co_await ApiService::put(getStringPresentation(ProfileEndpoints::updateUserProfile, currentBaseUrl()), options);
    const ApiResponse response = acceptedOrFail(result);
    auto doc = json::JsonValue::parse(response.body);
    if (doc.isLeft())
        throw CallbackError(doc.leftValue().toString());
    co_return responses::jira_user::JiraUser::fromJson(doc.rightValue().node());
}

QCoro::Task<void> ProfileApiCalls::updatePassword(QString siteUrl, QString username, json::JsonValue passwords)
{
    const auto environment = environmentTypeFor(CommonFunctions::isCloud(siteUrl));
    PutOptions options;
    options.className = u"ChangePassword"_s;
    options.data = std::move(passwords);
    options.isPostDataRequired = false; // the body holds both passwords
    options.onSuccessCallbackFunction = profilePassOn;
    options.onErrorCallbackFunction = mapping::failWithReason();
    options.reasonWithoutResponse = true; // no answer in time, or a dropped connection, told as such
    const QVariant result = co_await ApiService::put(
        getStringPresentation(ProfileEndpoints::updateUserPassword, currentBaseUrl(), environment, username), options);
    acceptedOrFail(result);
}

} // namespace orvane::network
