#include "app/location_services_manager/location_handler.h"

#include "app/screens/map_screen/tile_map_controller.h"

#include "app/core/coro.h"
#include "app/core/host_engine.h"
#include "app/core/json/json.h"
#include "plugins/url_launcher_service.h"

#include <QCoro/QCoroNetworkReply>

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcLocation, "orvane.location")

namespace orvane::location {

struct LocationHandler::Context {
    LocationHandlerServices services;
    PositionCallback positionCallback;
};

namespace {

using Context = LocationHandler::Context;
using ContextPtr = std::shared_ptr<const Context>;
using PositionResult = LocationHandler::PositionResult;

LocationLookupError lookupError(QString message) { return LocationLookupError{std::move(message)}; }

// ---- configuration --------------------------------------------------------

Either<LocationLookupError, LocationServiceSettings> readSettings(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Left(lookupError(u"cannot read the location configuration "_s + path));
    return LocationServiceSettings::fromJson(file.readAll());
}

// ---- reply decoding -------------------------------------------------------

QString charsetOf(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (const QByteArray &part : parts) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset=")) {
            QByteArray value = p.mid(8).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return QString::fromLatin1(value).toLower();
        }
    }
    return {};
}

QString decodeBody(const QByteArray &contentType, const QByteArray &body)
{
    const QString charset = charsetOf(contentType);
    if (charset == "utf-8"_L1 || charset == "utf8"_L1)
        return QString::fromUtf8(body);
    if (charset == "iso-8859-1"_L1 || charset == "latin1"_L1 || charset == "latin-1"_L1 || charset == "l1"_L1)
        return QString::fromLatin1(body);
    // Anything else is read as ASCII; bytes outside it become U+FFFD.
    QString text;
    text.reserve(body.size());
    for (char c : body)
        text.append(static_cast<unsigned char>(c) < 0x80 ? QChar::fromLatin1(c) : QChar(QChar::ReplacementCharacter));
    return text;
}

// The value of a coordinate member: its text form read as a decimal number.
std::optional<double> coordinateOf(const json::Node &node, std::string_view key)
{
    if (!node.present(key))
        return std::nullopt;
    return node.with(key, [](const json::Node &value) -> double {
        if (value.isNumber())
            return value.toReal();
        if (value.isText()) {
            bool ok = false;
            const double d = value.toText().trimmed().toDouble(&ok);
            if (ok)
                return d;
            value.fail(u"not a decimal number"_s);
        }
        value.fail(u"expected a number, found "_s + json::kindName(value.kind()));
    });
}

// ---- asynchronous steps ---------------------------------------------------

QCoro::Task<Either<LocationLookupError, LocationHttpReply>> fetchOver(QPointer<QNetworkAccessManager> manager,
                                                                      LocationHttpRequest request,
                                                                      std::chrono::milliseconds timeout)
{
    if (!manager)
        co_return Left(lookupError(u"no network access"_s));
    QNetworkRequest req(request.url);
    req.setTransferTimeout(int(timeout.count()));
    QNetworkReply *reply = request.method == "POST" ? manager->post(req, QByteArray())
                                                     : manager->get(req);
    co_await reply;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        co_return Left(lookupError(u"position look-up failed: "_s + reply->errorString()));
    co_return Right(LocationHttpReply{status, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                                      reply->readAll()});
}

// One manager for every look-up of the process, made on first use.
QNetworkAccessManager *sharedManager()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared.data();
}

LocationPermissionService &permissionsOf(const Context &context)
{
    static DesktopLocationPermissionService desktop;
    return context.services.permissions ? *context.services.permissions : desktop;
}

plugins::UrlLauncherService *launcherOf(const Context &context)
{
    return context.services.launcher ? context.services.launcher : hostPlugin<plugins::UrlLauncherService>();
}

void logEvent(const Context &context, const QString &key, const QVariantMap &properties)
{
    if (context.services.logEvent)
        context.services.logEvent(key, properties);
}

QCoro::Task<PositionResult> lookUpPosition(ContextPtr context)
{
    const QString path =
        context->services.configPath.isEmpty() ? LocationHandler::defaultConfigPath() : context->services.configPath;
    auto settings = readSettings(path);
    if (settings.isLeft())
        co_return Left(settings.leftValue());
    auto reply = co_await context->services.fetch(positionRequest(settings.rightValue()));
    if (reply.isLeft())
        co_return Left(reply.leftValue());
    co_return parsePositionReply(reply.rightValue());
}

QCoro::Task<> reportPosition(ContextPtr context, std::optional<LocationPermission> permission)
{
    PositionResult result = co_await lookUpPosition(context);
    std::optional<LocationData> position;
    if (result.isLeft())
        qCWarning(lcLocation) << "position look-up failed:" << result.leftValue().message;
    else
        position = result.rightValue();
    context->positionCallback(position, permission);
}

