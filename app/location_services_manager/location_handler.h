#pragma once

// Finds the user's position (on the desktop by a web look-up of the machine's
// network address), opens the in-app map to choose a point and opens a point
// in the system's map application or the browser. A handler is created where
// it is needed; its asynchronous steps keep what they need alive on their own,
// so it may be dropped while they run.

#include "app/core/either.h"
#include "app/location_services_manager/location_data.h"
#include "app/location_services_manager/location_model_object.h"

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace orvane::plugins {
class UrlLauncherService;
}

namespace orvane::location {

enum class LocationPermission { Denied, DeniedForever, WhileInUse, Always, UnableToDetermine };

// Why a position look-up ended without an answer: no configuration, no
// network, or a reply without coordinates.
struct LocationLookupError {
    QString message;
    friend bool operator==(const LocationLookupError &, const LocationLookupError &) = default;
};

// The location configuration shipped with the application
// ("assets/config/location_config_file.json"). The service key is set when the
// application is packaged; the shipped file leaves it empty, and then the
// network-address look-up is used. The service hosts are deployment settings
// of the same file; the address service's host may carry a port
// ("host:port").
struct LocationServiceSettings {
    QString apiKey;
    QString geolocationHost = QStringLiteral("www.googleapis.com");
    QString ipLookupHost = QStringLiteral("ip-api.com");
    // The default address service answers over https only on its paid plan.
    QString ipLookupScheme = QStringLiteral("http");
    QString mapSearchHost = QStringLiteral("www.google.com");
    // The in-app map's tile addresses: {s} a subdomain, {z}/{x}/{y} the tile;
    // the satellite template is followed by the service key (no key: no
    // satellite tiles).
    QString normalTileUrl = QStringLiteral("https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png");
    QString terrainTileUrl = QStringLiteral("https://{s}.tile.opentopomap.org/{z}/{x}/{y}.png");
    QString satelliteTileUrl = QStringLiteral("https://mt0.google.com/vt/lyrs=s&x={x}&y={y}&z={z}&key=");

    static Either<LocationLookupError, LocationServiceSettings> fromJson(const QByteArray &document);
};

struct LocationHttpRequest {
    QByteArray method; // "GET" or "POST"
    QUrl url;
};

struct LocationHttpReply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Sends one request; the left side is a transport failure.
using LocationFetch =
    std::function<QCoro::Task<Either<LocationLookupError, LocationHttpReply>>(LocationHttpRequest)>;

// A fetch over the given long-lived manager, each request bounded by `timeout`.
LocationFetch networkLocationFetch(QNetworkAccessManager *manager,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(30));

// The request the look-up sends for these settings.
LocationHttpRequest positionRequest(const LocationServiceSettings &settings);

// Reads a look-up reply: none for a status other than 200; the body decoded in
// the character set of its content type; "lat"/"lon" at the top or
// "location"."lat"/"lng".
Either<LocationLookupError, std::optional<LocationData>> parsePositionReply(const LocationHttpReply &reply);

// What the platform says about the location permission and service. On the
// desktop the position comes from the network address, which needs neither,
// so the default grants the permission and reports the service on.
class LocationPermissionService
{
public:
    virtual ~LocationPermissionService() = default;
    virtual QCoro::Task<LocationPermission> checkPermission() = 0;
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    virtual QCoro::Task<bool> isLocationServiceEnabled() = 0;
    virtual QCoro::Task<bool> openLocationSettings() = 0;
};

class DesktopLocationPermissionService final : public LocationPermissionService
{
public:
    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<bool> isLocationServiceEnabled() override;
    QCoro::Task<bool> openLocationSettings() override;
};

// What the handler reaches outside itself. Every member has a default except
// `pickOnMap`, which the map page provides.
struct LocationHandlerServices {
    // The configuration file; empty: the shipped one beside the executable.
    QString configPath;
    // Empty: a fetch over a process-wide manager.
    LocationFetch fetch;
    // The analytics sink: an event key and its properties.
    std::function<void(const QString &eventKey, const QVariantMap &properties)> logEvent;
    // Shows a toast with the translation of `key`, or `fallback` when there is none.
    std::function<void(const QString &key, const QString &fallback)> showToast;
    // Pushes the map page with the marker at `start` and the user's position,
    // and completes with the chosen marker when the page closes (none when closed
    // without a choice).
    std::function<QCoro::Task<std::optional<LocationData>>(LocationModelObject start,
                                                           std::optional<LocationData> current)>
        pickOnMap;
    // Empty: the desktop rules above.
    std::shared_ptr<LocationPermissionService> permissions;
    // Null: the host's URL launcher plug-in.
    plugins::UrlLauncherService *launcher = nullptr;
};

using PositionCallback =
    std::function<void(std::optional<LocationData> position, std::optional<LocationPermission> permission)>;

class LocationHandler
{
public:
    explicit LocationHandler(LocationHandlerServices services = {}, PositionCallback positionCallback = {});

    using PositionResult = Either<LocationLookupError, std::optional<LocationData>>;

    QCoro::Task<PositionResult> getCurrentPosition() const;
    QCoro::Task<LocationPermission> requestLocationPermission() const;
    // The position callback of the ready step may come after this has returned.
    QCoro::Task<bool> requestLocationService() const;
    // Completes when the map page has closed (and `onSelected` has been called
    // with a chosen point).
    QCoro::Task<> openLocation(std::optional<LocationData> currentPosition,
                               std::function<void(LocationData)> onSelected, double latitude,
                               double longitude) const;
    void openNativeMap(double latitude, double longitude) const;

    // "geo:lat,lng?q=lat,lng" with six decimals.
    static QUrl nativeMapUrl(double latitude, double longitude);
    // The map service's web search for the point.
    static QUrl webMapUrl(const QString &host, double latitude, double longitude);

    // The configuration file shipped beside the executable, or the one a test
    // named with setDefaultConfigPathForTests.
    static QString defaultConfigPath();
    // A test's own configuration file in place of the shipped one; empty: the
    // shipped one again.
    static void setDefaultConfigPathForTests(const QString &path);

    struct Context;

private:
    std::shared_ptr<const Context> m_context;
};

} // namespace orvane::location
