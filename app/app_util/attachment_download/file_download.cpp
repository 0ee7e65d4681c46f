#include "app/app_util/attachment_download/file_download.h"

#include "app/app_localization/app_localization.h"
#include "app/network/app_service/api_service.h"

#include <QCoro/QCoroNetworkReply>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QUuid>

#include <openssl/evp.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcFileDownload, "orvane.download")

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

constexpr int kMaxRedirects = 5;
// What the network layer may hold before it is written out: the rest waits in
// the socket, so a fast site does not fill the memory while the disk is slow.
constexpr qint64 kReadBuffer = 1 << 20;
constexpr qint64 kChunk = 256 * 1024;

std::chrono::milliseconds &stallLimitSetting()
{
    static std::chrono::milliseconds limit{30000};
    return limit;
}

QString partPathIn(const QString &folder)
{
    return folder + u"/."_s + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".part"_s;
}

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// SHA-256 as the body arrives, through the crypto library, which uses the
// processor's own instructions for it where there are any (several times as
// fast as a portable one, which would otherwise be slower than the network).
class BodyDigest
{
public:
    BodyDigest() : m_context(EVP_MD_CTX_new())
    {
        m_ok = m_context && EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) == 1;
    }
    ~BodyDigest() { EVP_MD_CTX_free(m_context); }
    BodyDigest(const BodyDigest &) = delete;
    BodyDigest &operator=(const BodyDigest &) = delete;

    void add(const QByteArray &bytes)
    {
        m_ok = m_ok && EVP_DigestUpdate(m_context, bytes.constData(), size_t(bytes.size())) == 1;
    }
    // Lowercase hex; empty when the library failed.
    QByteArray hex()
    {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!m_ok || EVP_DigestFinal_ex(m_context, out, &length) != 1)
            return {};
        return QByteArray(reinterpret_cast<const char *>(out), int(length)).toHex();
    }

private:
    EVP_MD_CTX *m_context;
    bool m_ok = false;
};

// The state of one hop, shared with the reply's handlers.
struct Hop {
    QFile part;
    BodyDigest hash;
    qint64 received = 0;
    qint64 declared = -1;
    bool digest = false;
    bool accepted = false; // status 200 and the body is wanted
    bool writeFailed = false;
    bool stalled = false;
    std::optional<QString> kept;
    QElapsedTimer quiet;    // since the last byte
    QElapsedTimer lastTold; // since progress was last told
};

} // namespace

QString DownloadFailure::text() const
{
    const auto texts = localization::AppLocalization::current();
    const QString head = texts->text(u"failedToDownloadFile"_s, u"Failed to download file"_s);
    QString why;
    switch (kind) {
    case Kind::Status:
        why = texts->text(u"downloadRefusedStatus"_s, u"the site answered with status %1."_s).arg(status);
        break;
    case Kind::Stalled:
        why = texts->text(u"downloadStalled"_s, u"the site stopped sending it. Try again."_s);
        break;
    case Kind::Connection:
        why = texts->text(u"downloadNoConnection"_s, u"no connection to the site. Check the network and try again."_s);
        break;
    case Kind::Closed:
        why = texts->text(u"downloadClosedBySite"_s, u"the site closed the connection without sending it. Try again."_s);
        break;
    case Kind::CutShort:
        why = texts->text(u"downloadCutShort"_s, u"the connection broke before the whole file arrived. Try again."_s);
        break;
    case Kind::Disk:
        why = texts->text(u"downloadNotSaved"_s, u"it could not be saved on this computer."_s);
        break;
    case Kind::Refused:
    case Kind::Cancelled:
        return head;
    }
    return head + u": "_s + why;
}

std::chrono::milliseconds FileDownload::defaultStallLimit()
{
    return stallLimitSetting();
}

void FileDownload::setDefaultStallLimitForTests(std::chrono::milliseconds limit)
{
    stallLimitSetting() = limit;
}

