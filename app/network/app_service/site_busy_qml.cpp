#include "app/network/app_service/site_busy_qml.h"

#include "app/app_util/app_clock.h"
#include "app/network/app_service/failure_words.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

qint64 SiteBusyQml::waitMs() const
{
    const auto until = siteBusyUntil();
    return until ? std::max<qint64>(0, AppClock::nowUtc().msecsTo(*until)) : 0;
}

QString SiteBusyQml::untilText() const
{
    const auto until = siteBusyUntil();
    return until ? until->toLocalTime().toString(u"HH:mm:ss"_s) : QString();
}

} // namespace orvane::network

#include "moc_site_busy_qml.cpp"
