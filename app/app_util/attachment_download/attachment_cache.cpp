#include "app/app_util/attachment_download/attachment_cache.h"

#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/video_thumbnailer/video_thumbnailer.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/network/app_service/api_service.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>

#include <memory>

Q_LOGGING_CATEGORY(lcAttachmentCache, "orvane.issuedetails.attachments")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

constexpr int kMaxRedirects = 5;

QString failedText()
{
    return u"Failed to download file"_s;
}

QString lastPiece(const QString &text)
{
    return text.section(u'/', -1);
}

// Writes the bytes to the path (owner read and write only) through a
// partial file renamed into place.
bool writePrivate(const QString &path, const QByteArray &bytes)
{
    const QString part = QFileInfo(path).absolutePath() + u"/."_s +
                         QUuid::createUuid().toString(QUuid::WithoutBraces) + u".part"_s;
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        QFile::remove(part);
        return false;
    }
    file.close();
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// A video's first frame being made: the section and the gallery (or two
// pages) asking for the same video meanwhile share it, so the video is
// fetched once.
struct VideoThumbRun {
    QString url;
    detail::RaceNotifier finished;
};

QHash<QString, std::weak_ptr<VideoThumbRun>> &videoThumbRuns()
{
    static QHash<QString, std::weak_ptr<VideoThumbRun>> runs;
    return runs;
}

} // namespace

// ---- cache names ----

QString AttachmentCache::safeExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    static const QRegularExpression safe(u"^[A-Za-z0-9]{1,16}$"_s);
    const QString ext = name.mid(dot + 1);
    return safe.match(ext).hasMatch() ? u"."_s + ext : QString();
}

QString AttachmentCache::generateMd5(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    return QString::fromLatin1(QCryptographicHash::hash(stem.toUtf8(), QCryptographicHash::Md5).toHex()) +
           safeExtension(name);
}

QString AttachmentCache::hashFileContent(const QString &path, const QString &name)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return lastPiece(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex()) + safeExtension(name);
}

QString AttachmentCache::folderFor(const QString &root, const network::ActiveAccount &account,
                                   const QString &attachmentId)
{
    QString id;
    for (const QChar c : attachmentId)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            id += c;
    if (id.isEmpty())
        id = u"no-id"_s;
    return root + u'/' + AttachmentDownload::accountFolderName(account) + u'/' + id;
}

// ---- addresses and headers ----

QString AttachmentCache::mediaUrl(const Attachment &a)
{
    if (!a.mediaClientConfig)
        return {};
    const auto &m = *a.mediaClientConfig;
    const bool png = a.mimeType == u"image/PNG"_s || a.mimeType == u"image/png"_s;
    return m.mediaBaseUrl.value_or(QString()) + u"/file/"_s + m.fileId.value_or(QString()) + u"/artifact/"_s +
           (png ? u"image.png"_s : u"image.jpg"_s) + u"/binary"_s;
}

network::HeaderMap AttachmentCache::mediaHeaders(const Attachment &a)
{
    if (!a.mediaClientConfig)
        return {};
    const auto &m = *a.mediaClientConfig;
    return {{u"Authorization"_s, u"Bearer "_s + m.mediaJwtToken.value_or(QString())},
            {u"X-Client-Id"_s, m.clientId.value_or(QString())}};
}

QString AttachmentCache::address(const Attachment &a)
{
    return a.mediaClientConfig ? mediaUrl(a) : a.content;
}

network::HeaderMap AttachmentCache::headersFor(const QUrl &url, const Attachment &a)
{
    if (a.mediaClientConfig) {
        const QUrl base(a.mediaClientConfig->mediaBaseUrl.value_or(QString()));
        return base.isValid() && !base.host().isEmpty() && CommonFunctions::isSameOrigin(base, url) ? mediaHeaders(a)
                                                                                                     : network::HeaderMap{};
    }
    return CommonFunctions::createAuthHeaderFor(url);
}

QString AttachmentCache::lookupName(const Attachment &a, bool isCloud)
{
    if (!isCloud && !a.mediaClientConfig)
        return lastPiece(address(a));
    return a.filename;
}

std::optional<QString> AttachmentCache::cachedCopy(const QString &folder, const Attachment &a, bool isCloud)
{
    const QString firstPath = folder + u'/' + generateMd5(lookupName(a, isCloud));
    if (!QFileInfo(firstPath).isFile())
        return std::nullopt;
    const QString target = folder + u'/' + hashFileContent(firstPath, generateMd5(a.filename));
    if (QFileInfo(target).isFile())
        return target;
    return std::nullopt;
}

// ---- download ----

