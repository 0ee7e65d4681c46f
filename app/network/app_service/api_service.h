#pragma once

// ApiService: the one road to the network for Jira, Tempo and the site's apps.
//
// One long-lived QNetworkAccessManager serves every request. "The client" is a
// set of options over it (base URL, base headers, interceptors, time-outs and
// the connection's TLS configuration); activating an account rebuilds the
// options, and requests already in flight finish with the options they started
// with. Three request families sit on it:
//  - the callback family (get, post, put, del) that routes every outcome
//    through the ResponseRouter;
//  - the two-sided operations (getRequest, postRequest, putRequest,
//    deleteRequest, getList) returning Either<ErrorDataModel, T>;
//  - upload, a multipart (or streamed) POST of one file.
//
// Credentials: a request carries the account's credential only when its
// scheme, host and port are those of the account's site
// (CommonFunctions::createAuthHeaderFor). Redirects of GET and HEAD requests
// are followed up to five hops; a hop to another origin drops the credential
// headers and a hop from https to http is not followed (the redirect response
// is the answer). TLS peer verification is always on.

#include "app/core/either.h"
#include "app/core/json/json.h"
#include "app/network/app_service/api_types.h"
#include "app/network/app_service/response_router.h"
#include "app/network/data_models/error_data_model.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;

namespace orvane::network {

// The interceptor level; `none` is the only value. Text form "LogLevelTypes.none".
enum class LogLevelTypes { none };
QString toString(LogLevelTypes level);

struct RequestInfo {
    QString method;
    QString url; // the URL the caller gave
};

class ApiInterceptor
{
public:
    virtual ~ApiInterceptor() = default;
    virtual void onRequest(const RequestInfo &request) = 0;
    virtual void onResponse(const RequestInfo &request, const ApiResponse &response) = 0;
    virtual void onError(const RequestInfo &request, const ApiFailure &failure) = 0;
};

// The connection of a client: the default one, or one whose TLS configuration
// presents a client certificate.
struct HttpClientAdapter {
    std::optional<QSslConfiguration> sslConfiguration;
    // When set ("scheme://host[:port]"), the client certificate of
    // sslConfiguration is presented only to this origin: requests (and
    // redirect hops) to any other origin use the same configuration without
    // the certificate, key and chain.
    QString certificateOrigin;

    // The TLS configuration of one request to `url`.
    std::optional<QSslConfiguration> configurationFor(const QUrl &url) const;

    // A connection that presents the certificate (with its key and chain).
    // `extraCaCertificates` are trusted besides the system's (a site's own CA);
    // peer verification stays on.
    static HttpClientAdapter withClientCertificate(const QSslCertificate &certificate, const QSslKey &key,
                                                   const QList<QSslCertificate> &chain = {},
                                                   const QList<QSslCertificate> &extraCaCertificates = {});
    // The default connection, trusting `extraCaCertificates` besides the system's.
    static HttpClientAdapter trusting(const QList<QSslCertificate> &extraCaCertificates);
    // The same connection with its certificate bound to `origin`'s origin.
    HttpClientAdapter boundTo(const QString &origin) const;
};

struct HttpClient {
    QString baseUrl;
    HeaderMap baseHeaders;
    QList<std::shared_ptr<ApiInterceptor>> interceptors;
    std::chrono::milliseconds connectTimeout{60000};
    std::chrono::milliseconds receiveTimeout{60000};
    HttpClientAdapter adapter;
};

struct RequestOptions {
    QString method = QStringLiteral("GET");
    QString url{};                                    // absolute
    RequestBody body{};
    QString contentType = QStringLiteral("application/json");
    HeaderMap headers{};                              // laid over the client's base headers
    bool sendAuthHeader = true;                       // false: no credential of the account at all
    std::function<bool(int)> validateStatus{};        // default: 200 to 299
    QString shownUrl{};                               // what the interceptors print; empty: url
};

using SendResult = std::variant<ApiResponse, ApiFailure>;

// Named arguments of the callback family and the upload.
struct GetOptions {
    std::optional<QString> className;
    QString contentType;                 // "application/json" when empty
    HeaderMap headers;
    std::optional<HttpClient> httpClient; // another client instead of the shared one
    bool isLogin = false;
    bool isTempo = false;
    ResponseCallback onErrorCallbackFunction;
    QList<QPair<QString, QString>> queryParameters;
    bool sendAuthHeader = true;
    // A failure that brought no response (time-out, dropped or refused
    // connection) reaches no callback unless this is set; then, as on post,
    // the error callback is handed the failure's text once (after the router's
    // records), so the call can tell why, and what it throws ends the call.
    bool reasonWithoutResponse = false;
};
struct PostOptions {
    std::optional<QString> className;
    QString contentType;
    HeaderMap headers;
    std::optional<HttpClient> httpClient;
    bool isTempo = false;
    bool sendAuthHeader = true;
};
struct PutOptions {
    std::optional<QString> className;
    RequestBody data;
    HeaderMap headers;
    bool isPostDataRequired = true;
    bool isTempo = false;
    ResponseCallback onErrorCallbackFunction;
    ResponseCallback onSuccessCallbackFunction;
    bool sendAuthHeader = true;
    // A failure that brought no response (time-out, dropped or refused
    // connection) reaches no callback unless this is set; then, as on post,
    // the error callback is handed the failure's text once (after the router's
    // records), so the call can tell why, and what it throws ends the call.
    bool reasonWithoutResponse = false;
};
struct DeleteOptions {
    std::optional<QString> className;
    ResponseCallback onErrorCallbackFunction;
    ResponseCallback onSuccessCallbackFunction;
    // A failure that brought no response (time-out, dropped or refused
    // connection) reaches no callback unless this is set; then, as on post,
    // the error callback is handed the failure's text once (after the router's
    // records), so the call can tell why, and what it throws ends the call.
    bool reasonWithoutResponse = false;
};

struct UploadOptions {
    bool isMultipart = true;
    bool sendLoginHeaders = true;
    // A multipart upload resolves to the answer's text instead of its status.
    bool answerText = false;
    // A refused upload gives onError the answer itself (ApiResponse), and one
    // that got no answer gives it the failure (ApiFailure), instead of the
    // answer's text; the caller then knows the status.
    bool failureValue = false;
    // Called once the whole body has gone out: from then on the upload only
    // waits for the site's answer.
    std::function<void()> bodySent;
};

class ApiService
{
public:
    // Rebuilds the shared client for an account: base URL (else the current
    // account's), its credential as base header, the two interceptors, the
    // time-outs and the default connection.
    explicit ApiService(std::optional<QString> baseUrl = std::nullopt);

