#include "app/local_data/local_database/database_key.h"

#include <QMutex>
#include <QMutexLocker>

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

namespace {

QMutex &keyMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &configuredKey()
{
    static QString key;
    return key;
}

} // namespace

QString databaseKey()
{
    QMutexLocker lock(&keyMutex());
    if (!configuredKey().isEmpty())
        return configuredKey();
    return u"Wp7tLx2Qe%Hn9(Rb4Kz_Mv8}Sd3-Gf6Jc1Ny5Ta0Ub2Xo"_s;
}

void setDatabaseKey(const QString &key)
{
    QMutexLocker lock(&keyMutex());
    configuredKey() = key;
}

} // namespace orvane::local_data
