#include "app/update_manager/update_config.h"

#include <QSettings>

namespace orvane::updates {

namespace {
QUrl withPath(const QUrl &base, const char *path)
{
    QUrl url = base;
    url.setPath(QString::fromLatin1(path));
    return url;
}
} // namespace

QUrl storageBaseFromSetting(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QUrl url = QUrl::fromUserInput(t.contains(QStringLiteral("://")) ? t : QStringLiteral("https://") + t);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

QUrl defaultUpdateStorageBase()
{
    return storageBaseFromSetting(QSettings().value(QString::fromLatin1(kUpdateHostKey)).toString());
}

QUrl appcastUrl(const QUrl &storageBase) { return withPath(storageBase, kAppcastPath); }

QUrl updateInfoUrl(const QUrl &storageBase) { return withPath(storageBase, kUpdateInfoPath); }

} // namespace orvane::updates