    // Installs a connection on the shared client (for later requests) and returns it.
    static HttpClientAdapter setHttpClientAdapter(HttpClientAdapter adapter);
    // What gives the connection for an account's base URL when the shared
    // client is rebuilt (the client-certificate store installs it); a
    // provider that throws leaves the rebuilt client on the default
    // connection. Without one the default connection is used.
    using ConnectionProvider = std::function<HttpClientAdapter(const QString &baseUrl)>;
    static void setConnectionProvider(ConnectionProvider provider);

    // The shared client as it is now (a default one before any activation).
    static HttpClient sharedClient();
    // The time-outs of clients built from now on (60 s each by default).
    static void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive);
    // Forgets the shared client and the time-outs (the state at process start).
    static void reset();

    static QNetworkAccessManager *networkManager();

    // Writes whose answer was lost (the request may have reached the site,
    // no answer came back), counted over the process: a caller takes the
    // count before a write and asks afterwards whether a write to an address
    // holding `urlPart` lost its answer since.
    static quint64 lostAnswerCount();
    static bool answerLostSince(quint64 count, const QString &urlPart);

    // One request on a client: headers merged (credential only to the site),
    // interceptors told, the status rule applied. Never throws.
    static QCoro::Task<SendResult> send(HttpClient client, RequestOptions request);

    // ---- the callback family ----
    using Callback = ResponseCallback;

    using GetOptions = network::GetOptions;
    using PostOptions = network::PostOptions;
    using PutOptions = network::PutOptions;
    using DeleteOptions = network::DeleteOptions;
    using UploadOptions = network::UploadOptions;

    // Each resolves to what the callback chain yields (nothing when no callback
    // was reached) and fails only when an error callback throws on its second
    // call (or, for put and del, when there is no error callback to call).
    static QCoro::Task<QVariant> get(QString url, Callback onSuccess, GetOptions options = {});
    static QCoro::Task<QVariant> post(RequestBody body, QString url, Callback onError, Callback onSuccess,
                                      PostOptions options = {});
    static QCoro::Task<QVariant> put(QString url, PutOptions options = {});
    static QCoro::Task<QVariant> del(QString url, DeleteOptions options = {});

    // The error callback most area calls pass: throws "Error " and the value's text.
    static QVariant throwFailureText(const QVariant &value);

    // ---- the two-sided operations ----
    template <class T>
    using Result = QCoro::Task<Either<ErrorDataModel, T>>;
    struct NoValue {
        friend bool operator==(NoValue, NoValue) { return true; }
    };

