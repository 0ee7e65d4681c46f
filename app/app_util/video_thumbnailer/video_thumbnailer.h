#pragma once

// The first frame of a local video as a JPEG file: the video is played into
// a video sink until its first frame arrives, which is scaled down to the
// width asked for and written into a private folder of thumbnails. Only
// local files (a download's cached copy included): media sources take no
// request headers, so a remote address that needs the account's credential
// is never played. The wait is bounded and never blocks the GUI thread; a
// video that gives no frame in time gives no thumbnail. Two players decode
// at once at most, the others wait their turn.

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace orvane {

class VideoThumbnailer
{
public:
    struct Request {
        QString videoPath;
        // At most this many pixels wide (height in proportion); 0: as decoded.
        int maxWidth = 0;
        // JPEG quality, 0 to 100.
        int quality = 100;
        // How long the decoder may take for the first frame: a busy machine
        // (several videos, other work) can need well over ten seconds.
        std::chrono::milliseconds timeout{30000};
    };

    // The thumbnail's path; nothing when the file is missing or gives no frame in time.
    static QCoro::Task<std::optional<QString>> thumbnailFile(Request request);
    // Picks the media back end that decodes by itself, unless one was chosen
    // outside the application; called before the first media object is made.
    static void chooseMediaBackend();
    // Where thumbnails are written (created owner-only when missing); tests point it elsewhere.
    static QString folder();
    static void setFolderForTests(const QString &folder);
    // The picture no wider than maxWidth (0: unchanged), height in proportion.
    static QImage scaledTo(const QImage &image, int maxWidth);
};

// For the tiles: the thumbnail of a local video, or the empty text.
class VideoThumbnails : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit VideoThumbnails(QObject *parent = nullptr) : QObject(parent) {}
    // A file URL of the JPEG, or "" when there is none.
    Q_INVOKABLE QCoro::QmlTask thumbnail(const QString &videoPath, int maxWidth, int quality);

private:
    static QCoro::Task<QString> thumbnailUrl(QString videoPath, int maxWidth, int quality);
};

} // namespace orvane
