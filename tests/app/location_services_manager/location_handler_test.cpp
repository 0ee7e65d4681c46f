#include "app/location_services_manager/location_handler.h"

#include "plugins/url_launcher_service.h"
#include "tests/support/test_support.h"

#include <QCoro/QCoroTimer>

#include <QFile>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

namespace location_handler_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::location;

namespace {

// ---- fakes ----------------------------------------------------------------

// Suspends once, so the fakes answer later like real services do.
QCoro::Task<> locationHandlerTick()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
}

struct FakeService {
    QList<LocationHttpRequest> requests;
    std::optional<LocationHttpReply> reply; // none: a transport failure
};

QCoro::Task<Either<LocationLookupError, LocationHttpReply>> locationHandlerFakeFetch(std::shared_ptr<FakeService> service,
                                                                      LocationHttpRequest request)
{
    service->requests.append(request);
    co_await locationHandlerTick();
    if (!service->reply)
        co_return Left(LocationLookupError{u"connection refused"_s});
    co_return Right(*service->reply);
}

LocationFetch fetchFrom(const std::shared_ptr<FakeService> &service)
{
    return [service](LocationHttpRequest r) { return locationHandlerFakeFetch(service, std::move(r)); };
}

QString writeConfig(const QByteArray &content)
{
    const QString path = test::testRoot() + u"/location_config_file.json"_s;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

LocationHttpReply ok(QByteArray body, QByteArray contentType = "application/json; charset=utf-8")
{
    return {200, std::move(contentType), std::move(body)};
}

class FakeLauncher final : public plugins::UrlLauncherService
{
public:
    QStringList schemes; // the schemes a handler exists for
    QList<QPair<QUrl, plugins::LaunchMode>> launched;
    bool canLaunch(const QUrl &url) const override { return schemes.contains(url.scheme()); }
    bool launch(const QUrl &url, plugins::LaunchMode mode) override
    {
        launched.append({url, mode});
        return true;
    }
};

struct LocationHandlerRecorder {
    QList<QPair<QString, QVariantMap>> events;
    QList<QPair<QString, QString>> toasts;
    LocationHandlerServices services()
    {
        LocationHandlerServices s;
        s.logEvent = [this](const QString &k, const QVariantMap &p) { events.append({k, p}); };
        s.showToast = [this](const QString &k, const QString &f) { toasts.append({k, f}); };
        return s;
    }
};

class LocationHandlerScriptedPermissions final : public LocationPermissionService
{
public:
    LocationPermission checked = LocationPermission::Denied;
    LocationPermission afterAsking = LocationPermission::Denied;
    bool serviceOn = false;
    bool settingsOpen = false;
    int asked = 0;
    QCoro::Task<LocationPermission> checkPermission() override { co_return checked; }
    QCoro::Task<LocationPermission> requestPermission() override
    {
        ++asked;
        co_return afterAsking;
    }
    QCoro::Task<bool> isLocationServiceEnabled() override { co_return serviceOn; }
    QCoro::Task<bool> openLocationSettings() override { co_return settingsOpen; }
};

} // namespace

// ---- reply parsing ----------------------------------------------------------

