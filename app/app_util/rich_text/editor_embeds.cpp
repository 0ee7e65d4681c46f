#include "app/app_util/rich_text/editor_embeds.h"

#include <QRegularExpression>
#include <QLocale>
#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::rich_text {

QString embedPlainText(const Embed &embed, bool isCloud)
{
    if (embed.type == embed_type::kMention) {
        if (!embed.dataIsMap())
            return embed.dataText();
        const QVariantMap user = embed.dataMap();
        return isCloud ? u"accountId:"_s + user.value(u"accountId"_s).toString()
                       : user.value(u"name"_s).toString();
    }
    if (embed.type == embed_type::kDocument || embed.type == embed_type::kVoice)
        return embed.dataText();
    return QString(QChar(kEmbedCharacter));
}

bool isHttpBasedUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s;
}

bool isExternalPicture(const QString &source)
{
    return isHttpBasedUrl(source) && !source.contains(u"/attachment/"_s) && !source.contains(u"/thumbnail/"_s)
        && !source.contains(u"/secure/"_s) && !source.contains(u"/images/icons/"_s) && !source.contains(u'!');
}

bool isBase64(const QString &text)
{
    static const QRegularExpression pattern(
        u"^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=|[A-Za-z0-9+/]{4})$"_s);
    return !text.isEmpty() && pattern.match(text).hasMatch();
}

QString base64Payload(const QString &source)
{
    if (!source.contains(u"base64"_s))
        return source;
    const qsizetype comma = source.indexOf(u',');
    return comma < 0 ? source : source.mid(comma + 1);
}

bool isImageBase64(const QString &source)
{
    return !isHttpBasedUrl(source) && isBase64(base64Payload(source));
}

ImageSourceKind imageSourceKind(const QString &source, const QString &assetsPrefix)
{
    if (isImageBase64(source))
        return ImageSourceKind::Base64;
    if (isHttpBasedUrl(source))
        return ImageSourceKind::Network;
    if (source.startsWith(assetsPrefix))
        return ImageSourceKind::Asset;
    return ImageSourceKind::File;
}

QString cssNumber(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += u".0"_s;
    return text;
}

QString replaceStyleStringWithSize(const QString &style, double width, double height)
{
    QList<std::pair<QString, QString>> entries;
    auto set = [&](const QString &key, const QString &value) {
        for (auto &entry : entries) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        entries.append({key, value});
    };
    for (const QString &declaration : style.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        set(declaration.left(colon).trimmed(), declaration.mid(colon + 1).trimmed());
    }
    set(u"width"_s, cssNumber(width));
    set(u"height"_s, cssNumber(height));
    QString out;
    for (const auto &[key, value] : std::as_const(entries))
        out += key + u": "_s + value + u"; "_s;
    return out;
}

} // namespace orvane::rich_text
