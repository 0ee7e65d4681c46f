/*
 * Sends HTTP requests through one QNetworkAccessManager and turns each answer or failure into the
 * form its caller expects. The callback operations and the two-sided ones both go through send,
 * which builds the headers, applies the status rule and tells the interceptors; beneath it,
 * perform does the transfer and walks the redirects. upload goes straight to perform and so judges
 * the status by itself. The installed client, the time-outs and the connection provider share one
 * state; an installed client is replaced rather than altered, so a request under way keeps the
 * copy it began with. Time-outs and provider must be set before the client is built to count for
 * it.
 */
#include "app/network/app_service/api_service.h"

#include "app/app_util/common_functions.h"
#include "app/core/json/json.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/application_logger.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/app_service/interceptors/api_service_interceptors.h"
#include "app/network/app_service/sign_in_refusal.h"
#include "app/app_util/issue_changes/issue_change_hub.h"

#include <QCoro/QCoroNetworkReply>

#include <algorithm>
#include <cstring>
#include <utility>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QSslSocket>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(LogLevelTypes) { return u"LogLevelTypes.none"_s; }

namespace {

// Takes a reply's body as it arrives, into one buffer with spare room past its
// end so that the JSON parser reads it where it lies. Reading while the
// transfer goes on keeps the copy out of the wait for the last byte, and the
// reply's own buffer from growing to the whole body.
class BodyReader : public QObject
{
public:
    // The reply is the parent, so the reader goes away with it and needs no deletion of its own.
    // It has to be created before the wait begins, or the body would pile up in the reply's buffer
    // until finish().
    explicit BodyReader(QNetworkReply *reply) : QObject(reply), m_reply(reply)
    {
        QObject::connect(reply, &QNetworkReply::readyRead, this, [this] { take(); });
    }

    // The whole body, once the reply has finished.
    QByteArray finish()
    {
        // Bytes that came after the last handled readyRead are still in the reply; this last
        // take() fetches them before the padding is checked, since it may itself use up the spare
        // room.
        take();
        if (!m_body.isEmpty() && m_body.data_ptr().freeSpaceAtEnd() < json::kParsePadding)
            m_body.reserve(m_body.size() + json::kParsePadding);
        return std::exchange(m_body, QByteArray());
    }

private:
    void take()
    {
        const qint64 available = m_reply->bytesAvailable();
        if (available <= 0)
            return;
        if (m_body.isEmpty()) {
            // The announced length, when it is plausible, is room enough for
            // the whole body; a length that is not (or a compressed body) grows
            // as it comes.
            const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            // With 16000 bytes available and 50000 announced, room is 50000; without the header,
            // announced is 0, falls below available, and room is 16000. The same fallback holds
            // for an announced length above kMaxReserved.
            const qint64 room = announced >= available && announced <= kMaxReserved ? announced : available;
            m_body.reserve(qsizetype(room) + json::kParsePadding);
        }
        const qsizetype at = m_body.size();
        m_body.resize(at + qsizetype(available));
        const qint64 got = m_reply->read(m_body.data() + at, available);
        // read() may give fewer bytes than asked for, or -1 on an error. The buffer is cut back to
        // what really came, and the max keeps a -1 from cutting off a byte that arrived earlier:
        // with at = 1000 it stays 1000.
        m_body.resize(at + qsizetype(std::max<qint64>(got, 0)));
    }

    // 268435456 bytes. A header alone cannot make the app reserve more than this in advance; a
    // longer body still gets in, growing as it arrives.
    static constexpr qint64 kMaxReserved = qint64(1) << 28;

    QNetworkReply *m_reply;
    QByteArray m_body;
};

// Keeps no cookies: each account's credential goes only in its own header.
class NoCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
};

// The addresses of the writes whose answer was lost, the newest last.
struct LostAnswers {
    // Numbers the losses and keeps rising while the list is cut to 32 entries: after 40 losses it
    // is 40 and the list holds numbers 9 to 40. A caller can therefore remember it as a mark and
    // ask later for what came after.
    quint64 count = 0;
    QList<QPair<quint64, QString>> recent;
    void record(const QString &url)
    {
        recent.append({++count, url});
        if (recent.size() > 32)
            recent.removeFirst();
    }
};

LostAnswers &lostAnswers()
{
    static LostAnswers l;
    return l;
}

struct ServiceState {
    // Const because it is shared as installed: a change of adapter or account builds a new
    // HttpClient and swaps the pointer, and nobody edits the old one in place.
    std::shared_ptr<const HttpClient> client; // absent until the first use or activation
    std::chrono::milliseconds connectTimeout{60000};
    std::chrono::milliseconds receiveTimeout{60000};
    ApiService::ConnectionProvider connectionProvider;
};

ServiceState &state()
{
    static ServiceState s;
    return s;
}

const QString kCertificateText = u"No required SSL certificate was sent"_s;

// Applies when a request brings no validateStatus of its own. A redirect that was not followed,
// say a 302 answering a write, falls outside 200 to 299 and so becomes a BadResponse failure.
bool defaultStatusRule(int status) { return status >= 200 && status <= 299; }

HeaderMap withoutCredentials(HeaderMap headers)
{
    // erase() already gives the iterator of the next entry, so the loop steps forward only when
    // nothing was removed; stepping in both cases would skip the header after a removed one.
    for (auto it = headers.begin(); it != headers.end();) {
        if (isCredentialHeader(it.key()))
            it = headers.erase(it);
        else
            ++it;
    }
    return headers;
}

ApiFailure::Kind failureKind(QNetworkReply::NetworkError error, bool timedOut)
{
    if (timedOut)
        return ApiFailure::Kind::Timeout;
    switch (error) {
    // Qt ends a reply whose transfer time-out ran out as a cancelled operation, so that error is
    // counted as a time-out here and not as a deliberate stop.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return ApiFailure::Kind::Timeout;
    case QNetworkReply::SslHandshakeFailedError:
        return ApiFailure::Kind::Tls;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProtocolFailure:
        return ApiFailure::Kind::Connection;
    default:
        return ApiFailure::Kind::Other;
    }
}