    // Right: fromJson(body as an object) for 200 to 299; any failure: left(500, its text).
    template <class T>
    static Result<T> getRequest(QString url, std::function<T(const json::Node &)> fromJson);
    // 200 to 299: right, fromJson(the body as it came: a JSON value, else the text);
    // 400, 401, 404: left read from the body; anything else: left(500, text).
    template <class T>
    static Result<T> postRequest(QString url, std::function<T(const json::JsonValue &)> fromJson,
                                 RequestBody bodyData = {});
    static Result<NoValue> putRequest(QString url, RequestBody body, std::function<void(const json::JsonValue &)> onData);
    // 204: right after onData(body); 403: left read from the body; anything else: left(500, text).
    static Result<NoValue> deleteRequest(QString url, std::function<void(const json::JsonValue &)> onData);
    // The body's list, each element (an object) through fromJson.
    template <class T>
    static Result<QList<T>> getList(QString url, std::function<T(const json::Node &)> fromJson,
                                    HeaderMap extraHeaders = {});

    // ---- upload ----
    // Sends one file: 200 or 201 calls onSuccess with the status (multipart) or
    // the body text (streamed); another status calls onError with the body
    // text; a transport failure resolves to false without a callback.
    static QCoro::Task<QVariant> upload(QString filePath, HeaderMap headers, Callback onError, Callback onSuccess,
                                        QString url, UploadOptions options = {});
    // A file address (scheme, ":", three slashes) turned into the plain path
    // when nothing exists at the path as given.
    static QString repairFilePath(const QString &path);

    // The two-sided operations' raw step: the response when the status rule
    // accepts it, else the failure's text.
    struct RawOutcome {
        std::optional<ApiResponse> response;
        QString failureText;
    };
    static QCoro::Task<RawOutcome> sendTwoSided(QString method, QString url, RequestBody body, HeaderMap extraHeaders,
                                                std::function<bool(int)> validateStatus, QString contentType);
    // The body as a JSON value: parsed JSON, else the text itself.
    static json::JsonValue bodyValue(const ApiResponse &response);
    // The left side read from an error body (must be an object).
    static ErrorDataModel errorFromBody(const ApiResponse &response);
};

// ---- template definitions ----

namespace detail {
template <class T>
Either<ErrorDataModel, T> leftText(QString text)
{
    return Left(ErrorDataModel{500, std::move(text)});
}
QString exceptionText(std::exception_ptr error);
} // namespace detail

template <class T>
ApiService::Result<T> ApiService::getRequest(QString url, std::function<T(const json::Node &)> fromJson)
{
    auto outcome = co_await sendTwoSided(QStringLiteral("GET"), url, {}, {}, nullptr, {});
    if (!outcome.response)
        co_return detail::leftText<T>(outcome.failureText);
    try {
        auto doc = json::JsonValue::parse(outcome.response->body);
        if (doc.isLeft())
            co_return detail::leftText<T>(doc.leftValue().toString());
        const json::Node node = doc.rightValue().node();
        node.expect(json::Kind::Object);
        co_return Right(fromJson(node));
    } catch (...) {
        co_return detail::leftText<T>(detail::exceptionText(std::current_exception()));
    }
}

template <class T>
ApiService::Result<T> ApiService::postRequest(QString url, std::function<T(const json::JsonValue &)> fromJson,
                                              RequestBody bodyData)
{
    auto outcome = co_await sendTwoSided(
        QStringLiteral("POST"), url, std::move(bodyData), {},
        [](int s) { return (s >= 200 && s <= 299) || s == 400 || s == 401 || s == 404; }, {});
    if (!outcome.response)
        co_return detail::leftText<T>(outcome.failureText);
    try {
        const int status = outcome.response->statusCode;
        if (status >= 200 && status <= 299)
            co_return Right(fromJson(bodyValue(*outcome.response)));
        co_return Left(errorFromBody(*outcome.response));
    } catch (...) {
        co_return detail::leftText<T>(detail::exceptionText(std::current_exception()));
    }
}

template <class T>
ApiService::Result<QList<T>> ApiService::getList(QString url, std::function<T(const json::Node &)> fromJson,
                                                 HeaderMap extraHeaders)
{
    QString contentType;
    for (auto it = extraHeaders.cbegin(); it != extraHeaders.cend(); ++it) {
        if (it.key() == QStringLiteral("contentType"))
            contentType = it.value();
    }
    auto outcome = co_await sendTwoSided(QStringLiteral("GET"), url, {}, extraHeaders, nullptr, contentType);
    if (!outcome.response)
        co_return detail::leftText<QList<T>>(outcome.failureText);
    try {
        auto doc = json::JsonValue::parse(outcome.response->body);
        if (doc.isLeft())
            co_return detail::leftText<QList<T>>(doc.leftValue().toString());
        const json::Node node = doc.rightValue().node();
        co_return Right(node.items([&](const json::Node &item) {
            item.expect(json::Kind::Object);
            return fromJson(item);
        }));
    } catch (...) {
        co_return detail::leftText<QList<T>>(detail::exceptionText(std::current_exception()));
    }
}

} // namespace orvane::network