TEST(LocationReplyTest, ReadsBothReplyShapesAndRefusesBadOnes)
{
    const LocationData berlin{52.52, 13.40};
    struct Case {
        const char *name;
        LocationHttpReply reply;
        std::optional<LocationData> position; // when parsed
        bool fails;
    } cases[] = {
        {"address service", ok(R"({"status":"success","lat": 52.52, "lon": 13.40})"), berlin, false},
        {"geolocation service", ok(R"({"location": {"lat": 52.52, "lng": 13.40}, "accuracy": 20})"), berlin, false},
        {"integers", ok(R"({"lat": 52, "lon": -13})"), LocationData{52, -13}, false},
        {"numbers as text", ok(R"({"lat": "52.52", "lon": " 13.40"})"), berlin, false},
        {"latin-1 body", ok("{\"city\":\"K\xf6ln\",\"lat\":50.94,\"lon\":6.96}", "application/json; charset=ISO-8859-1"),
         LocationData{50.94, 6.96}, false},
        {"no charset", ok(R"({"lat": 52.52, "lon": 13.40})", "application/json"), berlin, false},
        {"status 403", {403, "application/json", R"({"lat": 1, "lon": 2})"}, std::nullopt, false},
        {"status 500 with junk", {500, "text/html", "<html>"}, std::nullopt, false},
        {"no coordinates", ok(R"({"status":"fail","message":"reserved range"})"), std::nullopt, true},
        {"only a latitude", ok(R"({"lat": 52.52})"), std::nullopt, true},
        {"location not an object", ok(R"({"location": [52.52, 13.4]})"), std::nullopt, true},
        {"latitude not a number", ok(R"({"lat": "north", "lon": 13.4})"), std::nullopt, true},
        {"latitude a flag", ok(R"({"lat": true, "lon": 13.4})"), std::nullopt, true},
        {"not an object", ok(R"([52.52, 13.4])"), std::nullopt, true},
        {"not JSON", ok("lat=52.52"), std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = parsePositionReply(c.reply);
        ASSERT_EQ(result.isLeft(), c.fails);
        if (c.fails) {
            EXPECT_FALSE(result.leftValue().message.isEmpty());
            continue;
        }
        const std::optional<LocationData> &position = result.rightValue();
        ASSERT_EQ(position.has_value(), c.position.has_value());
        if (position) {
            EXPECT_DOUBLE_EQ(position->latitude, c.position->latitude);
            EXPECT_DOUBLE_EQ(position->longitude, c.position->longitude);
        }
    }
}

TEST(LocationModelObjectTest, ClampsLatitudeAndWrapsLongitude)
{
    struct Case {
        double lat, lng, wantLat, wantLng;
    } cases[] = {
        {95, 0, 90, 0},          {-95, 0, -90, 0},       {52.5, 190, 52.5, -170}, {0, -190, 0, 170},
        {0, 180, 0, -180},       {0, -180, 0, -180},     {0, 179.5, 0, 179.5},    {0, 540, 0, -180},
        {0, -540, 0, -180},      {0, -725, 0, -5},       {0, 725, 0, 5},          {-33.9, 151.2, -33.9, 151.2},
        {90, -179.999, 90, -179.999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << "," << c.lng);
        const LocationModelObject o(c.lat, c.lng);
        EXPECT_DOUBLE_EQ(o.coordinate().latitude, c.wantLat);
        EXPECT_NEAR(o.coordinate().longitude, c.wantLng, 1e-9);
    }
}

// ---- position look-up -------------------------------------------------------

TEST(LocationLookupTest, ShippedConfigurationHasNoKeyAndUsesTheAddressLookup)
{
    QFile shipped((orvane::test::sourceDir() + QStringLiteral("/assets/config/location_config_file.json")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const auto settings = LocationServiceSettings::fromJson(shipped.readAll());
    ASSERT_TRUE(settings.isRight());
    EXPECT_TRUE(settings.rightValue().apiKey.isEmpty());
    const LocationHttpRequest request = positionRequest(settings.rightValue());
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url.path(), u"/json/"_s);
    EXPECT_FALSE(request.url.hasQuery());
}

TEST(LocationLookupTest, KeyChoosesTheGeolocationServiceOverHttps)
{
    auto service = std::make_shared<FakeService>();
    service->reply = ok(R"({"location": {"lat": 48.85, "lng": 2.35}})");
    LocationHandlerServices s;
    s.configPath = writeConfig(R"({"google_maps_api_key": "K-123", "geolocation_host": "geo.example.test"})");
    s.fetch = fetchFrom(service);
    const auto result = test::runTask(LocationHandler(s).getCurrentPosition());
    ASSERT_TRUE(result.isRight());
    ASSERT_TRUE(result.rightValue().has_value());
    EXPECT_EQ(*result.rightValue(), (LocationData{48.85, 2.35}));
    ASSERT_EQ(service->requests.size(), 1);
    const LocationHttpRequest &r = service->requests.front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url.scheme(), u"https"_s);
    EXPECT_EQ(r.url.host(), u"geo.example.test"_s);
    EXPECT_EQ(r.url.path(), u"/geolocation/v1/geolocate"_s);
    EXPECT_EQ(QUrlQuery(r.url).queryItemValue(u"key"_s), u"K-123"_s);
}

TEST(LocationLookupTest, FailuresReachTheCaller)
{
    struct Case {
        const char *name;
        std::optional<QByteArray> config; // none: no file
        std::optional<LocationHttpReply> reply;
        bool fails;
        bool position;
        int requests;
    } cases[] = {
        {"missing configuration", std::nullopt, ok(R"({"lat":1,"lon":2})"), true, false, 0},
        {"configuration not JSON", QByteArray("{key"), ok(R"({"lat":1,"lon":2})"), true, false, 0},
        {"key of the wrong type", QByteArray(R"({"google_maps_api_key": 12})"), ok("{}"), true, false, 0},
        {"transport failure", QByteArray(R"({"google_maps_api_key": ""})"), std::nullopt, true, false, 1},
        {"status other than 200", QByteArray("{}"), LocationHttpReply{429, "text/plain", "slow down"}, false, false, 1},
        {"reply without coordinates", QByteArray("{}"), ok(R"({"status":"fail"})"), true, false, 1},
        {"good reply", QByteArray("{}"), ok(R"({"lat":1.5,"lon":-2.5})"), false, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto service = std::make_shared<FakeService>();
        service->reply = c.reply;
        LocationHandlerServices s;
        s.configPath = c.config ? writeConfig(*c.config) : test::testRoot() + u"/absent.json"_s;
        s.fetch = fetchFrom(service);
        const auto result = test::runTask(LocationHandler(s).getCurrentPosition());
        EXPECT_EQ(result.isLeft(), c.fails);
        if (result.isRight()) {
            EXPECT_EQ(result.rightValue().has_value(), c.position);
        }
        EXPECT_EQ(service->requests.size(), c.requests);
        QFile::remove(test::testRoot() + u"/location_config_file.json"_s);
    }
}

// A real request over a local socket: the method, the status and the content type come through.
TEST(LocationLookupTest, NetworkFetchSendsTheRequestAndReturnsTheReply)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray seen;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&seen, socket] {
            seen += socket->readAll();
            if (!seen.contains("\r\n\r\n"))
                return;
            const QByteArray body = "{\"lat\":\"1.25\",\"lon\":\"2.5\"}";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=latin1\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    });
    QNetworkAccessManager manager;
    LocationServiceSettings settings;
    // The host setting may carry the port.
    settings.ipLookupHost = u"127.0.0.1:"_s + QString::number(server.serverPort());
    LocationHttpRequest request = positionRequest(settings);
    EXPECT_EQ(request.url.port(), server.serverPort());
    const auto reply = test::runTask(networkLocationFetch(&manager)(request));
    ASSERT_TRUE(reply.isRight());
    EXPECT_TRUE(seen.startsWith("GET /json/ HTTP/1.1"));
    EXPECT_EQ(reply.rightValue().status, 200);
    const auto position = parsePositionReply(reply.rightValue());
    ASSERT_TRUE(position.isRight());
    EXPECT_EQ(*position.rightValue(), (LocationData{1.25, 2.5}));

    server.close();
    const auto refused = test::runTask(networkLocationFetch(&manager)(request));
    EXPECT_TRUE(refused.isLeft());
}