// What perform needs for one request. It is handed over by value because perform rewrites url and
// headers at a redirect, and because the coroutine must hold its own copy across the wait.
struct Transfer {
    QString method;
    QUrl url;
    HeaderMap headers;
    QByteArray body;
    QString filePath; // multipart: the file sent as the part "file"
    bool multipart = false;
    std::chrono::milliseconds timeout{60000};
    HttpClientAdapter adapter;
    std::function<void()> bodySent; // a write's body has gone out in full
};

// The body of a write, read once from its start to its end and never again.
// Qt's HTTP/1 stack sends a request anew by itself when its connection closes
// before an answer came; it rewinds the body for that, and a body that cannot
// be rewound makes it end the reply with ContentReSendError instead. A write
// must not reach the site twice for one press (HTTP itself forbids a client to
// repeat a request that is not idempotent on its own), so every write's body
// is one of these: bytes in memory, optionally followed by a file streamed
// from disk and more bytes (a multipart form around the file).
class OnceOnlyBody final : public QIODevice
{
public:
    OnceOnlyBody(QByteArray head, QFile *file, QByteArray tail, QObject *parent)
        : QIODevice(parent), m_head(std::move(head)), m_file(file), m_tail(std::move(tail))
    {
        // The body takes over the open file here, and perform later hangs the body on the reply,
        // so deleting the reply closes the file as well.
        if (m_file)
            m_file->setParent(this);
        // Fixed at construction, because perform announces this number as the Content-Length
        // before the first byte is read.
        m_total = m_head.size() + (m_file ? m_file->size() : 0) + m_tail.size();
        // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, so m_read
        // matches what was really handed to the reader.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    qint64 length() const { return m_total; }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    // A sequential device has to report its own remainder plus whatever the base class holds, such
    // as bytes put back with ungetChar.
    qint64 bytesAvailable() const override { return (m_total - m_read) + QIODevice::bytesAvailable(); }

protected:
    // m_read is one position across three joined ranges. With a head of 100 bytes, a file of 1000
    // and a tail of 50, positions 0 to 99 come from the head, 100 to 1099 from the file, and 1100
    // is offset 0 of the tail. The loop crosses the borders, so one call can fill the buffer from
    // more than one range.
    qint64 readData(char *data, qint64 max) override
    {
        qint64 done = 0;
        while (done < max && m_read < m_total) {
            qint64 got = 0;
            const qint64 fileSize = m_file ? m_file->size() : 0;
            if (m_read < m_head.size()) {
                got = std::min<qint64>(max - done, m_head.size() - m_read);
                memcpy(data + done, m_head.constData() + m_read, size_t(got));
            } else if (m_read < m_head.size() + fileSize) {
                got = m_file->read(data + done, std::min<qint64>(max - done, m_head.size() + fileSize - m_read));
                // Bytes already copied in this call are handed out first. The next call starts
                // with done at 0 and reports the -1 if the file still gives nothing.
                if (got <= 0)
                    return done > 0 ? done : -1; // the file shrank or could not be read
            } else {
                const qint64 at = m_read - m_head.size() - fileSize;
                got = std::min<qint64>(max - done, m_tail.size() - at);
                memcpy(data + done, m_tail.constData() + at, size_t(got));
            }
            done += got;
            m_read += got;
        }
        return done;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
    QFile *m_file;
    QByteArray m_tail;
    qint64 m_total = 0;
    qint64 m_read = 0;
};

// A multipart form of one part "file" holding the file at `path`, streamed
// from disk; `contentType` receives the form's type with its boundary.
OnceOnlyBody *fileForm(const QString &path, QByteArray *contentType, QString *error)
{
    auto *file = new QFile(path);
    if (!file->open(QIODevice::ReadOnly)) {
        *error = u"cannot read "_s + path + u": "_s + file->errorString();
        // No body has taken the file over yet, so it has to be freed here; from the OnceOnlyBody
        // constructor on, the body owns it.
        delete file;
        return nullptr;
    }
    // The boundary must not occur in the file, or the receiver would end the part there. Two
    // random 64-bit numbers in base 36 make such a match practically impossible without searching
    // through the content.
    const QByteArray boundary =
        "boundary_.oOo._" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) +
        QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    // Just the file's name goes to the site, not its folder. Backslashes are doubled before the
    // quotes are escaped; in the other order the backslash put before a quote would be doubled too
    // and the quote would end the name early. So a"b.png is sent as a\"b.png.
    QString quoted = QFileInfo(path).fileName();
    quoted.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s);
    // The file's own type, from its content and its name, so the site shows a
    // picture as a picture (with its thumbnail) and not as a bare document.
    static const QMimeDatabase mimeTypes;
    const QByteArray head = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                            quoted.toUtf8() + "\"\r\nContent-Type: " + mimeTypes.mimeTypeForFile(path).name().toUtf8() +
                            "\r\n\r\n";
    // The leading line break belongs to the delimiter and not to the file's bytes, and the two
    // closing hyphens mark the end of the whole form.
    const QByteArray tail = "\r\n--" + boundary + "--\r\n";
    *contentType = "multipart/form-data; boundary=\"" + boundary + "\"";
    return new OnceOnlyBody(head, file, tail, nullptr);
}

// Whether a write that failed without an answer may have reached the site:
// only a connection that was never made, or refused before the request went
// out, tells that it did not. A wait that ran out tells it only for a request
// with a body that was never sent: the stack does not tell when a request
// without a body (a DELETE) has gone out, so such a request may have reached
// the site before its wait ran out.
bool mayHaveArrived(QNetworkReply::NetworkError error, bool requestSent, bool hasBody)
{
    if (requestSent)
        return true;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return false;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return !hasBody;
    // An error not named above counts as possibly arrived: a connection closed by the remote host,
    // for instance, may have been closed after the site did the work.
    default:
        return true;
    }
}

