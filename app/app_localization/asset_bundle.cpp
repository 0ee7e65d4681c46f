#include "app/app_localization/asset_bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {
struct BundleState {
    std::optional<QString> root;
    QHash<QString, QByteArray> cache;
};
BundleState &state()
{
    static BundleState s;
    return s;
}
} // namespace

QString AssetBundle::root()
{
    if (!state().root)
        return QCoreApplication::applicationDirPath() + u"/data/assets"_s;
    return *state().root;
}

void AssetBundle::setRoot(const QString &root)
{
    state().root = root;
    state().cache.clear();
}

std::optional<QByteArray> AssetBundle::load(const QString &relativePath)
{
    const QString clean = QDir::cleanPath(relativePath);
    if (clean.isEmpty() || QDir::isAbsolutePath(clean) || clean == u".."_s || clean.startsWith(u"../"_s))
        return std::nullopt;
    auto &s = state();
    if (auto it = s.cache.constFind(clean); it != s.cache.constEnd())
        return *it;
    QFile f(root() + u'/' + clean);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    s.cache.insert(clean, bytes);
    return bytes;
}

} // namespace orvane