QCoro::Task<Either<QString, QString>> AttachmentCache::download(Attachment attachment, QString folder, bool isCloud,
                                                                Progress progress, std::chrono::milliseconds timeout)
{
    QNetworkAccessManager *manager = network::ApiService::networkManager();
    const auto adapter = network::ApiService::sharedClient().adapter;
    QUrl url(address(attachment));
    if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s))
        co_return Left(failedText());

    QByteArray bytes;
    for (int hop = 0;; ++hop) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setTransferTimeout(int(timeout.count()));
        // Each hop asks again which credential, and which certificate, it may carry.
        const network::HeaderMap headers = headersFor(url, attachment);
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        if (const auto ssl = adapter.configurationFor(url))
            request.setSslConfiguration(*ssl);

        QPointer<QNetworkReply> reply = manager->get(request);
        const auto cleanup = qScopeGuard([reply] {
            if (reply)
                reply->deleteLater();
        });
        bytes.clear();
        qint64 expected = -1;
        bool accepted = false;
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&, r = reply.data()] {
            accepted = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
            expected = r->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&, r = reply.data()] {
            if (!accepted)
                return;
            bytes += r->readAll();
            if (progress && expected > 0)
                progress(double(bytes.size()) / double(expected));
        });
        co_await qCoro(reply.data()).waitForFinished(timeout + std::chrono::seconds(5));
        if (!reply)
            co_return Left(failedText());
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400 && hop < kMaxRedirects) {
            const QUrl next = url.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
            if (!next.isValid() || (next.scheme() != u"https"_s && next.scheme() != u"http"_s) ||
                (url.scheme() == u"https"_s && next.scheme() != u"https"_s))
                co_return Left(failedText());
            url = next;
            continue;
        }
        if (status != 200 || reply->error() != QNetworkReply::NoError) {
            qCInfo(lcAttachmentCache) << "download failed with status" << status << reply->error();
            co_return Left(failedText());
        }
        bytes += reply->readAll();
        if (expected >= 0 && bytes.size() != expected) {
            qCInfo(lcAttachmentCache) << "download ended early";
            co_return Left(failedText());
        }
        break;
    }
    if (progress)
        progress(1.0);

    if (!QDir().mkpath(folder))
        co_return Left(failedText());
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The name-keyed copy, then the content-keyed copy that is opened.
    const QString nameKeyed = folder + u'/' + generateMd5(lookupName(attachment, isCloud));
    const QString contentKeyed =
        folder + u'/' +
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) +
        safeExtension(generateMd5(attachment.filename));
    if (!writePrivate(nameKeyed, bytes) || !writePrivate(contentKeyed, bytes)) {
        QFile::remove(nameKeyed);
        QFile::remove(contentKeyed);
        co_return Left(failedText());
    }
    co_return Right(contentKeyed);
}

QCoro::Task<Either<QString, QString>> AttachmentCache::open(Attachment attachment, Progress progress)
{
    const auto account = network::CurrentAccount::get();
    if (!account)
        co_return Left(failedText());
    const QString root = co_await AppBlocValues::directoriesModel().cachedFilesDirectory();
    const QString folder = folderFor(root, *account, attachment.id);
    if (const auto cached = cachedCopy(folder, attachment, account->isCloud))
        co_return Right(*cached);
    co_return co_await download(std::move(attachment), folder, account->isCloud, std::move(progress));
}

QCoro::Task<QString> AttachmentCache::videoThumbnail(Attachment attachment)
{
    if (!attachment.mimeType.contains(u"video"_s))
        co_return QString();
    const QString key = attachment.id + u'\n' + attachment.content;
    if (const auto running = videoThumbRuns().value(key).lock()) {
        if (!running->finished.finished)
            co_await qCoro(&running->finished, &detail::RaceNotifier::done);
        // A copy: co_return moves from what it is given, and others may wait too.
        const QString url = running->url;
        co_return url;
    }
    const auto run = std::make_shared<VideoThumbRun>();
    videoThumbRuns().insert(key, run);
    // However this run ends, whoever waits on it is woken.
    const auto wake = qScopeGuard([key, run] {
        if (videoThumbRuns().value(key).lock() == run)
            videoThumbRuns().remove(key);
        run->finished.finish();
    });

    auto fetch = open(std::move(attachment), {});
    const auto file = co_await std::move(fetch);
    if (file.isLeft())
        co_return QString();
    VideoThumbnailer::Request request;
    request.videoPath = file.rightValue();
    request.quality = 33;
    auto task = VideoThumbnailer::thumbnailFile(request);
    const std::optional<QString> path = co_await std::move(task);
    const QString url = path ? QUrl::fromLocalFile(*path).toString() : QString();
    run->url = url;
    co_return url;
}

} // namespace orvane::issue_details