// Sends one request (following redirects of GET and HEAD) and gives back the
// response of whatever status, or the transport failure.
QCoro::Task<SendResult> perform(Transfer t)
{
    QNetworkAccessManager *nam = ApiService::networkManager();
    // This one flag settles three things: whether redirects are walked, whether the network stack
    // may send the request again by itself, and whether a failure can count as a lost answer.
    // Repeating a read changes nothing on the site, which is why GET and HEAD are treated apart.
    const bool followable = t.method == u"GET"_s || t.method == u"HEAD"_s;
    constexpr int kMaxRedirects = 5;
    // hop counts the redirects followed so far. With the limit at 5 it runs from 0 to 5, so at
    // most six requests go out, and a redirect answered to the sixth is returned as the response.
    for (int hop = 0;; ++hop) {
        QNetworkRequest request(t.url);
        for (auto it = t.headers.cbegin(); it != t.headers.cend(); ++it)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        // Qt must not follow redirects by itself: the loop below has to decide about credentials
        // and the client certificate before the next address is contacted.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // The stack neither adds cookies nor stores them, so a Cookie header goes out only when
        // t.headers holds one.
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setTransferTimeout(int(t.timeout.count()));
        // Chosen per hop: a client certificate goes only to its own origin.
        if (const std::optional<QSslConfiguration> ssl = t.adapter.configurationFor(t.url))
            request.setSslConfiguration(*ssl);

        QNetworkReply *reply = nullptr;
        if (followable) {
            // A read may be sent again by the stack when its connection closes unanswered.
            reply = t.method == u"GET"_s && t.body.isEmpty() ? nam->get(request)
                                                             : nam->sendCustomRequest(request, t.method.toLatin1(), t.body);
        } else {
            OnceOnlyBody *body = nullptr;
            if (t.multipart) {
                QString error;
                QByteArray formType;
                // An unreadable file ends the transfer before any request exists, so the failure
                // is of kind Other and its answer does not count as lost.
                body = fileForm(t.filePath, &formType, &error);
                if (!body)
                    co_return ApiFailure{ApiFailure::Kind::Other, error, std::nullopt, false};
                // The form type is known only after fileForm has drawn the boundary, so it is set
                // here and replaces a content type copied from t.headers.
                request.setRawHeader("Content-Type", formType);
                request.setRawHeader("MIME-Version", "1.0");
            } else {
                // A write without content, such as a DELETE, gets an empty body of this kind as
                // well and goes through the same sendCustomRequest call.
                body = new OnceOnlyBody(t.body, nullptr, {}, nullptr);
            }
            // Both settings are needed together. Without the attribute Qt would first collect a
            // sequential body in memory, the whole file included; with it, Qt needs the length
            // stated beforehand because it cannot ask a sequential device for its size.
            request.setHeader(QNetworkRequest::ContentLengthHeader, body->length());
            request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            reply = nam->sendCustomRequest(request, t.method.toLatin1(), body);
            // The body must live as long as the stack reads from it, so it is handed to the reply
            // rather than to this function.
            body->setParent(reply);
        }
        // Releases the reply on whichever way the hop ends, be it a return, an exception or the
        // next redirect. It uses deleteLater because the coroutine can resume inside one of the
        // reply's own signals, where a direct delete would pull the object from under its caller.
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) { r->deleteLater(); });

        auto *bodyReader = new BodyReader(reply);
        bool requestSent = false;
        QObject::connect(reply, &QNetworkReply::requestSent, reply, [&requestSent] { requestSent = true; });
        if (t.bodySent) {
            // uploadProgress can report the full count more than once, and without a body the
            // total is not positive. The told flag and the test on total let tell() run once, when
            // the last byte has gone out.
            QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                             [told = false, tell = t.bodySent](qint64 sent, qint64 total) mutable {
                                 if (!told && total > 0 && sent >= total) {
                                     told = true;
                                     tell();
                                 }
                             });
        }

        // The errors are merely collected for the message. Nothing tells Qt to ignore them, so the
        // handshake still fails.
        QList<QSslError> sslErrors;
        QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                         [&sslErrors](const QList<QSslError> &errors) { sslErrors = errors; });

        co_await reply;

        // The status decides between answer and failure, not reply->error(): Qt also sets an error
        // for a 404, yet that reply has a status and goes on below as a response.
        const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!statusAttr.isValid()) {
            ApiFailure failure;
            failure.kind = failureKind(reply->error(), false);
            failure.message = reply->errorString();
            // A refusal for want of a client certificate comes as a TLS alert
            // after the handshake (TLS 1.3); OpenSSL names it in the message.
            const bool tlsAlert = failure.message.contains(u"SSL routines"_s);
            const bool handshake = reply->error() == QNetworkReply::SslHandshakeFailedError;
            failure.networkError = int(reply->error());
            if (!sslErrors.isEmpty()) {
                QStringList texts;
                for (const auto &e : std::as_const(sslErrors)) {
                    texts << e.errorString();
                    failure.sslErrors << int(e.error());
                }
                failure.message += u" ("_s + texts.join(u"; "_s) + u")"_s;
            }
            // This overrides the kind that failureKind chose, because a TLS alert after the
            // handshake can surface as an ordinary connection error.
            if (handshake || tlsAlert || !sslErrors.isEmpty())
                failure.kind = ApiFailure::Kind::Tls;
            // Narrower than the Tls kind above: an alert counts as a certificate matter only when
            // its text names a certificate, so an alert about the protocol version, say, is a TLS
            // failure but not a certificate failure.
            failure.certificateFailure =
                handshake || !sslErrors.isEmpty() ||
                (tlsAlert && failure.message.contains(u"certificate"_s, Qt::CaseInsensitive));
            // Set only after a redirect, so the caller can tell that the failing address is not
            // the one it asked for.
            if (hop > 0)
                failure.failedUrl = t.url;
            if (reply->error() == QNetworkReply::ContentReSendError) {
                // The stack would have sent the write again: its connection closed unanswered.
                failure.kind = ApiFailure::Kind::Connection;
                failure.message = u"the connection closed before the site answered"_s;
            }
            // Asked last, because it needs the final kind. A ContentReSendError has just become
            // Connection and falls under the default of mayHaveArrived, so a write whose
            // connection closed unanswered is marked as lost.
            failure.answerLost = !followable && failure.kind != ApiFailure::Kind::Tls &&
                                 mayHaveArrived(reply->error(), requestSent, t.multipart || !t.body.isEmpty());
            if (failure.answerLost) {
                qCWarning(lcHttp).noquote() << t.method << t.url.path() << "got no answer; it was not sent again";
                // User name and password are taken out of the address before it is kept;
                // answerLostSince later searches in this text.
                lostAnswers().record(t.url.toString(QUrl::RemoveUserInfo));
            }
            co_return failure;
        }

        ApiResponse response;
        response.statusCode = statusAttr.toInt();
        response.statusMessage = QString::fromUtf8(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        response.body = bodyReader->finish();
        response.headers = reply->rawHeaderPairs();
        response.method = t.method;
        response.finalUrl = t.url;
        noteRetryAfter(response);

        const int s = response.statusCode;
        const bool redirect = s == 301 || s == 302 || s == 303 || s == 307 || s == 308;
        const QByteArray location = reply->rawHeader("Location");
        // A redirect answered to a write is returned as it is, since following it would send the
        // write a second time.
        if (!followable || !redirect || location.isEmpty() || hop >= kMaxRedirects)
            co_return response;
        // Location may be relative: "/b" received from a page at "/a" becomes "/b" on the same
        // scheme, host and port.
        const QUrl next = t.url.resolved(QUrl::fromEncoded(location));
        const QString from = t.url.scheme().toLower();
        const QString to = next.scheme().toLower();
        // Going from http to https is allowed, the reverse is not: it would carry on in clear text
        // what was begun encrypted. Schemes other than these two are not followed either.
        if (!next.isValid() || (to != u"http"_s && to != u"https"_s) || (from == u"https"_s && to == u"http"_s))
            co_return response; // not followed: the redirect is the answer
        // The stripped headers replace the old ones in t, so the credentials stay off for the
        // remaining hops, even if a later redirect leads back to the first origin.
        if (!CommonFunctions::isSameOrigin(t.url, next))
            t.headers = withoutCredentials(t.headers);
        t.url = next;
    }
}

