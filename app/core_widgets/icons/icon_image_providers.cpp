#include "app/core_widgets/icons/icon_image_providers.h"

#include "app/app_localization/asset_bundle.h"
#include "app/core_widgets/icons/kestrona_svg_icons.h"
#include "app/core_widgets/icons/svg_text_image_provider.h"
#include "app/app_util/site_image_provider.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcIcons)

namespace orvane::icons {

QImage renderSvg(const QByteArray &svg, QSize requested, QSize *naturalSize)
{
    QBuffer buffer;
    buffer.setData(svg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    const QSize natural = reader.size();
    if (naturalSize)
        *naturalSize = natural;
    QSize target = natural;
    if (natural.isValid() && natural.width() > 0 && natural.height() > 0) {
        if (requested.width() > 0 && requested.height() > 0)
            target = requested;
        else if (requested.width() > 0)
            target = QSize(requested.width(), qMax(1, requested.width() * natural.height() / natural.width()));
        else if (requested.height() > 0)
            target = QSize(qMax(1, requested.height() * natural.width() / natural.height()), requested.height());
        reader.setScaledSize(target);
    }
    QImage image = reader.read();
    if (image.isNull())
        qCWarning(lcIcons).noquote() << u"SVG not drawable: "_s + reader.errorString();
    return image;
}

bool KestronaIcons::isKnown(uint codePoint)
{
    switch (codePoint) {
    case kAvatar:
    case kImageLoading:
    case kPictureLoading:
    case kSvgAvatarLoading:
    case kFilter:
    case kLoginHelp:
        return true;
    default:
        return false;
    }
}

std::optional<QString> KestronaIcons::svg(uint codePoint, QColor color)
{
    if (!isKnown(codePoint))
        return std::nullopt;
    const QString path = u"icons/glyphs/"_s + QString::number(codePoint, 16) + u".svg"_s;
    const auto bytes = AssetBundle::load(path);
    if (!bytes) {
        qCWarning(lcIcons).noquote() << u"glyph file missing: "_s + path;
        return std::nullopt;
    }
    QString text = QString::fromUtf8(*bytes);
    text.replace(u"{{color}}"_s, color.name(QColor::HexRgb));
    return text;
}

QImage KestronaSvgImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QString text = KestronaSVGIcons::byName(id);
    if (text.isEmpty()) {
        qCWarning(lcIcons).noquote() << u"no icon named "_s + id;
        return {};
    }
    QImage image = renderSvg(text.toUtf8(), requestedSize);
    if (size)
        *size = image.size();
    return image;
}

QImage KestronaGlyphImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QStringList parts = id.split(u'/');
    bool ok = false;
    const uint code = parts.value(0).toUInt(&ok, 16);
    QColor color(Qt::black);
    if (parts.size() > 1)
        color = QColor::fromString(u"#"_s + parts.at(1));
    if (!ok || !color.isValid()) {
        qCWarning(lcIcons).noquote() << u"malformed glyph address "_s + id;
        return {};
    }
    const auto text = KestronaIcons::svg(code, color);
    if (!text) {
        qCWarning(lcIcons).noquote() << u"no glyph for code point "_s + parts.value(0);
        return {};
    }
    QImage image = renderSvg(text->toUtf8(), requestedSize);
    if (color.alpha() != 255 && !image.isNull()) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(image.rect(), QColor(0, 0, 0, color.alpha()));
    }
    if (size)
        *size = image.size();
    return image;
}

void registerIconProviders(QQmlEngine *engine)
{
    engine->addImageProvider(u"kestronasvg"_s, new KestronaSvgImageProvider);
    engine->addImageProvider(u"kestronaglyph"_s, new KestronaGlyphImageProvider);
    engine->addImageProvider(u"svgtext"_s, new SvgTextImageProvider);
    SiteImageProvider::install(engine);
}

} // namespace orvane::icons