// ---- permission and service -------------------------------------------------

TEST(LocationPermissionTest, CallbackOnlyWhenGranted)
{
    struct Case {
        const char *name;
        LocationPermission checked, afterAsking, expected;
        int asked;
        bool callback;
    } cases[] = {
        {"stays denied", LocationPermission::Denied, LocationPermission::Denied, LocationPermission::Denied, 1, false},
        {"denied for good", LocationPermission::DeniedForever, LocationPermission::DeniedForever,
         LocationPermission::DeniedForever, 1, false},
        {"granted on asking", LocationPermission::Denied, LocationPermission::WhileInUse,
         LocationPermission::WhileInUse, 1, true},
        {"already always", LocationPermission::Always, LocationPermission::Denied, LocationPermission::Always, 0, true},
        {"undetermined", LocationPermission::UnableToDetermine, LocationPermission::Always,
         LocationPermission::UnableToDetermine, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto permissions = std::make_shared<LocationHandlerScriptedPermissions>();
        permissions->checked = c.checked;
        permissions->afterAsking = c.afterAsking;
        auto service = std::make_shared<FakeService>();
        service->reply = ok(R"({"lat": 10, "lon": 20})");
        LocationHandlerServices s;
        s.configPath = writeConfig("{}");
        s.fetch = fetchFrom(service);
        s.permissions = permissions;
        QList<QPair<std::optional<LocationData>, std::optional<LocationPermission>>> calls;
        LocationHandler handler(s, [&](auto p, auto perm) { calls.append({p, perm}); });
        EXPECT_EQ(test::runTask(handler.requestLocationPermission()), c.expected);
        EXPECT_EQ(permissions->asked, c.asked);
        ASSERT_EQ(calls.size(), c.callback ? 1 : 0);
        if (c.callback) {
            EXPECT_EQ(calls[0].first, (LocationData{10, 20}));
            EXPECT_EQ(calls[0].second, c.expected);
        }
    }
}

TEST(LocationServiceTest, ReadyStepRunsAfterReturningAndOnlyWhenTheServiceIsOn)
{
    struct Case {
        const char *name;
        bool serviceOn, settingsOpen, expected, callback;
    } cases[] = {
        {"service on", true, false, true, true},
        {"turned on in the settings", false, true, true, true},
        {"stays off", false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto permissions = std::make_shared<LocationHandlerScriptedPermissions>();
        permissions->serviceOn = c.serviceOn;
        permissions->settingsOpen = c.settingsOpen;
        auto service = std::make_shared<FakeService>();
        service->reply = ok(R"({"lat": 10, "lon": 20})");
        LocationHandlerServices s;
        s.configPath = writeConfig("{}");
        s.fetch = fetchFrom(service);
        s.permissions = permissions;
        auto calls = std::make_shared<QList<std::optional<LocationPermission>>>();
        {
            // The handler is dropped right after the call; the ready step still reports.
            LocationHandler handler(s, [calls](auto, auto perm) { calls->append(perm); });
            EXPECT_EQ(test::runTask(handler.requestLocationService()), c.expected);
        }
        EXPECT_TRUE(calls->isEmpty()); // not awaited: the look-up is still under way
        if (c.callback) {
            ASSERT_TRUE(test::waitUntil([&] { return !calls->isEmpty(); }));
            EXPECT_EQ(calls->front(), std::nullopt);
        } else {
            test::spin(20);
            EXPECT_TRUE(calls->isEmpty());
            EXPECT_TRUE(service->requests.isEmpty());
        }
    }
}

// ---- maps ---------------------------------------------------------------------

QCoro::Task<std::optional<LocationData>> fakeMapPage(std::shared_ptr<QList<LocationModelObject>> starts,
                                                     std::optional<LocationData> answer, LocationModelObject start,
                                                     std::optional<LocationData>)
{
    starts->append(start);
    co_await locationHandlerTick();
    co_return answer;
}

TEST(LocationMapTest, InAppMapStartsAtTheNormalisedPointAndReportsTheChoice)
{
    for (const std::optional<LocationData> &answer : {std::optional<LocationData>(LocationData{1, 2}),
                                                      std::optional<LocationData>()}) {
        SCOPED_TRACE(answer ? "chosen" : "closed");
        LocationHandlerRecorder recorder;
        auto starts = std::make_shared<QList<LocationModelObject>>();
        LocationHandlerServices s = recorder.services();
        s.pickOnMap = [starts, answer](LocationModelObject start, std::optional<LocationData> current) {
            return fakeMapPage(starts, answer, start, current);
        };
        QList<LocationData> selected;
        test::runTask(LocationHandler(s).openLocation(std::nullopt, [&](LocationData d) { selected.append(d); }, 95,
                                                      190));
        ASSERT_EQ(starts->size(), 1);
        EXPECT_EQ(starts->front().coordinate(), (LocationData{90, -170}));
        ASSERT_GE(recorder.events.size(), 1);
        EXPECT_EQ(recorder.events[0].first, u"openApplicationMap"_s);
        EXPECT_EQ(recorder.events[0].second.value(u"latitude"_s).toDouble(), 95.0);
        if (answer) {
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected[0], *answer);
            ASSERT_EQ(recorder.events.size(), 2);
            EXPECT_EQ(recorder.events[1].first, u"addASelectedLocationFromAppMap"_s);
            EXPECT_EQ(recorder.events[1].second.value(u"longitude"_s).toDouble(), 2.0);
        } else {
            EXPECT_TRUE(selected.isEmpty());
            EXPECT_EQ(recorder.events.size(), 1);
        }
    }
}

TEST(LocationMapTest, OutsideMapTriesTheMapAppThenTheBrowserThenShowsTheToast)
{
    const QUrl geo(u"geo:52.500000,13.400000?q=52.500000,13.400000"_s);
    struct Case {
        const char *name;
        QStringList schemes;
        std::optional<QUrl> opened;
        plugins::LaunchMode mode;
    } cases[] = {
        {"map application", {u"geo"_s, u"https"_s}, geo, plugins::LaunchMode::PlatformDefault},
        {"browser", {u"https"_s}, QUrl(u"https://maps.example.test/maps/search/?api=1&query=52.500000,13.400000"_s),
         plugins::LaunchMode::ExternalApplication},
        {"nothing", {}, std::nullopt, plugins::LaunchMode::PlatformDefault},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LocationHandlerRecorder recorder;
        FakeLauncher launcher;
        launcher.schemes = c.schemes;
        LocationHandlerServices s = recorder.services();
        s.launcher = &launcher;
        s.configPath = writeConfig(R"({"map_search_host": "maps.example.test"})");
        LocationHandler(s).openNativeMap(52.5, 13.4);
        ASSERT_EQ(recorder.events.size(), 1);
        EXPECT_EQ(recorder.events[0].second.value(u"latitude"_s), QVariant(u"52.500000"_s));
        EXPECT_EQ(recorder.events[0].second.value(u"longitude"_s), QVariant(u"13.400000"_s));
        if (c.opened) {
            ASSERT_EQ(launcher.launched.size(), 1);
            EXPECT_EQ(launcher.launched[0].first, *c.opened);
            EXPECT_EQ(launcher.launched[0].second, c.mode);
            EXPECT_EQ(recorder.events[0].first, u"openDeviceMap"_s);
            EXPECT_TRUE(recorder.toasts.isEmpty());
        } else {
            EXPECT_TRUE(launcher.launched.isEmpty());
            EXPECT_EQ(recorder.events[0].first, u"openDeviceMapError"_s);
            ASSERT_EQ(recorder.toasts.size(), 1);
            EXPECT_EQ(recorder.toasts[0].first, u"googleMapNotFoundError"_s);
            EXPECT_EQ(recorder.toasts[0].second,
                      u"Could not open Google Maps, please install the app or use a browser."_s);
        }
    }
}

TEST(LocationMapTest, NativeMapAddressHasSixDecimals)
{
    EXPECT_EQ(LocationHandler::nativeMapUrl(52.5, 13.4).toString(),
              u"geo:52.500000,13.400000?q=52.500000,13.400000"_s);
    EXPECT_EQ(LocationHandler::nativeMapUrl(-33.8688197, -151.2093).toString(),
              u"geo:-33.868820,-151.209300?q=-33.868820,-151.209300"_s);
}

} // namespace location_handler_test
