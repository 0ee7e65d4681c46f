#pragma once

// Embed rules shared by the editor and the converters: plain-text forms,
// image-source kinds and the size style text.

#include "app/app_util/rich_text/delta.h"

#include <QString>

namespace orvane::rich_text {

// What the converters need of the current account; the caller reads it.
struct ConvertContext {
    bool isCloud = false;
    QString baseUrl;   // the site address, without a trailing "/"
};

// The plain-text form of an embed: a mention is "accountId:" and the record's
// account id on Cloud, its user name on Data Center; a document or a voice
// note is its path; an image or a video (or any other kind) is U+FFFC.
QString embedPlainText(const Embed &embed, bool isCloud);

// The trimmed text parses as a URI whose scheme is http or https (any case).
bool isHttpBasedUrl(const QString &text);
// An http(s) picture address that is none of the site's attachments or
// thumbnails (a wiki "!https://…!" picture).
bool isExternalPicture(const QString &source);
// Groups of four Base64 letters, the last possibly padded; never empty.
bool isBase64(const QString &text);
// A source's Base64 payload: the part after the first "," when the source
// mentions "base64" (a data URI), else the source itself.
QString base64Payload(const QString &source);
// Not a web address and its payload is Base64.
bool isImageBase64(const QString &source);

enum class ImageSourceKind { Base64, Network, Asset, File };
// Base64 data first, then a web address, then an application asset (the
// source begins with the assets prefix), else a local file path.
ImageSourceKind imageSourceKind(const QString &source, const QString &assetsPrefix = QStringLiteral("assets"));

// Writes a real number in its shortest form with at least one digit after
// the point (200 → "200.0", 12.5 → "12.5").
QString cssNumber(double value);
// Sets "width" and "height" in a "key: value; " style text, keeping every
// other declaration and the place of keys already present.
QString replaceStyleStringWithSize(const QString &style, double width, double height);

} // namespace orvane::rich_text