QCoro::Task<LocationPermission> askPermission(ContextPtr context)
{
    LocationPermissionService &permissions = permissionsOf(*context);
    LocationPermission permission = co_await permissions.checkPermission();
    if (permission == LocationPermission::Denied || permission == LocationPermission::DeniedForever)
        permission = co_await permissions.requestPermission();
    const bool granted = permission == LocationPermission::Always || permission == LocationPermission::WhileInUse;
    if (granted && context->positionCallback)
        co_await reportPosition(context, permission);
    co_return permission;
}

void startReadyStep(const ContextPtr &context)
{
    if (context->positionCallback)
        runDetached(reportPosition(context, std::nullopt), u"location ready step"_s);
}

QCoro::Task<bool> askService(ContextPtr context)
{
    LocationPermissionService &permissions = permissionsOf(*context);
    if (co_await permissions.isLocationServiceEnabled()) {
        startReadyStep(context);
        co_return true;
    }
    const bool opened = co_await permissions.openLocationSettings();
    if (opened)
        startReadyStep(context);
    co_return opened;
}

QCoro::Task<> pickOnMap(ContextPtr context, std::optional<LocationData> current,
                        std::function<void(LocationData)> onSelected, double latitude, double longitude)
{
    logEvent(*context, u"openApplicationMap"_s, {{u"latitude"_s, latitude}, {u"longitude"_s, longitude}});
    // Without a page of the caller's own, the application's tile map.
    std::function<QCoro::Task<std::optional<LocationData>>(LocationModelObject, std::optional<LocationData>)> picker =
        context->services.pickOnMap;
    if (!picker)
        picker = &map_screen::pickOnTileMap;
    const LocationModelObject start(latitude, longitude);
    auto picking = picker(start, current);
    const std::optional<LocationData> marker = co_await std::move(picking);
    if (!marker)
        co_return;
    logEvent(*context, u"addASelectedLocationFromAppMap"_s,
             {{u"latitude"_s, marker->latitude}, {u"longitude"_s, marker->longitude}});
    if (onSelected)
        onSelected(*marker);
}

QString sixDecimals(double value) { return QString::number(value, 'f', 6); }

} // namespace

// ---- settings and parsing -----------------------------------------------

Either<LocationLookupError, LocationServiceSettings> LocationServiceSettings::fromJson(const QByteArray &document)
{
    auto parsed = json::parseWith(document, [](const json::Node &root) {
        root.expect(json::Kind::Object);
        LocationServiceSettings s;
        s.apiKey = root.optText("google_maps_api_key").value_or(QString());
        s.geolocationHost = root.optText("geolocation_host").value_or(s.geolocationHost);
        s.ipLookupHost = root.optText("ip_lookup_host").value_or(s.ipLookupHost);
        s.ipLookupScheme = root.optText("ip_lookup_scheme").value_or(s.ipLookupScheme);
        s.mapSearchHost = root.optText("map_search_host").value_or(s.mapSearchHost);
        s.normalTileUrl = root.optText("normal_tile_url").value_or(s.normalTileUrl);
        s.terrainTileUrl = root.optText("terrain_tile_url").value_or(s.terrainTileUrl);
        s.satelliteTileUrl = root.optText("satellite_tile_url").value_or(s.satelliteTileUrl);
        return s;
    });
    if (parsed.isLeft())
        return Left(lookupError(u"location configuration: "_s + parsed.leftValue().toString()));
    return Right(std::move(parsed).rightValue());
}

LocationHttpRequest positionRequest(const LocationServiceSettings &settings)
{
    QUrl url;
    if (!settings.apiKey.isEmpty()) {
        url.setScheme(u"https"_s);
        url.setHost(settings.geolocationHost);
        url.setPath(u"/geolocation/v1/geolocate"_s);
        QUrlQuery query;
        query.addQueryItem(u"key"_s, settings.apiKey);
        url.setQuery(query);
        return {"POST", url};
    }
    url.setScheme(settings.ipLookupScheme);
    url.setAuthority(settings.ipLookupHost);
    url.setPath(u"/json/"_s);
    return {"GET", url};
}

Either<LocationLookupError, std::optional<LocationData>> parsePositionReply(const LocationHttpReply &reply)
{
    if (reply.status != 200)
        return Right(std::optional<LocationData>());
    const QByteArray utf8 = decodeBody(reply.contentType, reply.body).toUtf8();
    auto parsed = json::parseWith(utf8, [](const json::Node &root) -> LocationData {
        root.expect(json::Kind::Object);
        std::optional<double> lat = coordinateOf(root, "lat");
        std::optional<double> lng = coordinateOf(root, "lon");
        if ((!lat || !lng) && root.present("location")) {
            root.object("location", [&](const json::Node &location) {
                if (!lat)
                    lat = coordinateOf(location, "lat");
                if (!lng)
                    lng = coordinateOf(location, "lng");
                return 0;
            });
        }
        if (!lat || !lng)
            root.fail(u"the reply carries no coordinates"_s);
        return LocationData{*lat, *lng};
    });
    if (parsed.isLeft())
        return Left(lookupError(u"position reply: "_s + parsed.leftValue().toString()));
    return Right(std::optional<LocationData>(parsed.rightValue()));
}

