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
#include <QSet>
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

QString lastPiece(const QString &text)
{
    return text.section(u'/', -1);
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

// The videos (id, address and size) whose fetch for a first frame failed.
QSet<QString> &failedVideoFetches()
{
    static QSet<QString> failed;
    return failed;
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

QCoro::Task<Either<DownloadFailure, QString>> AttachmentCache::download(Attachment attachment, QString folder,
                                                                        bool isCloud, Progress progress,
                                                                        std::shared_ptr<DownloadCancel> cancel)
{
    FileDownload::Request request;
    request.url = QUrl(address(attachment));
    // Each hop asks again which credential it may carry.
    request.headersFor = [attachment](const QUrl &hop) { return headersFor(hop, attachment); };
    request.folder = folder;
    request.progress = std::move(progress);
    request.cancel = std::move(cancel);
    request.digest = true;
    // The site's own record of the file's length, for an answer that declares none.
    if (!attachment.mediaClientConfig && attachment.size > 0)
        request.expectedSize = attachment.size;
    // The name-keyed copy, then the content-keyed copy that is opened.
    const QString nameKeyed = folder + u'/' + generateMd5(lookupName(attachment, isCloud));
    const QString extension = safeExtension(generateMd5(attachment.filename));
    request.place = [nameKeyed, extension, folder](const FileDownload::Arrived &arrived) -> std::optional<QString> {
        const QString contentKeyed = folder + u'/' + QString::fromLatin1(arrived.sha256) + extension;
        if (FileDownload::moveInto(arrived.partPath, nameKeyed) && FileDownload::keepAlsoAs(nameKeyed, contentKeyed))
            return contentKeyed;
        QFile::remove(nameKeyed);
        return std::nullopt;
    };
    auto run = FileDownload::run(std::move(request));
    auto result = co_await std::move(run);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    co_return result;
}

QCoro::Task<Either<DownloadFailure, QString>> AttachmentCache::open(Attachment attachment, Progress progress,
                                                                    std::shared_ptr<DownloadCancel> cancel)
{
    const auto account = network::CurrentAccount::get();
    if (!account)
        co_return Left(DownloadFailure{DownloadFailure::Kind::Refused});
    const QString root = co_await AppBlocValues::directoriesModel().cachedFilesDirectory();
    const QString folder = folderFor(root, *account, attachment.id);
    if (const auto cached = cachedCopy(folder, attachment, account->isCloud))
        co_return Right(*cached);
    auto task = download(std::move(attachment), folder, account->isCloud, std::move(progress), std::move(cancel));
    co_return co_await std::move(task);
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

    // A video already kept gives its frame from the disk; one whose fetch
    // failed is not fetched again for every page that shows its tile (a tap
    // that opens it fetches it, and its frame then comes from that copy).
    const auto account = network::CurrentAccount::get();
    if (!account)
        co_return QString();
    const QString root = co_await AppBlocValues::directoriesModel().cachedFilesDirectory();
    const QString folder = folderFor(root, *account, attachment.id);
    std::optional<QString> video = cachedCopy(folder, attachment, account->isCloud);
    if (!video) {
        const QString version = key + u'\n' + QString::number(attachment.size);
        if (failedVideoFetches().contains(version))
            co_return QString();
        auto fetch = download(std::move(attachment), folder, account->isCloud, {});
        const auto file = co_await std::move(fetch);
        if (file.isLeft()) {
            qCInfo(lcAttachmentCache) << "a video for its first frame could not be fetched";
            failedVideoFetches().insert(version);
            co_return QString();
        }
        video = file.rightValue();
    }
    VideoThumbnailer::Request request;
    request.videoPath = *video;
    request.quality = 33;
    auto task = VideoThumbnailer::thumbnailFile(request);
    const std::optional<QString> path = co_await std::move(task);
    const QString url = path ? QUrl::fromLocalFile(*path).toString() : QString();
    run->url = url;
    co_return url;
}

} // namespace orvane::issue_details