void tellRequest(const HttpClient &client, const RequestInfo &info)
{
    for (const auto &i : client.interceptors)
        i->onRequest(info);
}

// Builds the headers of one request on a client (base, then request ones;
// credentials only for the account's own site and only when asked for).
HeaderMap requestHeaders(const HttpClient &client, const RequestOptions &request, const QUrl &url)
{
    HeaderMap own;
    if (request.sendAuthHeader)
        own = CommonFunctions::createAuthHeaderFor(url);
    own = mergeHeaders(own, request.headers);

    HeaderMap base = client.baseHeaders;
    // The base headers hold the credential of the client's own site. They lose it when the request
    // goes to another origin or asks for no authorisation, while headers the caller passed in
    // request.headers are not filtered.
    const QUrl clientSite(client.baseUrl);
    if (!request.sendAuthHeader || !CommonFunctions::isSameOrigin(clientSite, url))
        base = withoutCredentials(base);
    HeaderMap all = mergeHeaders(base, own);
    if (!request.contentType.isEmpty())
        all = mergeHeaders(all, {{u"content-type"_s, request.contentType}});
    return all;
}

} // namespace

// ---- adapter ----

HttpClientAdapter HttpClientAdapter::withClientCertificate(const QSslCertificate &certificate, const QSslKey &key,
                                                           const QList<QSslCertificate> &chain,
                                                           const QList<QSslCertificate> &extraCaCertificates)
{
    // Starting from trusting() gives the client certificate the same peer verification and the
    // same additional authorities as a connection without one.
    HttpClientAdapter adapter = trusting(extraCaCertificates);
    adapter.sslConfiguration->setLocalCertificate(certificate);
    adapter.sslConfiguration->setPrivateKey(key);
    // A chain set as a whole replaces the single certificate set above, so the client's own
    // certificate is put first again, followed by its issuers in the order given.
    if (!chain.isEmpty()) {
        QList<QSslCertificate> full{certificate};
        full += chain;
        adapter.sslConfiguration->setLocalCertificateChain(full);
    }
    return adapter;
}

HttpClientAdapter HttpClientAdapter::trusting(const QList<QSslCertificate> &extraCaCertificates)
{
    // Works on a copy of the process-wide default; the extra authorities are added to the ones
    // already there and affect only connections that use this adapter.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraCaCertificates.isEmpty())
        config.addCaCertificates(extraCaCertificates);
    HttpClientAdapter adapter;
    adapter.sslConfiguration = config;
    return adapter;
}

HttpClientAdapter HttpClientAdapter::boundTo(const QString &origin) const
{
    HttpClientAdapter bound = *this;
    const QUrl url(origin);
    // Leaves scheme, host and port, so a site with a base path such as "/jira" is bound by its
    // origin and covers every path on it. The adapter it is called on stays as it was.
    bound.certificateOrigin = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                           QUrl::RemoveUserInfo | QUrl::StripTrailingSlash)
                                  .toString();
    return bound;
}

std::optional<QSslConfiguration> HttpClientAdapter::configurationFor(const QUrl &url) const
{
    // Three cases return the configuration unchanged: there is none (perform then keeps Qt's
    // default), it is bound to no origin, or the address lies on the bound origin.
    if (!sslConfiguration || certificateOrigin.isEmpty() ||
        CommonFunctions::isSameOrigin(QUrl(certificateOrigin), url))
        return sslConfiguration;
    // For a foreign origin just the identity is removed: certificate, chain and key. The
    // additional authorities and the peer verification stay, so a redirect to another host is
    // still checked in the same way.
    QSslConfiguration plain = *sslConfiguration;
    plain.setLocalCertificateChain({});
    plain.setLocalCertificate(QSslCertificate());
    plain.setPrivateKey(QSslKey());
    return plain;
}

// ---- the shared client ----

