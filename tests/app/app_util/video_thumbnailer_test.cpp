// The first frame of a video as a JPEG: a small Motion-JPEG AVI written here
// gives a picture of its colour at the width asked for, a broken file and a
// missing one give nothing.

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

void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void putU16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
QByteArray chunk(const char *id, const QByteArray &data)
{
    QByteArray out(id, 4);
    putU32(out, quint32(data.size()));
    out += data;
    if (data.size() % 2)
        out += '\0';
    return out;
}
QByteArray list(const char *type, const QByteArray &data)
{
    return chunk("LIST", QByteArray(type, 4) + data);
}

// A Motion-JPEG AVI of `frames` frames of one colour.
QByteArray mjpegAvi(int width, int height, int frames, QColor colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 95);

    QByteArray avih;
    for (quint32 v : {40000u, 0u, 0u, 0x10u, quint32(frames), 0u, 1u, quint32(jpeg.size()), quint32(width),
                      quint32(height), 0u, 0u, 0u, 0u})
        putU32(avih, v);
    QByteArray strh("vidsMJPG", 8);
    putU32(strh, 0);
    putU16(strh, 0);
    putU16(strh, 0);
    for (quint32 v : {0u, 1u, 25u, 0u, quint32(frames), quint32(jpeg.size()), 0xFFFFFFFFu, 0u})
        putU32(strh, v);
    for (quint16 v : {quint16(0), quint16(0), quint16(width), quint16(height)})
        putU16(strh, v);
    QByteArray strf;
    putU32(strf, 40);
    putU32(strf, quint32(width));
    putU32(strf, quint32(height));
    putU16(strf, 1);
    putU16(strf, 24);
    strf += QByteArray("MJPG", 4);
    for (quint32 v : {quint32(width * height * 3), 0u, 0u, 0u, 0u})
        putU32(strf, v);
    const QByteArray hdrl = list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));

    QByteArray movi;
    QByteArray index;
    for (int i = 0; i < frames; ++i) {
        index += QByteArray("00dc", 4);
        putU32(index, 0x10);
        putU32(index, quint32(4 + movi.size()));
        putU32(index, quint32(jpeg.size()));
        movi += chunk("00dc", jpeg);
    }
    const QByteArray body = QByteArray("AVI ", 4) + hdrl + list("movi", movi) + chunk("idx1", index);
    return chunk("RIFF", body);
}

QString write(const QString &path, const QByteArray &bytes)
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
    const QString video = write(dir.path() + u"/clip.avi"_s, mjpegAvi(320, 240, 10, QColor(200, 30, 30)));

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
    const QStringList paths{write(dir.path() + u"/broken.mp4"_s, broken), QString(dir.path() + u"/missing.mp4"_s)};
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
