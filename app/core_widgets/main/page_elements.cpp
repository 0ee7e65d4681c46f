#include "app/core_widgets/main/page_elements.h"

#include "app/app_localization/asset_bundle.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace orvane::widgets {

QUrl PageElements::assetUrl(const QString &path)
{
    QString relative = path;
    if (relative.startsWith(u"assets/"_s))
        relative = relative.mid(7);
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(u'\\'))
        return {};
    const QString cleaned = QDir::cleanPath(relative);
    if (cleaned == u".."_s || cleaned.startsWith(u"../"_s) || cleaned == u"."_s)
        return {};
    const QString file = AssetBundle::root() + u'/' + cleaned;
    if (!QFileInfo(file).isFile())
        return {};
    return QUrl::fromLocalFile(file);
}

QString PageElements::nonBreaking(const QString &text)
{
    QString out = text;
    out.replace(u' ', QChar(0x00A0));
    return out;
}

PageElements::Picture PageElements::emptyStatePicture(const QString &imagePath, const QString &vectorPath,
                                                      double windowHeight)
{
    Picture p;
    if (!imagePath.isEmpty()) {
        p.kind = Picture::Kind::Image;
        p.path = imagePath;
        p.width = p.height = 150;
    } else {
        p.kind = Picture::Kind::Vector;
        p.path = vectorPath.isEmpty() ? u"no image"_s : vectorPath;
        p.width = p.height = windowHeight / 4;
    }
    p.source = assetUrl(p.path);
    return p;
}

PageElementsQml *PageElementsQml::create(QQmlEngine *, QJSEngine *)
{
    return new PageElementsQml;
}

QVariantMap PageElementsQml::emptyStatePicture(const QString &imagePath, const QString &vectorPath,
                                               double windowHeight) const
{
    const auto p = PageElements::emptyStatePicture(imagePath, vectorPath, windowHeight);
    return {
        {u"kind"_s, p.kind == PageElements::Picture::Kind::Image ? u"image"_s : u"vector"_s},
        {u"path"_s, p.path},
        {u"source"_s, p.source},
        {u"width"_s, p.width},
        {u"height"_s, p.height},
    };
}

} // namespace orvane::widgets

#include "moc_page_elements.cpp"