ApiService::ApiService(std::optional<QString> baseUrl)
{
    // Constructing an ApiService is what activates a connection: it builds a full client for the
    // current account and installs it as the shared one. Nothing is stored in the object itself.
    auto client = std::make_shared<HttpClient>();
    const auto account = CurrentAccount::get();
    // A given base URL wins over the account's, even an empty one; with neither, the client has an
    // empty base URL.
    client->baseUrl = baseUrl ? *baseUrl : (account ? account->baseUrl : QString());
    client->baseHeaders = CommonFunctions::createAuthHeader();
    client->interceptors = {std::make_shared<ApiServiceLoggingInterceptor>(LogLevelTypes::none),
                            std::make_shared<ApiServiceNavigationInterceptor>()};
    client->connectTimeout = state().connectTimeout;
    client->receiveTimeout = state().receiveTimeout;
    // A provider that throws does not stop the activation: the adapter keeps its default, without
    // a client certificate, and the client is installed all the same. A site that insists on a
    // certificate then refuses the requests one by one.
    if (const auto &provider = state().connectionProvider) {
        try {
            client->adapter = provider(client->baseUrl);
        } catch (const std::exception &e) {
            qCWarning(lcHttp).noquote() << "the site's client certificate could not be loaded:" << e.what();
        } catch (...) {
            qCWarning(lcHttp) << "the site's client certificate could not be loaded";
        }
    }
    state().client = std::move(client);
    // Kept-alive connections of the old account (and their TLS identity) go.
    networkManager()->clearConnectionCache();
}

HttpClientAdapter ApiService::setHttpClientAdapter(HttpClientAdapter adapter)
{
    // Copies the installed client, or a bare one if there is none, so that base URL, headers and
    // interceptors survive the change of adapter. The connection cache is emptied because
    // kept-alive connections still carry the old TLS identity.
    auto client = std::make_shared<HttpClient>(sharedClient());
    client->adapter = adapter;
    state().client = std::move(client);
    networkManager()->clearConnectionCache();
    return adapter;
}

void ApiService::setConnectionProvider(ConnectionProvider provider)
{
    // Takes effect at the next construction of an ApiService; the client already installed keeps
    // its adapter, and sharedClient() does not ask the provider.
    state().connectionProvider = std::move(provider);
}

HttpClient ApiService::sharedClient()
{
    auto &s = state();
    // Before any activation this makes a bare client with time-outs but no base URL, headers or
    // interceptors. The return value is a copy, so changing it does not touch the installed
    // client.
    if (!s.client) {
        auto client = std::make_shared<HttpClient>();
        client->connectTimeout = s.connectTimeout;
        client->receiveTimeout = s.receiveTimeout;
        s.client = std::move(client);
    }
    return *s.client;
}

void ApiService::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive)
{
    // These are read when a client is built. An installed client keeps its old limits until an
    // ApiService is constructed or reset() has run.
    state().connectTimeout = connect;
    state().receiveTimeout = receive;
}

void ApiService::reset()
{
    // Client, provider and both time-outs go back to their defaults; the record of lost answers
    // lies outside this state and is kept.
    state() = ServiceState{};
    networkManager()->clearConnectionCache();
}

