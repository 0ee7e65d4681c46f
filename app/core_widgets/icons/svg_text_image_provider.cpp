#include "app/core_widgets/icons/svg_text_image_provider.h"

#include "app/core_widgets/icons/icon_image_providers.h"
#include "app/core_widgets/icons/kestrona_svg_icons.h"

#include <QHash>
#include <QLoggingCategory>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcIcons)

namespace orvane::icons {

QImage SvgTextImageProvider::tint(const QImage &image, const QColor &color)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), color);
    painter.end();
    return out;
}

QImage SvgTextImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.indexOf(u'/');
    const QString tintText = id.left(slash);
    const QString payload = slash < 0 ? QString() : id.mid(slash + 1);
    QString markup;
    if (payload.startsWith(u"n."_s)) {
        markup = KestronaSVGIcons::byName(payload.mid(2));
    } else if (payload.startsWith(u"t."_s)) {
        const auto decoded = QByteArray::fromBase64Encoding(
            payload.mid(2).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            markup = QString::fromUtf8(*decoded);
    }
    if (markup.isEmpty()) {
        qCWarning(lcIcons).noquote() << u"no SVG in the address "_s + id.left(80);
        return {};
    }
    QImage image = renderSvg(markup.toUtf8(), requestedSize);
    if (!image.isNull() && tintText != u"none"_s) {
        const QColor color = QColor::fromString(u"#"_s + tintText);
        if (color.isValid())
            image = tint(image, color);
    }
    if (size)
        *size = image.size();
    return image;
}

namespace {

// The address part of inline markup. Views name the same few pieces of markup
// again and again (every card of a list draws the same icons), so each is
// encoded once; QML calls this on the GUI thread only.
QString inlinePayload(const QString &markup)
{
    static QHash<QString, QString> payloads;
    if (const auto it = payloads.constFind(markup); it != payloads.cend())
        return *it;
    if (payloads.size() >= 512)
        payloads.clear();
    const QString payload =
        u"t."_s + QString::fromLatin1(markup.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    payloads.insert(markup, payload);
    return payload;
}

} // namespace

QString SvgSources::source(const QString &svg, const QVariant &tint) const
{
    const QString trimmed = svg.trimmed();
    if (trimmed.isEmpty())
        return QString();
    QString tintText = u"none"_s;
    if (tint.isValid() && !tint.isNull()) {
        const QColor color = tint.value<QColor>();
        if (color.isValid())
            tintText = color.name(QColor::HexArgb).mid(1);
    }
    const QString payload = trimmed.startsWith(u'<') ? inlinePayload(trimmed) : u"n."_s + trimmed;
    return u"image://svgtext/"_s + tintText + u'/' + payload;
}

} // namespace orvane::icons

#include "moc_svg_text_image_provider.cpp"
