#pragma once

// Image providers that draw our SVG icons for QML:
//   image://kestronasvg/<icon name>               the themed icons of KestronaSVGIcons
//   image://kestronaglyph/<code point, hex>/<AARRGGBB>   the glyphs views name by the
//                                                  code points of the icon font, in one colour
// `registerIconProviders` adds both to an engine, with the inline-SVG provider
// "svgtext" and the site-picture provider "site"; the QML types
// `KestronaSvgIcon`, `KestronaGlyph`, `SvgPicture` and `SiteImages` build the addresses.

#include <QByteArray>
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

#include <optional>

class QQmlEngine;

namespace orvane::icons {

// Draws an SVG document at `requested` (either side 0 or negative: keep the
// aspect ratio; both: the document's own size). A null image when the bytes
// are no SVG.
QImage renderSvg(const QByteArray &svg, QSize requested, QSize *naturalSize = nullptr);

// The glyphs of the icon font that views name by code point, drawn as our own
// SVGs (assets/icons/glyphs/<code point in hex>.svg) with one colour slot.
class KestronaIcons
{
public:
    static constexpr uint kAvatar = 0xE800;          // a person (avatar placeholder)
    static constexpr uint kImageLoading = 0xE81D;    // a picture (image placeholder)
    static constexpr uint kPictureLoading = 0xE915;  // a picture in a circle
    static constexpr uint kSvgAvatarLoading = 0xE964; // a person in a circle
    static constexpr uint kFilter = 0xEBBB;          // a funnel
    static constexpr uint kLoginHelp = 0xE805;       // a question mark in a circle (site-URL field)

    static bool isKnown(uint codePoint);
    // The glyph's SVG with its slot filled with the colour's red, green and
    // blue (the provider applies the alpha); none for an unknown code point.
    static std::optional<QString> svg(uint codePoint, QColor color);
};

class KestronaSvgImageProvider : public QQuickImageProvider
{
public:
    KestronaSvgImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

class KestronaGlyphImageProvider : public QQuickImageProvider
{
public:
    KestronaGlyphImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

void registerIconProviders(QQmlEngine *engine);

} // namespace orvane::icons
