#pragma once

// The two Tempo Cloud hosts: the REST API host and the web-application host
// that serves the favourite issues. Both are deployment settings (preference
// keys "tempo/cloudApiHost" and "tempo/cloudAppHost"); until a deployment sets
// them they hold placeholders that name no real host.

#include <QString>

namespace orvane::network {

class TempoHosts
{
public:
    static inline const QString kApiHostKey = QStringLiteral("tempo/cloudApiHost");
    static inline const QString kAppHostKey = QStringLiteral("tempo/cloudAppHost");
    static inline const QString kApiHostPlaceholder = QStringLiteral("https://tempo-api.invalid");
    static inline const QString kAppHostPlaceholder = QStringLiteral("https://tempo-app.invalid");

    // The configured host without a trailing "/", else the placeholder.
    static QString cloudApiHost();
    static QString cloudAppHost();
    static void setCloudApiHost(const QString &host);
    static void setCloudAppHost(const QString &host);
};

} // namespace orvane::network
