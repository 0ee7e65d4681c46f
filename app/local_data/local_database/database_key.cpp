#include "app/local_data/local_database/database_key.h"

#include <QMutex>
#include <QMutexLocker>

#ifndef ORVANE_DATABASE_KEY
#error "ORVANE_DATABASE_KEY (the deployment's database passphrase) is set by the build"
#endif

namespace orvane::local_data {

namespace {

struct Keys {
    QMutex mutex;
    QString configured;
    QString previous;
};

Keys &keys()
{
    static Keys k;
    return k;
}

} // namespace

QString settingDatabaseKey() { return QStringLiteral(ORVANE_DATABASE_KEY); }

QString databaseKey()
{
    QMutexLocker lock(&keys().mutex);
    if (!keys().configured.isEmpty())
        return keys().configured;
    return settingDatabaseKey();
}

void setDatabaseKey(const QString &key)
{
    QMutexLocker lock(&keys().mutex);
    keys().configured = key;
}

QString previousDatabaseKey()
{
    QMutexLocker lock(&keys().mutex);
    return keys().previous;
}

void setPreviousDatabaseKey(const QString &key)
{
    QMutexLocker lock(&keys().mutex);
    keys().previous = key;
}

} // namespace orvane::local_data