bool FileDownload::moveInto(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    if (!QFile::rename(from, to))
        return false;
    QFile::setPermissions(to, kOwnerOnly);
    return true;
}

bool FileDownload::keepAlsoAs(const QString &from, const QString &to)
{
    if (from == to)
        return true;
    const QString part = partPathIn(QFileInfo(to).absolutePath());
    bool made = false;
#ifdef Q_OS_UNIX
    made = ::link(QFile::encodeName(from).constData(), QFile::encodeName(part).constData()) == 0;
#endif
    if (!made)
        made = QFile::copy(from, part);
    if (!made || !moveInto(part, to)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

QCoro::Task<Either<DownloadFailure, QString>> FileDownload::run(Request request)
{
    const auto fail = [](DownloadFailure::Kind kind, int status = 0) {
        return Either<DownloadFailure, QString>(Left(DownloadFailure{kind, status}));
    };
    QNetworkAccessManager *manager = network::ApiService::networkManager();
    const auto adapter = network::ApiService::sharedClient().adapter;
    const std::chrono::milliseconds stallLimit = request.stallLimit.count() > 0 ? request.stallLimit : defaultStallLimit();
    QUrl url = request.url;
    if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s))
        co_return fail(DownloadFailure::Kind::Refused);
    if (!QDir().mkpath(request.folder))
        co_return fail(DownloadFailure::Kind::Disk);

    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        if (request.cancel && request.cancel->requested())
            co_return fail(DownloadFailure::Kind::Cancelled);
        QNetworkRequest get(url);
        get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        get.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        get.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        // The network layer's own guard against silence, behind the watch below.
        get.setTransferTimeout(int(stallLimit.count()) * 2);
        // The bytes as stored: the length checked is the length written.
        get.setRawHeader("Accept-Encoding", "identity");
        const network::HeaderMap headers = request.headersFor ? request.headersFor(url) : network::HeaderMap{};
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            get.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        if (const auto ssl = adapter.configurationFor(url))
            get.setSslConfiguration(*ssl);

        auto state = std::make_shared<Hop>();
        state->digest = request.digest;
        state->part.setFileName(partPathIn(request.folder));
        const QString partPath = state->part.fileName();
        QPointer<QNetworkReply> reply = manager->get(get);
        reply->setReadBufferSize(kReadBuffer);
        state->quiet.start();
        state->lastTold.start();
        const auto cleanup = qScopeGuard([reply, state, partPath, cancel = request.cancel] {
            if (cancel)
                cancel->setAbort({});
            if (reply) {
                reply->disconnect();
                reply->abort();
                reply->deleteLater();
            }
            if (state->part.isOpen())
                state->part.close();
            QFile::remove(partPath);
        });
        if (request.cancel)
            request.cancel->setAbort([reply] {
                if (reply)
                    reply->abort();
            });

        const auto keptCopy = request.keptCopy;
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [state, keptCopy, r = reply.data()] {
            state->quiet.restart();
            if (state->accepted || state->kept)
                return;
            if (r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
                return;
            const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
            state->declared = length.isValid() ? length.toLongLong() : -1;
            if (keptCopy) {
                const Answer answer{r->url(), r->rawHeader("Content-Disposition"), state->declared};
                if (auto kept = keptCopy(answer)) {
                    state->kept = std::move(kept);
                    r->abort();
                    return;
                }
            }
            if (!state->part.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
                state->writeFailed = true;
                r->abort();
                return;
            }
            state->accepted = true;
        });
        const auto progress = request.progress;
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [state, progress, r = reply.data()] {
            state->quiet.restart();
            if (state->writeFailed)
                return;
            if (!state->accepted) {
                // The body of a refusal or a redirect: read away, so that a
                // large one does not fill the buffer and hold its reply open.
                r->readAll();
                return;
            }
            while (r->bytesAvailable() > 0) {
                const QByteArray chunk = r->read(kChunk);
                if (chunk.isEmpty())
                    break;
                if (state->part.write(chunk) != chunk.size()) {
                    state->writeFailed = true;
                    r->abort();
                    return;
                }
                if (state->digest)
                    state->hash.add(chunk);
                state->received += chunk.size();
            }
            if (progress && state->lastTold.elapsed() >= kProgressEvery.count()) {
                state->lastTold.restart();
                progress(state->received, state->declared);
            }
        });

        // No limit on the whole: only on silence. Every turn either sees the
        // reply end or finds how long it has been quiet.
        while (reply && !reply->isFinished()) {
            const auto left = stallLimit - std::chrono::milliseconds(state->quiet.elapsed());
            co_await qCoro(reply.data()).waitForFinished(std::max(left, std::chrono::milliseconds(50)));
            if (reply && !reply->isFinished() && state->quiet.elapsed() >= stallLimit.count()) {
                state->stalled = true;
                reply->abort();
            }
        }
        if (!reply)
            co_return fail(DownloadFailure::Kind::Connection);
        if (state->kept)
            co_return Right(*state->kept);

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = reply->error();
        if (request.cancel && request.cancel->requested())
            co_return fail(DownloadFailure::Kind::Cancelled);
        if (state->writeFailed)
            co_return fail(DownloadFailure::Kind::Disk);
        // Only the watch above and the network layer's own time-out stop a
        // reply that nobody cancelled.
        if (state->stalled || error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError)
            co_return fail(DownloadFailure::Kind::Stalled);
        if (status >= 300 && status < 400) {
            const QUrl next = url.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
            if (!next.isValid() || (next.scheme() != u"https"_s && next.scheme() != u"http"_s) ||
                (url.scheme() == u"https"_s && next.scheme() != u"https"_s))
                co_return fail(DownloadFailure::Kind::Refused);
            url = next;
            continue;
        }
        if (status != 0 && status != 200) {
            qCInfo(lcFileDownload) << "download refused with status" << status;
            co_return fail(DownloadFailure::Kind::Status, status);
        }
        if (!state->accepted) {
            qCInfo(lcFileDownload) << "no answer:" << error;
            // A site that was reached but hung up is not a network that is down.
            const bool hungUp = status == 0 && (error == QNetworkReply::RemoteHostClosedError ||
                                                error == QNetworkReply::ProtocolFailure);
            co_return fail(hungUp ? DownloadFailure::Kind::Closed : DownloadFailure::Kind::Connection);
        }
        // What the reply still holds; then the body must be whole.
        const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
        if (!rest.isEmpty()) {
            if (state->part.write(rest) != rest.size())
                co_return fail(DownloadFailure::Kind::Disk);
            if (state->digest)
                state->hash.add(rest);
            state->received += rest.size();
        }
        const qint64 whole = state->declared >= 0 ? state->declared : request.expectedSize;
        if (error != QNetworkReply::NoError || (whole >= 0 && state->received != whole)) {
            qCInfo(lcFileDownload) << "download cut short:" << error << state->received << "of" << whole;
            co_return fail(DownloadFailure::Kind::CutShort);
        }
        if (!state->part.flush())
            co_return fail(DownloadFailure::Kind::Disk);
        state->part.close();
        if (request.progress)
            request.progress(state->received, state->declared);

        Arrived arrived;
        arrived.answer = Answer{reply->url(), reply->rawHeader("Content-Disposition"), state->declared};
        arrived.partPath = partPath;
        arrived.size = state->received;
        if (state->digest) {
            arrived.sha256 = state->hash.hex();
            if (arrived.sha256.isEmpty())
                co_return fail(DownloadFailure::Kind::Disk);
        }
        std::optional<QString> placed = request.place ? request.place(arrived) : std::nullopt;
        if (!placed)
            co_return fail(DownloadFailure::Kind::Disk);
        co_return Right(*placed);
    }
    co_return fail(DownloadFailure::Kind::Refused);
}

} // namespace orvane
