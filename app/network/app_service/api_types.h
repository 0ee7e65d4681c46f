#pragma once

// The values the REST client passes around: a response, a failure, header maps
// and request bodies.

#include "app/core/json/json.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>
#include <stdexcept>
#include <variant>

Q_DECLARE_LOGGING_CATEGORY(lcHttp)

namespace orvane::network {

// Header name → value. Names compare without regard to case when maps are merged.
using HeaderMap = QMap<QString, QString>;

// Lays `over` over `base`: a name of `over` replaces a name of `base` that
// differs only in case.
HeaderMap mergeHeaders(const HeaderMap &base, const HeaderMap &over);
// True for the headers that carry a credential ("authorization", "cookie").
bool isCredentialHeader(const QString &name);

// A request body, sent unchanged: JSON (map or list) as JSON text, a text as it is.
using RequestBody = std::variant<std::monostate, json::JsonValue, QString>;
QByteArray encodeBody(const RequestBody &body);

struct ApiResponse {
    int statusCode = 0;
    QString statusMessage;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // as received; names in their own case
    QString method;
    QString requestUrl;                           // the URL the caller gave
    QUrl finalUrl;                                // after redirects

    // Every value of a header (case-insensitive name).
    QList<QByteArray> headerValues(QByteArrayView name) const;
    // The text form: the body as text (a JSON body is its JSON text).
    QString toText() const { return QString::fromUtf8(body); }

    friend bool operator==(const ApiResponse &, const ApiResponse &) = default;
};

// A request that did not give an accepted response.
struct ApiFailure {
    enum class Kind {
        BadResponse,   // a status that the request's status rule rejects
        Connection,    // refused, reset, host not found, dropped
        Timeout,
        Tls,           // handshake or certificate failure
        Cancelled,
        Other,
    };
    Kind kind = Kind::Other;
    QString message;
    std::optional<ApiResponse> response;
    // The peer's certificate could not be verified, or the handshake was refused
    // for want of a client certificate.
    bool certificateFailure = false;
    // Why the peer's certificate was not trusted (QSslError::SslError values,
    // as the TLS layer reported them); empty when it was, or for another failure.
    QList<int> sslErrors = {};
    // The transport's own error (QNetworkReply::NetworkError); 0 for none.
    int networkError = 0;
    // A write (POST, PUT, DELETE) whose request may have reached the site
    // before its connection closed or its wait ran out: what the site now
    // holds is not known until it is read back. The text form then ends with
    // kAnswerLostMark.
    bool answerLost = false;
    // Where the failure happened when a redirect led there (the address the
    // request was sent to last); empty when the first address failed.
    QUrl failedUrl = {};

    // The text form: for a bad response its status and body, otherwise the kind
    // and the message. Connection and TLS failures name "SocketException" and
    // "HandshakeException", the markers the error texts look for.
    QString toText() const;

    friend bool operator==(const ApiFailure &, const ApiFailure &) = default;
};

// The end of the text form of a failure whose answer was lost; the texts that
// carry such a failure onwards keep it.
inline constexpr char16_t kAnswerLostMark[] = u" [the answer to this write was lost]";
// Whether a failure's text (as any layer passed it on) tells of a write whose
// answer was lost.
bool isAnswerLost(const QString &failureText);

// A failure raised by a callback or by the router; carries a text.
class CallbackError : public std::runtime_error
{
public:
    explicit CallbackError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    // A failed request told in words, with the status of the site's answer (0:
    // none came) and Jira's texts per field id, in the answer's order.
    CallbackError(const QString &text, int status, QList<QPair<QString, QString>> fieldErrors = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_status(status), m_fieldErrors(std::move(fieldErrors))
    {
    }
    const QString &text() const { return m_text; }
    int status() const { return m_status; }
    const QList<QPair<QString, QString>> &fieldErrors() const { return m_fieldErrors; }

private:
    QString m_text;
    int m_status = 0;
    QList<QPair<QString, QString>> m_fieldErrors;
};

// The text form of any value handed through the callback chain: a response's
// text, a failure's text, a text as it is, nothing as "null".
QString valueText(const QVariant &value);

} // namespace orvane::network

Q_DECLARE_METATYPE(orvane::network::ApiResponse)
Q_DECLARE_METATYPE(orvane::network::ApiFailure)