LocationFetch networkLocationFetch(QNetworkAccessManager *manager, std::chrono::milliseconds timeout)
{
    QPointer<QNetworkAccessManager> guarded(manager);
    // Not a coroutine itself: it hands its captures to the coroutine by value.
    return [guarded, timeout](LocationHttpRequest request) { return fetchOver(guarded, std::move(request), timeout); };
}

// ---- permission on the desktop ------------------------------------------

QCoro::Task<LocationPermission> DesktopLocationPermissionService::checkPermission()
{
    co_return LocationPermission::WhileInUse;
}

QCoro::Task<LocationPermission> DesktopLocationPermissionService::requestPermission()
{
    co_return LocationPermission::WhileInUse;
}

QCoro::Task<bool> DesktopLocationPermissionService::isLocationServiceEnabled() { co_return true; }

QCoro::Task<bool> DesktopLocationPermissionService::openLocationSettings() { co_return false; }

// ---- the handler ----------------------------------------------------------

LocationHandler::LocationHandler(LocationHandlerServices services, PositionCallback positionCallback)
{
    // Settled here, outside any coroutine.
    if (!services.fetch)
        services.fetch = networkLocationFetch(sharedManager());
    m_context = std::make_shared<const Context>(Context{std::move(services), std::move(positionCallback)});
}

QCoro::Task<LocationHandler::PositionResult> LocationHandler::getCurrentPosition() const
{
    return lookUpPosition(m_context);
}

QCoro::Task<LocationPermission> LocationHandler::requestLocationPermission() const
{
    return askPermission(m_context);
}

QCoro::Task<bool> LocationHandler::requestLocationService() const { return askService(m_context); }

QCoro::Task<> LocationHandler::openLocation(std::optional<LocationData> currentPosition,
                                            std::function<void(LocationData)> onSelected, double latitude,
                                            double longitude) const
{
    return pickOnMap(m_context, currentPosition, std::move(onSelected), latitude, longitude);
}

void LocationHandler::openNativeMap(double latitude, double longitude) const
{
    const Context &context = *m_context;
    const QString lat = sixDecimals(latitude);
    const QString lng = sixDecimals(longitude);
    const QVariantMap properties{{u"latitude"_s, lat}, {u"longitude"_s, lng}};
    plugins::UrlLauncherService *launcher = launcherOf(context);

    if (launcher) {
        const QUrl native = nativeMapUrl(latitude, longitude);
        if (launcher->canLaunch(native)) {
            logEvent(context, u"openDeviceMap"_s, properties);
            launcher->launch(native, plugins::LaunchMode::PlatformDefault);
            return;
        }
        QString host = LocationServiceSettings().mapSearchHost;
        const QString path = context.services.configPath.isEmpty() ? defaultConfigPath() : context.services.configPath;
        if (auto settings = readSettings(path); settings.isRight())
            host = settings.rightValue().mapSearchHost;
        const QUrl web = webMapUrl(host, latitude, longitude);
        if (launcher->canLaunch(web)) {
            logEvent(context, u"openDeviceMap"_s, properties);
            launcher->launch(web, plugins::LaunchMode::ExternalApplication);
            return;
        }
    }
    logEvent(context, u"openDeviceMapError"_s, properties);
    if (context.services.showToast)
        context.services.showToast(u"googleMapNotFoundError"_s,
                                   u"Could not open Google Maps, please install the app or use a browser."_s);
}

QUrl LocationHandler::nativeMapUrl(double latitude, double longitude)
{
    const QString point = sixDecimals(latitude) + u',' + sixDecimals(longitude);
    return QUrl(u"geo:"_s + point + u"?q="_s + point);
}

QUrl LocationHandler::webMapUrl(const QString &host, double latitude, double longitude)
{
    QUrl url;
    url.setScheme(u"https"_s);
    url.setHost(host);
    url.setPath(u"/maps/search/"_s);
    QUrlQuery query;
    query.addQueryItem(u"api"_s, u"1"_s);
    query.addQueryItem(u"query"_s, sixDecimals(latitude) + u',' + sixDecimals(longitude));
    url.setQuery(query);
    return url;
}

namespace {

QString &configPathOverride()
{
    static QString path;
    return path;
}

} // namespace

void LocationHandler::setDefaultConfigPathForTests(const QString &path) { configPathOverride() = path; }

QString LocationHandler::defaultConfigPath()
{
    if (!configPathOverride().isEmpty())
        return configPathOverride();
    return QCoreApplication::applicationDirPath() + u"/data/assets/config/location_config_file.json"_s;
}

} // namespace orvane::location
