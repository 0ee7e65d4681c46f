#pragma once

// The requests of the sign-in flows: probing a site for Jira's server
// information, checking a user with the credentials being entered, confirming
// a web-view sign-in, reading the signed-in user and asking the service desk
// whether a user is a customer.
//
// They run on a sign-in client of their own and carry only the credentials
// being tested: never the current account's header, so a sign-in to a new site
// does not send another site's credential there. The GET steps are marked as
// sign-in steps, so the response router starts no recovery for them (except on
// a 307).
//
// Failures: a call fails with SignInFailure, whose `response` holds the failed
// reply (status and body) when there was one, and whose text is otherwise the
// reason ("loginThroughSSO", an error text, the router's text for an unknown
// status, or a connection failure naming "SocketException").

#include "app/network/app_service/api_service.h"
#include "app/network/responses/jira_user.h"
#include "app/network/service_desk_responses/customer_check_response.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace orvane::network {

class SignInFailure : public CallbackError
{
public:
    explicit SignInFailure(const QString &text, std::optional<ApiResponse> response = std::nullopt)
        : CallbackError(text), m_response(std::move(response))
    {
    }
    const std::optional<ApiResponse> &response() const { return m_response; }

private:
    std::optional<ApiResponse> m_response;
};

// The client certificate chosen for a site probe: the connection presenting it
// and what links it to the site once the probe succeeded.
struct SignInCertificate {
    HttpClientAdapter connection;
    std::function<void(const QString &url)> link;
};

// The reply of a site probe.
struct ServerInfoValidation {
    json::JsonValue response; // the server-information body
    QString redirectedURL;    // origin of the redirect target; empty without a redirect
};

// The reply of the current-user resource.
struct CurrentUserInfo {
    json::JsonValue data;
    QString accountId; // from "x-aaccountid"; empty when missing or "anonymous"
};

class AuthenticateUser
{
public:
    // The sign-in client as the last probe left it (a plain one at first).
    static HttpClient client();
    // Back to a plain sign-in client (the state at process start).
    static void resetClient();

    // GET url + "/rest/api/2/serverInfo" without any account credential, with
    // "Cookie" when `cookie` is not empty. Replaces the sign-in client by one
    // presenting `certificate` (a plain one without). A success without data,
    // or a JSON object without "baseUrl", fails with "loginThroughSSO"; a body
    // that is not a JSON object (an HTML page) fails with another text.
    static QCoro::Task<ServerInfoValidation> validateURLServerInfo(QString url, QString cookie,
                                                                  std::optional<SignInCertificate> certificate = {});

    // GET the user by accountId on a Cloud site, by username elsewhere, with the
    // given headers as the only credential. True when an HTML page came back (a
    // captcha or single-sign-on page), else the user.
    static QCoro::Task<std::variant<bool, responses::jira_user::JiraUser>>
    checkUserValidity(QString baseUrl, QString user, HeaderMap headers);

    // GET baseUrl + "/rest/auth/1/session" with the given headers.
    static QCoro::Task<responses::jira_user::JiraUser> authenticateUserSession(QString baseUrl, HeaderMap headers);

    // GET baseUrl + "/rest/gadget/1.0/currentUser" with the given headers. A
    // success other than 200 fails with the empty text; a failed request with
    // "Error, Try Again".
    static QCoro::Task<CurrentUserInfo> getUserViaAccountId(QString baseUrl, HeaderMap headers);

    // POST {"models": ["user"]} to baseUrl + "/rest/servicedesk/1/customer/models"
    // with "Authorization": Basic user:password.
    static QCoro::Task<models::service_desk::CustomerCheck> checkCustomer(QString baseUrl, QString user,
                                                                          QString password);

    // Jira Cloud: the URL's host (lower-cased) is the Cloud domain or one of its
    // sub-domains.
    static bool isCloudSite(const QString &url);
};

} // namespace orvane::network
