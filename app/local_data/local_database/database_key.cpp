#include "app/local_data/local_database/database_key.h"

#include "app/app_localization/asset_bundle.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

namespace {

struct Keys {
    QMutex mutex;
    QString configured;
    QStringList previous;
};

Keys &keys()
{
    static Keys k;
    return k;
}

const QString kSettingsFile = u"config/database.ini"_s;

} // namespace

QString databaseSettingsFile() { return AssetBundle::root() + u'/' + kSettingsFile; }

QString settingDatabaseKey()
{
    // Lines of "name=value"; the value is taken as it stands (a passphrase
    // may hold any printable character), lines starting with "#" are notes.
    QFile file(databaseSettingsFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && QStringView(line).left(eq).trimmed() == u"databaseKey")
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

QString databaseKey()
{
    {
        QMutexLocker lock(&keys().mutex);
        if (!keys().configured.isEmpty())
            return keys().configured;
    }
    return settingDatabaseKey();
}

void setDatabaseKey(const QString &key)
{
    QMutexLocker lock(&keys().mutex);
    keys().configured = key;
}

QString rawDatabaseKey(const QByteArray &secret)
{
    return u"x'"_s + QString::fromLatin1(secret.toHex()) + u"'"_s;
}

QString passphraseDatabaseKey(const QByteArray &secret) { return QString::fromLatin1(secret.toHex()); }

QStringList previousDatabaseKeys()
{
    QMutexLocker lock(&keys().mutex);
    return keys().previous;
}

void setPreviousDatabaseKeys(const QStringList &list)
{
    QMutexLocker lock(&keys().mutex);
    keys().previous = list;
}

} // namespace orvane::local_data
