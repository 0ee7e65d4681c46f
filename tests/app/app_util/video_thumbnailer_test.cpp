// The first frame of a video as a JPEG: a small Motion-JPEG AVI written here
// gives a picture of its colour at the width asked for, a broken file and a
// missing one give nothing.

#include "tests/support/mjpeg_avi.h"
#include "tests/support/test_support.h"

#include "app/app_util/video_thumbnailer/video_thumbnailer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

QString videoThumbnailerWrite(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(VideoThumbnailerTest, theFirstFrameOfAVideoBecomesAJpegAtMostTheWidthAsked)
{
    QTemporaryDir dir;
    VideoThumbnailer::setFolderForTests(dir.path() + u"/thumbs"_s);
    const QString video = videoThumbnailerWrite(dir.path() + u"/clip.avi"_s, mjpegAvi(320, 240, 10, QColor(200, 30, 30)));

    VideoThumbnailer::Request request;
    request.videoPath = video;
    request.maxWidth = 128;
    const auto path = runTask(VideoThumbnailer::thumbnailFile(request), std::chrono::seconds(20));
    ASSERT_TRUE(path.has_value());
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(3).startsWith("\xFF\xD8\xFF")) << "a JPEG";
    const QImage thumb(*path);
    EXPECT_EQ(thumb.width(), 128);
    EXPECT_EQ(thumb.height(), 96);
    const QColor middle = thumb.pixelColor(64, 48);
    EXPECT_GT(middle.red(), 150);
    EXPECT_LT(middle.green(), 80);
    // Owner only.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Asked again: the same file, made once.
    EXPECT_EQ(runTask(VideoThumbnailer::thumbnailFile(request), std::chrono::seconds(20)), path);
    VideoThumbnailer::setFolderForTests({});
}

TEST(VideoThumbnailerTest, aBrokenOrMissingFileGivesNothing)
{
    QTemporaryDir dir;
    VideoThumbnailer::setFolderForTests(dir.path() + u"/thumbs"_s);
    QByteArray broken = mjpegAvi(64, 48, 2, Qt::blue).left(60);
    broken += QByteArray(500, '\x13');
    const QStringList paths{videoThumbnailerWrite(dir.path() + u"/broken.mp4"_s, broken), QString(dir.path() + u"/missing.mp4"_s)};
    for (const QString &path : paths) {
        VideoThumbnailer::Request request;
        request.videoPath = path;
        request.timeout = std::chrono::seconds(5);
        EXPECT_FALSE(runTask(VideoThumbnailer::thumbnailFile(request), std::chrono::seconds(20)).has_value())
            << path.toStdString();
    }
    EXPECT_TRUE(QDir(dir.path() + u"/thumbs"_s).entryList(QDir::Files).isEmpty());
    VideoThumbnailer::setFolderForTests({});
}
