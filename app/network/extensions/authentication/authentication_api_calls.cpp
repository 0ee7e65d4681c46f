#include "app/network/extensions/authentication/authentication_api_calls.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/network/extensions/authentication/authentication_endpoints.h"

#include <QNetworkReply>
#include <QRegularExpression>
#include <QSslError>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

using responses::jira_user::JiraUser;

namespace {

const QString kClassName = u"AuthenticateUser"_s;

std::optional<HttpClient> &signInClient()
{
    static std::optional<HttpClient> client;
    return client;
}

// What the callbacks of one sign-in request learn: the failed reply the error
// callback saw first, and the value the success callback produced.
template <class T>
struct Outcome {
    std::optional<ApiResponse> failedResponse;
    std::optional<T> value;
    QString otherOrigin; // set when another origin answered
};

// The origin that answered, when a redirect took the request away from the
// origin it was sent to; empty otherwise.
QString otherOriginOf(const ApiResponse &response)
{
    const QUrl requested(response.requestUrl);
    const QUrl answered = response.finalUrl;
    if (!answered.isValid() || answered.host().isEmpty() || CommonFunctions::isSameOrigin(requested, answered))
        return QString();
    return answered.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

// Ends the call when another origin answered, whatever it said.
void refuseOtherOrigin(const QVariant &value, QString &otherOrigin)
{
    if (value.metaType() != QMetaType::fromType<ApiResponse>())
        return;
    const QString origin = otherOriginOf(value.value<ApiResponse>());
    if (origin.isEmpty())
        return;
    otherOrigin = origin;
    throw CallbackError(SignInRedirected::words(origin));
}

// The error callback of the sign-in steps: throws what it is given, keeping the
// first failed reply so that the call fails with the reply itself.
template <class T>
ResponseCallback throwingErrorCallback(std::shared_ptr<Outcome<T>> outcome)
{
    return [outcome](const QVariant &value) -> QVariant {
        if (!outcome->otherOrigin.isEmpty())
            throw CallbackError(SignInRedirected::words(outcome->otherOrigin));
        refuseOtherOrigin(value, outcome->otherOrigin);
        if (value.metaType() == QMetaType::fromType<ApiResponse>() && !outcome->failedResponse)
            outcome->failedResponse = value.value<ApiResponse>();
        throw CallbackError(valueText(value));
    };
}

// Runs one request of the family and turns its ending into the call's result.
template <class T>
QCoro::Task<T> finish(QCoro::Task<QVariant> request, std::shared_ptr<Outcome<T>> outcome, QString url)
{
    try {
        co_await std::move(request);
    } catch (const CallbackError &e) {
        if (!outcome->otherOrigin.isEmpty())
            throw SignInRedirected(outcome->otherOrigin);
        if (outcome->failedResponse)
            throw SignInFailure(outcome->failedResponse->toText(), outcome->failedResponse);
        throw SignInFailure(e.text());
    }
    if (!outcome->value)
        throw SignInFailure(u"SocketException: no response from "_s + url);
    co_return std::move(*outcome->value);
}

ApiResponse asResponse(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<ApiResponse>())
        throw CallbackError(u"not a response: "_s + valueText(value));
    return value.value<ApiResponse>();
}

json::JsonValue parseBody(const ApiResponse &response)
{
    auto parsed = json::JsonValue::parse(response.body);
    if (parsed.isLeft())
        throw CallbackError(parsed.leftValue().toString());
    return std::move(parsed).rightValue();
}

JiraUser readUser(const ApiResponse &response)
{
    const json::JsonValue body = parseBody(response);
    try {
        body.node().expect(json::Kind::Object);
        JiraUser user = JiraUser::fromJson(body.node());
        // Jira's user names the user (Data Center by name or key, Cloud by
        // account id); any other object is not Jira's answer.
        const auto named = [](const std::optional<QString> &v) { return v && !v->trimmed().isEmpty(); };
        if (!named(user.name) && !named(user.key) && !named(user.accountId))
            throw CallbackError(u"The site answered, but not as Jira does: its reply names no user."_s);
        return user;
    } catch (const json::JsonError &e) {
        throw CallbackError(e.toString());
    }
}

void failUnlessOk(const ApiResponse &response)
{
    if (response.statusCode != 200)
        throw CallbackError(CommonFunctions::checkApiError(QString::number(response.statusCode)));
}

bool authenticationIsHtml(const ApiResponse &response)
{
    const auto values = response.headerValues("content-type");
    for (const auto &v : values) {
        if (v.contains("text/html"))
            return true;
    }
    return false;
}

// Scheme, host and port of the URL the reply came from, when the request was
// redirected; empty otherwise.
QString redirectOrigin(const ApiResponse &response)
{
    const QUrl requested(response.requestUrl);
    const QUrl final = response.finalUrl;
    if (!final.isValid() || final.host().isEmpty() || final == requested)
        return QString();
    return final.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

// The GET of a sign-in step: on the sign-in connection, without the stored
// account's authorisation, with the step's own headers.
GetOptions signInGet(HttpClient client, HeaderMap headers)
{
    GetOptions o;
    o.className = kClassName;
    o.httpClient = std::move(client);
    o.isLogin = true;
    o.sendAuthHeader = false;
    o.headers = std::move(headers);
    return o;
}

} // namespace

SignInRedirected::SignInRedirected(QString target) : SignInFailure(words(target)), m_target(std::move(target)) {}

QString SignInRedirected::words(const QString &target)
{
    const auto l = localization::AppLocalization::current();
    const QString first = u"The site sent the sign-in to another address, which did not accept it."_s;
    const QString second = u"It went to %1. Check the site's address, then sign in again."_s;
    return (l ? l->text(u"signInSentElsewhere"_s, first) : first) + u' '
           + (l ? l->text(u"signInSentElsewhereTarget"_s, second) : second).arg(target);
}

HttpClient AuthenticateUser::client()
{
    if (!signInClient())
        signInClient() = HttpClient{};
    return *signInClient();
}

void AuthenticateUser::resetClient() { signInClient().reset(); }

bool AuthenticateUser::isCloudSite(const QString &url)
{
    QUrl parsed(url.trimmed());
    if (parsed.host().isEmpty())
        parsed = QUrl(u"https://"_s + url.trimmed());
    const QString host = parsed.host().toLower();
    QString suffix = CommonFunctions::cloudDomainSuffix().toLower();
    while (suffix.startsWith(u'.'))
        suffix.remove(0, 1);
    if (host.isEmpty() || suffix.isEmpty())
        return false;
    return host == suffix || host.endsWith(u'.' + suffix);
}

QString AuthenticateUser::certificateReason(const QList<int> &sslErrors)
{
    // The first error that names a cause the user can act on wins.
    const std::pair<QSslError::SslError, const char *> order[] = {
        {QSslError::SelfSignedCertificate, "selfSigned"},
        {QSslError::SelfSignedCertificateInChain, "selfSigned"},
        {QSslError::CertificateExpired, "expired"},
        {QSslError::CertificateNotYetValid, "notYetValid"},
        {QSslError::HostNameMismatch, "wrongName"},
        {QSslError::CertificateRevoked, "revoked"},
        {QSslError::UnableToGetLocalIssuerCertificate, "untrustedIssuer"},
        {QSslError::UnableToGetIssuerCertificate, "untrustedIssuer"},
        {QSslError::UnableToVerifyFirstCertificate, "untrustedIssuer"},
        {QSslError::CertificateUntrusted, "untrustedIssuer"},
    };
    for (const auto &[error, reason] : order) {
        if (sslErrors.contains(int(error)))
            return QString::fromLatin1(reason);
    }
    return u"other"_s;
}

bool AuthenticateUser::isJiraVersion(const QString &version)
{
    static const QRegularExpression pattern(u"^\\d+\\.\\d+"_s);
    return pattern.match(version.trimmed()).hasMatch();
}

namespace {

using Problem = SiteProbeFailure::Problem;

const QString kServerInfoPath = u"/rest/api/2/serverInfo"_s;

// The site a reply came from: its address without the resource's path.
QString siteOf(const QUrl &url)
{
    QUrl site = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    QString path = site.path();
    if (path.endsWith(kServerInfoPath))
        path.chop(kServerInfoPath.size());
    while (path.endsWith(u'/'))
        path.chop(1);
    site.setPath(path);
    return site.toString();
}

[[noreturn]] void failWithoutAnswer(const ApiFailure &failure)
{
    // A server that answers a TLS hello in plain http: OpenSSL reads its
    // answer as a record of an unknown version.
    if (failure.kind == ApiFailure::Kind::Tls && failure.sslErrors.isEmpty() &&
        (failure.message.contains(u"wrong version number"_s) || failure.message.contains(u"http request"_s))) {
        SiteProbeFailure f(Problem::NoHttps, QString(), 0, u"HandshakeException: "_s + failure.message);
        f.detail = failure.message;
        throw f;
    }
    if (failure.kind == ApiFailure::Kind::Tls || failure.certificateFailure) {
        // Untrusted server certificates come with the TLS layer's errors; a
        // handshake refused without them is the site asking for a client
        // certificate (a TLS alert after the handshake, or the handshake itself).
        if (!failure.sslErrors.isEmpty()) {
            SiteProbeFailure f(Problem::ServerCertificate, AuthenticateUser::certificateReason(failure.sslErrors), 0,
                               u"HandshakeException: "_s + failure.message);
            f.detail = failure.message;
            throw f;
        }
        SiteProbeFailure f(Problem::ClientCertificate, QString(), 0, u"No required SSL certificate was sent"_s);
        f.detail = failure.message;
        throw f;
    }
    QString reason = u"other"_s;
    switch (QNetworkReply::NetworkError(failure.networkError)) {
    case QNetworkReply::ConnectionRefusedError:
        reason = u"refused"_s;
        break;
    case QNetworkReply::HostNotFoundError:
        reason = u"unknownHost"_s;
        break;
    default:
        if (failure.kind == ApiFailure::Kind::Timeout)
            reason = u"timedOut"_s;
        break;
    }
    SiteProbeFailure f(Problem::NoAnswer, reason, 0, u"SocketException: "_s + failure.message);
    f.detail = failure.message;
    throw f;
}

ServerInfoValidation readServerInfo(const ApiResponse &response)
{
    const int status = response.statusCode;
    const auto notJira = [&](const QString &why) {
        return SiteProbeFailure(Problem::NotJira, why, status, u"not a Jira site: "_s + why, response);
    };
    if (status >= 300 && status < 400) {
        // A redirect that was not followed (to plain http, or too many hops).
        SiteProbeFailure f(Problem::NotJira, u"redirect"_s, status, u"not a Jira site: a redirect"_s, response);
        f.detail = QString::fromUtf8(response.headerValues("location").value(0));
        throw f;
    }
    if (status == 400 && response.body.contains("No required SSL certificate was sent"))
        throw SiteProbeFailure(Problem::ClientCertificate, QString(), status, u"No required SSL certificate was sent"_s,
                               response);
    // The site's own trouble (an error, no time, too busy) says nothing of
    // whether the address is Jira's: it is told with the site's reason.
    if (status >= 500 || status == 408 || status == 429)
        throw SiteProbeFailure(Problem::SiteFailed, QString(), status, u"the site failed: status "_s + QString::number(status),
                               response);
    if (status < 200 || status > 299)
        throw notJira(u"status"_s);
    // No data: the site signs in through its own login page.
    if (response.body.trimmed().isEmpty())
        throw SiteProbeFailure(Problem::WebSignInOnly, QString(), status, u"loginThroughSSO"_s, response);
    auto parsed = json::JsonValue::parse(response.body);
    if (parsed.isLeft() || !parsed.rightValue().node().isObject())
        throw notJira(u"notJson"_s);
    const json::Node node = parsed.rightValue().node();
    std::optional<QString> version;
    try {
        version = node.optText("version");
    } catch (const json::JsonError &) {
    }
    if (!version || !AuthenticateUser::isJiraVersion(*version))
        throw notJira(u"noVersion"_s);
    // Jira's answer without a base URL: sign in through the site's page.
    if (!node.present("baseUrl"))
        throw SiteProbeFailure(Problem::WebSignInOnly, QString(), status, u"loginThroughSSO"_s, response);
    ServerInfoValidation info;
    info.response = std::move(parsed).rightValue();
    info.redirectedURL = redirectOrigin(response);
    info.answeredSite = siteOf(response.finalUrl);
    return info;
}

} // namespace

QCoro::Task<ServerInfoValidation> AuthenticateUser::validateURLServerInfo(QString url, QString cookie,
                                                                         std::optional<SignInCertificate> certificate)
{
    HttpClient fresh;
    if (certificate)
        fresh.adapter = certificate->connection;
    signInClient() = fresh;

    RequestOptions request;
    request.method = u"GET"_s;
    request.url = getStringPresentation(AuthenticationEndpoints::serverInfo, url);
    request.sendAuthHeader = false;
    if (!cookie.isEmpty())
        request.headers.insert(u"Cookie"_s, cookie);
    // Every status is read here: what answered decides the words.
    request.validateStatus = [](int) { return true; };
    const QString typedSite = siteOf(QUrl(request.url));
    const SendResult result = co_await ApiService::send(fresh, std::move(request));
    ServerInfoValidation info;
    try {
        if (const auto *failure = std::get_if<ApiFailure>(&result)) {
            if (failure->response)
                readServerInfo(*failure->response);
            failWithoutAnswer(*failure);
        }
        info = readServerInfo(std::get<ApiResponse>(result));
    } catch (SiteProbeFailure &f) {
        // A failure at the end of a redirect names the address that failed.
        const auto *failure = std::get_if<ApiFailure>(&result);
        const auto *answer = std::get_if<ApiResponse>(&result);
        const QUrl at = failure ? (failure->response ? failure->response->finalUrl : failure->failedUrl)
                                : answer->finalUrl;
        if (!at.isEmpty() && siteOf(at) != typedSite)
            f.reachedSite = siteOf(at);
        throw;
    }
    if (certificate && certificate->link)
        certificate->link(url);
    co_return info;
}

QCoro::Task<std::variant<bool, JiraUser>> AuthenticateUser::checkUserValidity(QString baseUrl, QString user,
                                                                             HeaderMap headers)
{
    using Result = std::variant<bool, JiraUser>;
    auto outcome = std::make_shared<Outcome<Result>>();
    GetOptions o = signInGet(client(), headers);
    o.onErrorCallbackFunction = throwingErrorCallback(outcome);
    auto onSuccess = [outcome](const QVariant &value) -> QVariant {
        refuseOtherOrigin(value, outcome->otherOrigin);
        const ApiResponse response = asResponse(value);
        failUnlessOk(response);
        if (authenticationIsHtml(response))
            outcome->value = Result(true);
        else
            outcome->value = Result(readUser(response));
        return QVariant(true);
    };
    const QString target = getStringPresentation(
        isCloudSite(baseUrl) ? AuthenticationEndpoints::userByAccountId : AuthenticationEndpoints::userByUsername,
        baseUrl, user);
    co_return co_await finish(ApiService::get(target, onSuccess, o), outcome, target);
}

QCoro::Task<JiraUser> AuthenticateUser::authenticateUserSession(QString baseUrl, HeaderMap headers)
{
    auto outcome = std::make_shared<Outcome<JiraUser>>();
    GetOptions o = signInGet(client(), headers);
    o.onErrorCallbackFunction = throwingErrorCallback(outcome);
    auto onSuccess = [outcome](const QVariant &value) -> QVariant {
        refuseOtherOrigin(value, outcome->otherOrigin);
        const ApiResponse response = asResponse(value);
        failUnlessOk(response);
        outcome->value = readUser(response);
        return QVariant(true);
    };
    const QString target = getStringPresentation(AuthenticationEndpoints::session, baseUrl);
    co_return co_await finish(ApiService::get(target, onSuccess, o), outcome, target);
}

QCoro::Task<CurrentUserInfo> AuthenticateUser::getUserViaAccountId(QString baseUrl, HeaderMap headers)
{
    // A success other than 200 ends the call with the empty text; the error
    // callback's mapping does not apply to it.
    struct State {
        std::optional<CurrentUserInfo> value;
        bool notOk = false;
        std::optional<ApiResponse> failed;
        QString otherOrigin;
    };
    auto state = std::make_shared<State>();
    GetOptions o = signInGet(client(), headers);
    o.onErrorCallbackFunction = [state](const QVariant &value) -> QVariant {
        if (!state->otherOrigin.isEmpty())
            throw CallbackError(SignInRedirected::words(state->otherOrigin));
        refuseOtherOrigin(value, state->otherOrigin);
        if (state->notOk)
            throw CallbackError(QString());
        if (value.metaType() == QMetaType::fromType<ApiResponse>() && !state->failed)
            state->failed = value.value<ApiResponse>();
        throw CallbackError(CommonFunctions::checkApiError(value));
    };
    auto onSuccess = [state](const QVariant &value) -> QVariant {
        refuseOtherOrigin(value, state->otherOrigin);
        const ApiResponse response = asResponse(value);
        if (response.statusCode != 200) {
            state->notOk = true;
            throw CallbackError(QString());
        }
        auto parsed = json::JsonValue::parse(response.body);
        CurrentUserInfo info;
        if (parsed.isRight())
            info.data = std::move(parsed).rightValue();
        const auto ids = response.headerValues("x-aaccountid");
        if (!ids.isEmpty()) {
            const QString id = QString::fromUtf8(ids.first()).trimmed();
            if (id != u"anonymous"_s)
                info.accountId = id;
        }
        state->value = std::move(info);
        return QVariant(true);
    };
    const QString target = getStringPresentation(AuthenticationEndpoints::currentUser, baseUrl);
    try {
        co_await ApiService::get(target, onSuccess, o);
    } catch (const CallbackError &e) {
        if (!state->otherOrigin.isEmpty())
            throw SignInRedirected(state->otherOrigin);
        throw SignInFailure(e.text(), state->failed);
    }
    if (!state->value)
        throw SignInFailure(u"Error, Try Again"_s);
    co_return std::move(*state->value);
}

QCoro::Task<models::service_desk::CustomerCheck> AuthenticateUser::checkCustomer(QString baseUrl, QString user,
                                                                                 QString password)
{
    using models::service_desk::CustomerCheck;
    auto outcome = std::make_shared<Outcome<CustomerCheck>>();
    PostOptions o;
    o.className = kClassName;
    o.httpClient = client();
    o.sendAuthHeader = false;
    o.headers.insert(u"Authorization"_s, CommonFunctions::buildBasicWithEncodedString(user + u':' + password));
    auto onSuccess = [outcome](const QVariant &value) -> QVariant {
        refuseOtherOrigin(value, outcome->otherOrigin);
        const ApiResponse response = asResponse(value);
        failUnlessOk(response);
        const json::JsonValue body = parseBody(response);
        try {
            body.node().expect(json::Kind::Object);
            outcome->value = CustomerCheck::fromJson(body.node());
        } catch (const json::JsonError &e) {
            throw CallbackError(e.toString());
        }
        return QVariant(true);
    };
    json::ArrayWriter models;
    models.push(u"user"_s);
    json::ObjectWriter writer;
    writer.add("models", std::move(models));
    const json::JsonValue body = std::move(writer).build();
    const QString target = getStringPresentation(AuthenticationEndpoints::customerModels, baseUrl);
    co_return co_await finish(ApiService::post(body, target, throwingErrorCallback(outcome), onSuccess, o), outcome,
                              target);
}

} // namespace orvane::network
