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

// An authenticated sign-in call answered from another origin than the site's:
// the site sent the request on by a redirect, and whatever answered there
// never saw the credential (it goes only to the site itself). Nothing that
// answer says is taken as the user.
class SignInRedirected : public SignInFailure
{
public:
    explicit SignInRedirected(QString target);
    // The origin that answered.
    const QString &target() const { return m_target; }
    // The words a user reads, naming that origin.
    static QString words(const QString &target);

private:
    QString m_target;
};

// Why a site probe found no Jira to sign in to. The base text keeps the
// markers the callers look for ("loginThroughSSO", "No required SSL
// certificate was sent").
class SiteProbeFailure : public SignInFailure
{
public:
    enum class Problem {
        NoAnswer,          // nothing answered: reason "refused", "unknownHost", "timedOut" or "other"
        ServerCertificate, // the site's certificate is not trusted: reason "selfSigned", "expired",
                           // "notYetValid", "wrongName", "untrustedIssuer", "revoked" or "other"
        ClientCertificate, // the site asks for a client certificate
        NoHttps,           // the server answers, but not over https (it speaks plain http)
        NotJira,           // something answered (status, 0 for a redirect not followed), not Jira
        WebSignInOnly,     // Jira without its server information: sign in through its web page
        SiteFailed,        // the site answered with its own failure (5xx, 408, 429): status, the answer kept
    };
    SiteProbeFailure(Problem problem, QString reason, int status, const QString &text,
                     std::optional<ApiResponse> response = std::nullopt)
        : SignInFailure(text, std::move(response)), m_problem(problem), m_reason(std::move(reason)), m_status(status)
    {
    }
    Problem problem() const { return m_problem; }
    const QString &reason() const { return m_reason; }
    int status() const { return m_status; }
    // The transport's words for what happened (for the log); may be empty.
    QString detail;
    // The site a redirect from the typed address led to, where this failed;
    // empty when the typed address itself failed.
    QString reachedSite;

private:
    Problem m_problem;
    QString m_reason;
    int m_status = 0;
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
    // Where the reply came from after redirects, without the resource's path
    // (scheme, host, port and any context path): the site that answered.
    QString answeredSite;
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
    // presenting `certificate` (a plain one without). Only Jira's answer
    // resolves: a JSON object that names a Jira version and carries
    // "baseUrl". Otherwise it fails with a SiteProbeFailure: a success without
    // data, or Jira's version without "baseUrl", is WebSignInOnly
    // ("loginThroughSSO"); any other reply (an HTML page, any other JSON, an
    // error status, a redirect that is not followed) is NotJira with its
    // status; no answer, a refused server certificate and a demanded client
    // certificate say so.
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

    // The words-free reason a server certificate was refused, from the TLS
    // layer's errors (QSslError::SslError values): see SiteProbeFailure.
    static QString certificateReason(const QList<int> &sslErrors);
    // A Jira version as server information gives it ("9.12.2", "1001.0.0-SNAPSHOT").
    static bool isJiraVersion(const QString &version);

    // Jira Cloud: the URL's host (lower-cased) is the Cloud domain or one of its
    // sub-domains.
    static bool isCloudSite(const QString &url);
};

} // namespace orvane::network
