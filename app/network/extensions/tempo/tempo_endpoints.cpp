#include "app/network/extensions/tempo/tempo_endpoints.h"

#include <QSettings>

namespace orvane::network {

namespace {

QString read(const QString &key, const QString &placeholder)
{
    QString host = QSettings().value(key).toString().trimmed();
    while (host.endsWith(u'/'))
        host.chop(1);
    return host.isEmpty() ? placeholder : host;
}

} // namespace

QString TempoHosts::cloudApiHost() { return read(kApiHostKey, kApiHostPlaceholder); }
QString TempoHosts::cloudAppHost() { return read(kAppHostKey, kAppHostPlaceholder); }
void TempoHosts::setCloudApiHost(const QString &host) { QSettings().setValue(kApiHostKey, host); }
void TempoHosts::setCloudAppHost(const QString &host) { QSettings().setValue(kAppHostKey, host); }

} // namespace orvane::network
