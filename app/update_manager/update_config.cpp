#include "app/update_manager/update_config.h"

namespace orvane::updates {

namespace {
QUrl withPath(const QUrl &base, const char *path)
{
    QUrl url = base;
    url.setPath(QString::fromLatin1(path));
    return url;
}
} // namespace

QUrl defaultUpdateStorageBase()
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromLatin1(kUpdateStorageHost));
    return url;
}

QUrl appcastUrl(const QUrl &storageBase) { return withPath(storageBase, kAppcastPath); }

QUrl updateInfoUrl(const QUrl &storageBase) { return withPath(storageBase, kUpdateInfoPath); }

} // namespace orvane::updates
