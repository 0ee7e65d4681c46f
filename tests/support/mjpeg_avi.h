/*
 * Builds a complete AVI file as a byte array by nesting RIFF chunks from the inside out. The
 * picture is encoded as JPEG once and those bytes are repeated for each frame, so the headers and
 * the index can use one frame size throughout. Header fields are appended one after another
 * without names, so their order and widths are the file format.
 */
#pragma once

// A small Motion-JPEG AVI of one colour, written in memory: a video any
// decoder plays, for the tests of first frames.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

namespace orvane::test {

namespace avi_detail {

inline void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
inline void putU16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
// The size field counts the data alone, without the eight header bytes or the padding. Three bytes
// of data give a size of 3 and a chunk of 12 bytes, since RIFF chunks start at even offsets.
inline QByteArray chunk(const char *id, const QByteArray &data)
{
    QByteArray out(id, 4);
    putU32(out, quint32(data.size()));
    out += data;
    if (data.size() % 2)
        out += '\0';
    return out;
}
inline QByteArray list(const char *type, const QByteArray &data)
{
    return chunk("LIST", QByteArray(type, 4) + data);
}

} // namespace avi_detail

// A Motion-JPEG AVI of `frames` frames of one colour.
inline QByteArray mjpegAvi(int width, int height, int frames, QColor colour)
{
    using namespace avi_detail;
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
        // Offsets count from the "movi" tag, hence the 4, and must be taken before the frame is
        // appended. With a 1001-byte JPEG each chunk takes 1010 bytes, so the offsets run 4, 1014,
        // 2024.
        putU32(index, quint32(4 + movi.size()));
        putU32(index, quint32(jpeg.size()));
        movi += chunk("00dc", jpeg);
    }
    const QByteArray body = QByteArray("AVI ", 4) + hdrl + list("movi", movi) + chunk("idx1", index);
    return chunk("RIFF", body);
}

} // namespace orvane::test
