#include "app/app_util/video_thumbnailer/video_thumbnailer.h"

#include "app/app_util/qml_task_guard.h"
#include "app/core/coro.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

Q_LOGGING_CATEGORY(lcVideoThumbnailer, "orvane.video")

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

// Players decoding at once: the others wait for a free one, so a page of
// video tiles does not start a decoder per tile together.
constexpr int kPlayersAtOnce = 2;
constexpr std::chrono::milliseconds kTurnPoll{50};
int &playersBusy()
{
    static int busy = 0;
    return busy;
}

// The file a thumbnail of this video, at this size and quality, is kept in.
QString thumbnailName(const QFileInfo &video, int maxWidth, int quality)
{
    const QByteArray key = video.absoluteFilePath().toUtf8() + '\n' + QByteArray::number(video.size()) + '\n' +
                           QByteArray::number(video.lastModified().toMSecsSinceEpoch()) + '\n' +
                           QByteArray::number(maxWidth) + '\n' + QByteArray::number(quality);
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex()) + u".jpg"_s;
}

struct Grab {
    QImage image;
    detail::RaceNotifier done;
};

} // namespace

void VideoThumbnailer::chooseMediaBackend()
{
    // The FFmpeg back end decodes on its own; the GStreamer one needs plug-ins
    // a desktop may lack, and without them gives no frame. Qt takes the back
    // end once, at the first media object: a choice made outside the
    // application is kept.
    static const bool chosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    Q_UNUSED(chosen);
}

QString VideoThumbnailer::folder()
{
    const QString folder = folderOverride().isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/video_thumbnails"_s
                               : folderOverride();
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

void VideoThumbnailer::setFolderForTests(const QString &folder)
{
    folderOverride() = folder;
}

QImage VideoThumbnailer::scaledTo(const QImage &image, int maxWidth)
{
    if (image.isNull() || maxWidth <= 0 || image.width() <= maxWidth)
        return image;
    return image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
}

QCoro::Task<std::optional<QString>> VideoThumbnailer::thumbnailFile(Request request)
{
    const QFileInfo video(request.videoPath);
    if (!video.isFile())
        co_return std::nullopt;
    const QString target = folder() + u'/' + thumbnailName(video, request.maxWidth, request.quality);
    if (QFileInfo(target).isFile())
        co_return target;

    chooseMediaBackend();
    // A free player first; the time limit counts from when this one plays.
    while (playersBusy() >= kPlayersAtOnce)
        co_await QCoro::sleepFor(kTurnPoll);
    if (QFileInfo(target).isFile())
        co_return target; // made meanwhile for another tile
    ++playersBusy();
    const auto turn = qScopeGuard([] { --playersBusy(); });

    auto grab = std::make_shared<Grab>();
    auto player = std::make_unique<QMediaPlayer>();
    auto sink = std::make_unique<QVideoSink>();
    player->setVideoSink(sink.get());
    const std::weak_ptr<Grab> weak = grab;
    QObject::connect(sink.get(), &QVideoSink::videoFrameChanged, sink.get(), [weak](const QVideoFrame &frame) {
        const auto g = weak.lock();
        if (!g || !g->image.isNull())
            return;
        QImage image = frame.toImage();
        if (image.isNull())
            return;
        g->image = std::move(image);
        g->done.finish();
    });
    QObject::connect(player.get(), &QMediaPlayer::errorOccurred, player.get(), [weak](QMediaPlayer::Error error, const QString &text) {
        qCInfo(lcVideoThumbnailer) << "no frame:" << error << text;
        if (const auto g = weak.lock())
            g->done.finish();
    });
    QObject::connect(player.get(), &QMediaPlayer::mediaStatusChanged, player.get(), [weak](QMediaPlayer::MediaStatus s) {
        if (s != QMediaPlayer::InvalidMedia && s != QMediaPlayer::EndOfMedia)
            return;
        if (const auto g = weak.lock())
            g->done.finish();
    });
    player->setSource(QUrl::fromLocalFile(video.absoluteFilePath()));
    player->play();
    auto waiting = qCoro(&grab->done, &detail::RaceNotifier::done, request.timeout);
    if (!grab->done.finished)
        co_await std::move(waiting);
    player->stop();
    // The player may still deliver from its own threads: let it go after this turn.
    player.release()->deleteLater();
    sink.release()->deleteLater();

    const QImage image = scaledTo(grab->image, request.maxWidth);
    if (image.isNull())
        co_return std::nullopt;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (QFileInfo(target).isFile())
            co_return target; // written meanwhile by another tile
        co_return std::nullopt;
    }
    if (!image.save(&out, "JPG", request.quality)) {
        out.close();
        out.remove();
        co_return std::nullopt;
    }
    co_return target;
}

QCoro::QmlTask VideoThumbnails::thumbnail(const QString &videoPath, int maxWidth, int quality)
{
    return qmlTaskFor(this, thumbnailUrl(videoPath, maxWidth, quality));
}

QCoro::Task<QString> VideoThumbnails::thumbnailUrl(QString videoPath, int maxWidth, int quality)
{
    VideoThumbnailer::Request request;
    request.videoPath = videoPath;
    request.maxWidth = maxWidth;
    request.quality = quality;
    auto task = VideoThumbnailer::thumbnailFile(request);
    const std::optional<QString> path = co_await std::move(task);
    co_return path ? QUrl::fromLocalFile(*path).toString() : QString();
}

} // namespace orvane

#include "moc_video_thumbnailer.cpp"
