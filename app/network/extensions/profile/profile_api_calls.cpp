#include "app/network/extensions/profile/profile_api_calls.h"

#include "app/app_util/common_functions.h"
#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/profile/profile_endpoints.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

// The short error text of a value: a response by its status, anything else
// by its text.
QString shortText(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<ApiResponse>())
        return CommonFunctions::checkApiError(u"Bad response: status "_s +
                                              QString::number(value.value<ApiResponse>().statusCode));
    return CommonFunctions::checkApiError(valueText(value));
}

// The error mapping of both calls: the short text for the failed response.
// Called again with the text it threw, it throws that text unchanged.
QVariant failWithShortText(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QString>())
        throw CallbackError(value.toString());
    throw CallbackError(shortText(value));
}

QVariant profilePassOn(const QVariant &value) { return value; }

ApiResponse responseOrFail(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<ApiResponse>())
        throw CallbackError(shortText(value));
    return value.value<ApiResponse>();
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
    options.onErrorCallbackFunction = failWithShortText;
    const QVariant result =
        co_await ApiService::put(getStringPresentation(ProfileEndpoints::updateUserProfile, currentBaseUrl()), options);
    const ApiResponse response = responseOrFail(result);
    if (response.statusCode < 200 || response.statusCode > 299)
        throw CallbackError(shortText(result));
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
    options.onErrorCallbackFunction = failWithShortText;
    const QVariant result = co_await ApiService::put(
        getStringPresentation(ProfileEndpoints::updateUserPassword, currentBaseUrl(), environment, username), options);
    const ApiResponse response = responseOrFail(result);
    if (response.statusCode < 200 || response.statusCode > 299)
        throw CallbackError(shortText(result));
}

} // namespace orvane::network