QNetworkAccessManager *ApiService::networkManager()
{
    // The application object owns the manager and deletes it at its end. The QPointer then turns
    // null, so a later call builds a new manager instead of using a dead one.
    static QPointer<QNetworkAccessManager> nam;
    if (!nam) {
        nam = new QNetworkAccessManager(QCoreApplication::instance());
        nam->setCookieJar(new NoCookieJar(nam));
        nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return nam;
}

quint64 ApiService::lostAnswerCount()
{
    // Read this before a write and hand it to answerLostSince afterwards: with a remembered count
    // of 4, a loss numbered 5 belongs to the time since.
    return lostAnswers().count;
}

bool ApiService::answerLostSince(quint64 count, const QString &urlPart)
{
    // The search covers the newest 32 losses, and urlPart may be any piece of the address. The
    // comparison is strict, so the loss that made up the remembered count is not reported again.
    const auto &recent = lostAnswers().recent;
    return std::any_of(recent.cbegin(), recent.cend(),
                       [&](const auto &lost) { return lost.first > count && lost.second.contains(urlPart); });
}

QCoro::Task<SendResult> ApiService::send(HttpClient client, RequestOptions request)
{
    const QUrl url(request.url);
    const RequestInfo info{request.method, request.shownUrl.isEmpty() ? request.url : request.shownUrl};
    tellRequest(client, info);

    Transfer t;
    t.method = request.method;
    t.url = url;
    t.headers = requestHeaders(client, request, url);
    t.body = encodeBody(request.body);
    // Kept aside because t is moved into perform, while the change hub needs the sent bytes after
    // the answer has come.
    const QByteArray sent = t.body;
    // Qt's transfer time-out counts from the start (connecting included) and
    // restarts with every byte, so it holds both limits.
    t.timeout = std::max(client.connectTimeout, client.receiveTimeout);
    t.adapter = client.adapter;

    SendResult result;
    // QUrl accepts a relative address such as "rest/api" as valid, so the host is tested too. The
    // failure made here still runs through the interceptors below like one from the network.
    if (!url.isValid() || url.host().isEmpty()) {
        result = ApiFailure{ApiFailure::Kind::Other, u"invalid URL: "_s + request.url, std::nullopt, false};
    } else {
        result = co_await perform(std::move(t));
    }
    if (auto *response = std::get_if<ApiResponse>(&result)) {
        response->requestUrl = request.url;
        // The account's own site refused the account's credential.
        if (response->statusCode == 401 && request.sendAuthHeader)
            SignInRefusal::report(response->finalUrl);
        // The rule decides whether an answer counts as a response or a failure. deleteRequest, for
        // example, accepts 403 here so that it can read the refusal's body itself.
        const auto rule = request.validateStatus ? request.validateStatus : std::function<bool(int)>(&defaultStatusRule);
        if (!rule(response->statusCode)) {
            ApiFailure failure{ApiFailure::Kind::BadResponse,
                               u"status "_s + QString::number(response->statusCode) + u" "_s + response->statusMessage,
                               *response, false};
            // The assignment destroys the response that the pointer refers to; the failure took
            // its copy beforehand. This is why the variant is asked anew below instead of using
            // the pointer again.
            result = failure;
        }
    }
    if (auto *response = std::get_if<ApiResponse>(&result)) {
        for (const auto &i : client.interceptors)
            i->onResponse(info, *response);
        // Every view showing an issue this request changed follows it.
        IssueChangeHub::instance()->heardWrite(request.method, request.url, response->statusCode, sent, response->body);
    } else {
        const auto &failure = std::get<ApiFailure>(result);
        for (const auto &i : client.interceptors)
            i->onError(info, failure);
    }
    co_return result;
}

// ---- the callback family ----

namespace {

// Stands in for an answer when the connection failed over a certificate, so callbacks written for
// responses get a status and a text to show. The 400 is made here and did not come from the site.
ApiResponse certificateResponse(const QString &url)
{
    ApiResponse r;
    r.statusCode = 400;
    r.statusMessage = kCertificateText;
    r.body = kCertificateText.toUtf8();
    r.requestUrl = url;
    return r;
}

QString exceptionMessage(std::exception_ptr error)
{
    // Rethrowing is how the type behind an exception_ptr is found. The two project types come
    // before std::exception so that their own text is used; something thrown that is no exception
    // gives a fixed text.
    try {
        std::rethrow_exception(error);
    } catch (const CallbackError &e) {
        return e.text();
    } catch (const json::JsonError &e) {
        return e.toString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"unknown error"_s;
    }
}

// Calls an error callback with the text of an exception; what it throws ends
// the operation.
QVariant callWithException(const ApiService::Callback &onError, std::exception_ptr error)
{
    const QString text = exceptionMessage(error);
    if (onError)
        onError(QVariant(text));
    return QVariant();
}

} // namespace

namespace detail {
QString exceptionText(std::exception_ptr error) { return exceptionMessage(error); }

// What a GET and a POST take from their options alike: the content type (JSON
// unless one is named), the headers, and whether the account's authorisation goes along.
template <class Options>
void takeContentOptions(RequestOptions &request, const Options &o)
{
    // An empty content type stands for JSON, so a caller that sends something else has to name it.
    request.contentType = o.contentType.isEmpty() ? u"application/json"_s : o.contentType;
    request.headers = o.headers;
    request.sendAuthHeader = o.sendAuthHeader;
}
} // namespace detail

QCoro::Task<QVariant> ApiService::get(QString url, Callback onSuccess, GetOptions o)
{
    RequestOptions request;
    request.method = u"GET"_s;
    request.url = url;
    request.shownUrl = url; // the caller's URL, as the interceptors print it
    // Names and values are percent-encoded separately, so an "&" or "=" inside a value cannot
    // split it. The address "search?x=1" with the pair q and "a b" becomes "search?x=1&q=a%20b";
    // the callbacks' router still gets the address without the pairs.
    if (!o.queryParameters.isEmpty()) {
        QString full = url + (url.contains(u'?') ? u"&"_s : u"?"_s);
        QStringList pairs;
        for (const auto &q : std::as_const(o.queryParameters))
            pairs << QString::fromLatin1(QUrl::toPercentEncoding(q.first)) + u'=' +
                         QString::fromLatin1(QUrl::toPercentEncoding(q.second));
        request.url = full + pairs.join(u'&');
    }
    detail::takeContentOptions(request, o);
    const HttpClient client = o.httpClient ? *o.httpClient : sharedClient();
    const SendResult result = co_await send(client, std::move(request));

    auto &router = ResponseRouter::instance();
    try {
        if (const auto *response = std::get_if<ApiResponse>(&result))
            co_return router.route(onSuccess, o.className, o.isLogin, o.isTempo, QVariant::fromValue(*response), url);
        // Without an error callback a failure ends here with an invalid value, and the success
        // callback is not routed.
        if (!o.onErrorCallbackFunction)
            co_return QVariant();
        const auto &failure = std::get<ApiFailure>(result);
        // Stays invalid when nothing came back. A certificate failure is looked at first and gets
        // the made-up 400 answer; otherwise the site's own refusal is passed on.
        QVariant input;
        if (failure.certificateFailure)
            input = QVariant::fromValue(certificateResponse(url));
        else if (failure.response)
            input = QVariant::fromValue(*failure.response);
        const QVariant fromError =
            router.route(o.onErrorCallbackFunction, o.className, o.isLogin, o.isTempo, input, url);
        // What the error route returns goes on through the success route, so an error callback can
        // supply a replacement value, and a success callback must expect to be handed one.
        const QVariant outcome = router.route(onSuccess, o.className, o.isLogin, o.isTempo, fromError, url);
        // The throw comes after both routes. For a refused connection the error callback is thus
        // routed first with an invalid value, and then called from the catch below with the reason
        // as text.
        if (!input.isValid() && o.reasonWithoutResponse)
            throw CallbackError(failure.toText());
        co_return outcome;
    } catch (...) {
        // Catches what the callbacks throw as well, so an exception raised while handling a good
        // answer also reaches the error callback.
        co_return callWithException(o.onErrorCallbackFunction, std::current_exception());
    }
}

QCoro::Task<QVariant> ApiService::post(RequestBody body, QString url, Callback onError, Callback onSuccess,
                                       PostOptions o)
{
    RequestOptions request;
    request.method = u"POST"_s;
    request.url = url;
    request.body = body;
    detail::takeContentOptions(request, o);
    const HttpClient client = o.httpClient ? *o.httpClient : sharedClient();
    const SendResult result = co_await send(client, std::move(request));

    auto &router = ResponseRouter::instance();
    try {
        if (const auto *response = std::get_if<ApiResponse>(&result))
            co_return router.route(onSuccess, o.className, false, o.isTempo, QVariant::fromValue(*response), url,
                                   true, body);
        const auto &failure = std::get<ApiFailure>(result);
        QVariant fromError;
        // The certificate failure has to be tested before the absent response: such a failure
        // carries no answer either and would otherwise be thrown as plain text instead of being
        // routed as a 400.
        if (failure.certificateFailure) {
            qCWarning(lcHttp).noquote() << "CERT MANAGER:" << kCertificateText;
            fromError = router.route(onError, o.className, false, o.isTempo,
                                     QVariant::fromValue(certificateResponse(url)), url, true, {});
        } else if (!failure.response) {
            // Nothing came back: the error callback learns why, nothing is logged.
            throw CallbackError(failure.toText());
        } else {
            fromError = router.route(onError, o.className, false, o.isTempo, QVariant::fromValue(*failure.response),
                                     url, true, body);
        }
        // As in get, the error route's value passes through the success route; this line is not
        // reached when no answer came, because the throw above goes straight to the catch.
        co_return router.route(onSuccess, o.className, false, o.isTempo, fromError, url, true, body);
    } catch (...) {
        co_return callWithException(onError, std::current_exception());
    }
}

QCoro::Task<QVariant> ApiService::put(QString url, PutOptions o)
{
    RequestOptions request;
    request.method = u"PUT"_s;
    request.url = url;
    request.body = o.data;
    request.headers = o.headers;
    request.sendAuthHeader = o.sendAuthHeader;
    // Works on the shared client and cannot be given another. No content type is named here, so
    // one has to come from o.headers or from the client's base headers.
    const SendResult result = co_await send(sharedClient(), std::move(request));

    auto &router = ResponseRouter::instance();
    try {
        if (const auto *response = std::get_if<ApiResponse>(&result))
            co_return router.route(o.onSuccessCallbackFunction, o.className, false, o.isTempo,
                                   QVariant::fromValue(*response), url, o.isPostDataRequired);
        const auto &failure = std::get<ApiFailure>(result);
        QVariant input;
        // Differs from get: a certificate failure leaves the input invalid here, so with
        // reasonWithoutResponse it reaches the error callback as its own text and not as a made-up
        // 400.
        if (failure.response && !failure.certificateFailure)
            input = QVariant::fromValue(*failure.response);
        const QVariant fromError = router.route(o.onErrorCallbackFunction, o.className, false, o.isTempo, input, url,
                                                o.isPostDataRequired);
        const QVariant outcome = router.route(o.onSuccessCallbackFunction, o.className, false, o.isTempo, fromError,
                                              url, o.isPostDataRequired);
        if (!input.isValid() && o.reasonWithoutResponse)
            throw CallbackError(failure.toText());
        co_return outcome;
    } catch (...) {
        // With no error callback to take the text, the exception goes on to whoever awaits the
        // put, so such a caller must be ready to catch it.
        if (!o.onErrorCallbackFunction)
            throw;
        co_return callWithException(o.onErrorCallbackFunction, std::current_exception());
    }
}

QCoro::Task<QVariant> ApiService::del(QString url, DeleteOptions o)
{
    RequestOptions request;
    request.method = u"DELETE"_s;
    request.url = url;
    const SendResult result = co_await send(sharedClient(), std::move(request));

    auto &router = ResponseRouter::instance();
    try {
        if (const auto *response = std::get_if<ApiResponse>(&result))
            co_return router.route(o.onSuccessCallbackFunction, o.className, false, false,
                                   QVariant::fromValue(*response), url);
        const auto &failure = std::get<ApiFailure>(result);
        QVariant input;
        // The same rule as in put: certificate failures count as having no answer, and
        // reasonWithoutResponse then turns the failure's text into an exception after both routes
        // have run.
        if (failure.response && !failure.certificateFailure)
            input = QVariant::fromValue(*failure.response);
        const QVariant fromError = router.route(o.onErrorCallbackFunction, o.className, false, false, input, url);
        const QVariant outcome = router.route(o.onSuccessCallbackFunction, o.className, false, false, fromError, url);
        if (!input.isValid() && o.reasonWithoutResponse)
            throw CallbackError(failure.toText());
        co_return outcome;
    } catch (...) {
        // As in put, an exception without an error callback travels on to the awaiting caller.
        if (!o.onErrorCallbackFunction)
            throw;
        co_return callWithException(o.onErrorCallbackFunction, std::current_exception());
    }
}

QVariant ApiService::throwFailureText(const QVariant &value)
{
    // Every path of this function throws; the QVariant result merely gives it the shape of a
    // callback. A 500 with the body "{}" has no readable text, so the thrown error carries words
    // made from the failure and the status 500. An answer with a text of its own goes on to the
    // cases below.
    std::optional<ApiResponse> answer;
    if (value.metaType() == QMetaType::fromType<ApiFailure>())
        answer = value.value<ApiFailure>().response;
    else if (value.metaType() == QMetaType::fromType<ApiResponse>())
        answer = value.value<ApiResponse>();
    // An answer without Jira's texts ("{}", an empty body, an error page)
    // is told by its status, which its body alone no longer holds.
    if (answer && answer->statusCode > 0 && jiraErrorText(answer->body).isEmpty())
        throw CallbackError(failureWords(value), answer->statusCode);
    if (value.metaType() == QMetaType::fromType<ApiFailure>()) {
        const auto failure = value.value<ApiFailure>();
        throw CallbackError(failure.response ? failure.response->toText() : failure.toText());
    }
    throw CallbackError(u"Error "_s + valueText(value));
}

// ---- the two-sided operations ----

QCoro::Task<ApiService::RawOutcome> ApiService::sendTwoSided(QString method, QString url, RequestBody body,
                                                             HeaderMap extraHeaders,
                                                             std::function<bool(int)> validateStatus,
                                                             QString contentType)
{
    RequestOptions request;
    request.method = method;
    request.url = url;
    request.body = std::move(body);
    request.headers = std::move(extraHeaders);
    request.contentType = contentType.isEmpty() ? u"application/json"_s : contentType;
    // An empty function here means that send falls back to its 200 to 299 rule.
    request.validateStatus = std::move(validateStatus);
    const SendResult result = co_await send(sharedClient(), std::move(request));
    // Exactly one side is filled: the response, or the failure's text. The callers test response
    // to know which.
    if (const auto *response = std::get_if<ApiResponse>(&result))
        co_return RawOutcome{*response, {}};
    co_return RawOutcome{std::nullopt, std::get<ApiFailure>(result).toText()};
}

json::JsonValue ApiService::bodyValue(const ApiResponse &response)
{
    // A body that is not JSON is no error here: it comes back as a JSON text value, so onData is
    // called in either case.
    auto parsed = json::JsonValue::parse(response.body);
    if (parsed.isRight())
        return std::move(parsed).rightValue();
    return json::JsonValue::fromText(response.toText());
}

ErrorDataModel ApiService::errorFromBody(const ApiResponse &response)
{
    auto parsed = json::JsonValue::parse(response.body);
    // Throws instead of returning a half-filled model; deleteRequest catches it and gives the text
    // back as its Left.
    if (parsed.isLeft())
        throw CallbackError(u"error body is not JSON: "_s + parsed.leftValue().toString());
    ErrorDataModel error = ErrorDataModel::fromJson(parsed.rightValue().node());
    // A refusal that names its fields only ("errors") keeps those texts as its reason.
    if (error.message.isEmpty())
        error.message = jiraErrorText(response.body);
    return error;
}

ApiService::Result<ApiService::NoValue> ApiService::putRequest(QString url, RequestBody body,
                                                               std::function<void(const json::JsonValue &)> onData)
{
    // Only a JSON body is logged, and with its secrets masked; bodies of other kinds leave no
    // trace in this log.
    if (const auto *j = std::get_if<json::JsonValue>(&body))
        qCDebug(lcHttp).noquote() << "put request :" << QString::fromUtf8(ApplicationLogger::maskSecrets(*j).serialize());
    auto outcome = co_await sendTwoSided(u"PUT"_s, url, body, {}, nullptr, {});
    if (!outcome.response)
        co_return detail::leftText<NoValue>(outcome.failureText);
    // The site has already accepted the write at this point. If onData throws, the result is still
    // a Left, so a Left does not prove that the change was not made.
    try {
        if (onData)
            onData(bodyValue(*outcome.response));
        co_return Right(NoValue{});
    } catch (...) {
        co_return detail::leftText<NoValue>(exceptionMessage(std::current_exception()));
    }
}

ApiService::Result<ApiService::NoValue> ApiService::deleteRequest(QString url,
                                                                  std::function<void(const json::JsonValue &)> onData)
{
    // Just 204 and 403 count as answers. A 200 or a 404 becomes a failure in send and ends in the
    // Left of plain text below, while a 403 stays a response so that its body can be read as an
    // error model.
    auto outcome =
        co_await sendTwoSided(u"DELETE"_s, url, {}, {}, [](int s) { return s == 204 || s == 403; }, {});
    if (!outcome.response)
        co_return detail::leftText<NoValue>(outcome.failureText);
    try {
        if (outcome.response->statusCode == 204) {
            if (onData)
                onData(bodyValue(*outcome.response));
            co_return Right(NoValue{});
        }
        // Only a 403 gets this far, as the rule above lets no other status besides 204 through.
        co_return Left(errorFromBody(*outcome.response));
    } catch (...) {
        co_return detail::leftText<NoValue>(exceptionMessage(std::current_exception()));
    }
}

// ---- upload ----

QString ApiService::repairFilePath(const QString &path)
{
    // A path that exists is taken as it stands, so the repair cannot damage a good one.
    if (QFileInfo::exists(path))
        return path;
    QStringList parts = path.split(u'/');
    if (parts.size() <= 3)
        return path;
    parts.erase(parts.begin(), parts.begin() + 3);
    QString repaired = parts.join(u'/');
    // "file:///home/x" leaves "home/x": the plain path of an absolute address.
    if (!repaired.isEmpty() && !QFileInfo::exists(repaired) && QFileInfo::exists(u"/"_s + repaired))
        repaired.prepend(u'/');
    return repaired;
}

QCoro::Task<QVariant> ApiService::upload(QString filePath, HeaderMap headers, Callback onError, Callback onSuccess,
                                         QString url, UploadOptions o)
{
    const QUrl target(url);
    HeaderMap all = o.sendLoginHeaders ? mergeHeaders(CommonFunctions::createAuthHeaderFor(target), headers) : headers;
    const QString path = repairFilePath(filePath);

    // A client of its own (no base headers, no interceptors, no router), with
    // the shared client's connection and time-outs.
    const HttpClient shared = sharedClient();
    Transfer t;
    t.method = u"POST"_s;
    t.url = target;
    t.headers = all;
    t.timeout = std::max(shared.connectTimeout, shared.receiveTimeout);
    t.adapter = shared.adapter;
    t.bodySent = o.bodySent;
    // A multipart upload is streamed from disk by perform, while a plain one is read into memory
    // here. An unreadable file therefore shows up differently: the plain upload returns false at
    // once, the multipart one comes back from perform as a failure and can reach onError.
    if (o.isMultipart) {
        t.multipart = true;
        t.filePath = path;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            co_return QVariant(false);
        t.body = file.readAll();
    }
    if (!target.isValid() || target.host().isEmpty())
        co_return QVariant(false);

    // No status rule is applied on this path, so a response of any status comes back here and is
    // judged below.
    const SendResult result = co_await perform(std::move(t));
    const auto *response = std::get_if<ApiResponse>(&result);
    if (!response) {
        // Without an answer the error callback is called only if the caller asked for failures as
        // values; otherwise false is the sole sign.
        if (o.failureValue && onError)
            co_return onError(QVariant::fromValue(std::get<ApiFailure>(result)));
        co_return QVariant(false);
    }
    try {
        const int status = response->statusCode;
        // Only these two count as success; a 204, for example, goes to the error callback.
        if (status == 200 || status == 201) {
            // The hub is told here because this path bypasses send, which does it for the other
            // writes. The uploaded bytes are not passed along.
            IssueChangeHub::instance()->heardWrite(u"POST"_s, url, status, QByteArray(), response->body);
            // A multipart caller gets the bare status number unless it asked for the answer's
            // text; a plain upload gets the text in any case.
            const QVariant value = o.isMultipart && !o.answerText ? QVariant(status) : QVariant(response->toText());
            co_return onSuccess ? onSuccess(value) : QVariant();
        }
        if (o.failureValue)
            co_return onError ? onError(QVariant::fromValue(*response)) : QVariant();
        co_return onError ? onError(QVariant(response->toText())) : QVariant();
    } catch (...) {
        // An exception from a callback ends as false too, so false can also follow an upload that
        // the site accepted.
        co_return QVariant(false);
    }
}

} // namespace orvane::network
