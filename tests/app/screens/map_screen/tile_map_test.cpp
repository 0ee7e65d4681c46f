// The location chooser: the Web-Mercator arithmetic against published tile
// numbers, the kept zoom, the map-type preference, Done's result, and tiles of
// the local fake server drawn offscreen.

#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/map_screen/tile_map_controller.h"
#include "app/screens/map_screen/tile_map_view.h"
#include "app/screens/map_screen/web_mercator.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/fake_jira/fake_jira.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

namespace tile_map_test {

using namespace orvane;
using namespace orvane::map_screen;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using local_data::MapType;
using local_data::SharedPreferenceWrapper;

namespace {

const QUrl kTileMapPage(u"qrc:/Orvane/screens/map_screen/view/TileMapScreen.qml"_s);

QByteArray pngTile(QColor colour)
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(WebMercator, TileNumbersMatchTheSlippyMapReference)
{
    struct Case {
        double latitude, longitude;
        int zoom, x, y;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {0, 0, 1, 1, 1},
        {48.1372, 11.5756, 10, 544, 355},      // Munich
        {51.5074, -0.1278, 16, 32744, 21792},  // London
        {-33.8688, 151.2093, 12, 3768, 2457},  // Sydney
        {85.0511, -180, 2, 0, 0},
        {-85.0511, 179.9999, 2, 3, 3},
        {89.9, 0, 3, 4, 0}, // beyond the projection: clamped to the top row
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << "," << c.longitude << " z" << c.zoom);
        EXPECT_EQ(tileFor({c.latitude, c.longitude}, c.zoom), (TileIndex{c.x, c.y, c.zoom}));
    }
    // A pixel and back lands on the same point; the longitude wraps.
    const location::LocationData back = pointAt(worldPixel({33.8938, 35.5018}, 16), 16);
    EXPECT_NEAR(back.latitude, 33.8938, 1e-9);
    EXPECT_NEAR(back.longitude, 35.5018, 1e-9);
    EXPECT_NEAR(pointAt(QPointF(256 * 4 + 128, 128), 0).longitude, 0, 1e-9);
    EXPECT_NEAR(metersPerPixel(0, 0), 156543.03, 0.01);
    EXPECT_EQ(wrapTileX(-1, 2), 3);
    EXPECT_EQ(tileUrl(u"https://{s}.tile.example/{z}/{x}/{y}.png"_s, 3, 5, 7), u"https://c.tile.example/7/3/5.png"_s);
}

TEST(TileMapController, MapTypePreferenceAndTileTable)
{
    location::LocationServiceSettings keyed;
    keyed.apiKey = u"k3y"_s;
    const location::LocationServiceSettings keyless;
    struct Case {
        std::optional<MapType> stored;
        const char *withKey, *withoutKey;
    } cases[] = {
        {std::nullopt, "Normal", "Normal"},      {MapType::Normal, "Normal", "Normal"},
        {MapType::Satellite, "Terrain", "Terrain"}, {MapType::None, "Terrain", "Terrain"},
        {MapType::Terrain, "Terrain", "Terrain"},  {MapType::Hybrid, "Satellite", "Normal"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.withKey);
        local_data::PreferenceStore::reload();
        if (c.stored)
            SharedPreferenceWrapper::setMapType(*c.stored);
        for (const bool withKey : {true, false}) {
            TileMapController::setSettingsForTests(withKey ? keyed : keyless);
            TileMapController state;
            state.initialize(10, 20, QVariant());
            EXPECT_EQ(state.selectedMapType().toStdString(), withKey ? c.withKey : c.withoutKey) << withKey;
            EXPECT_FALSE(state.urlTemplate().isEmpty()) << "the type shown can be drawn";
        }
        // Falling back leaves the stored choice alone: it comes back with a key.
        if (c.stored) {
            EXPECT_EQ(SharedPreferenceWrapper::getMapType(), *c.stored);
        }
    }

    TileMapController::setSettingsForTests(keyed);
    TileMapController state;
    state.initialize(10, 20, QVariant());
    EXPECT_EQ(state.mapTypes(), (QStringList{u"Normal"_s, u"Satellite"_s, u"Terrain"_s}));
    state.onMapTypeSelected(u"Satellite"_s);
    EXPECT_EQ(SharedPreferenceWrapper::getMapType(), MapType::Hybrid);
    EXPECT_EQ(local_data::PreferenceStore::instance().intValue(u"selectedMapType"_s), std::optional<qint64>(4));
    EXPECT_TRUE(state.urlTemplate().endsWith(u"&key=k3y"_s));
    state.onMapTypeSelected(u"Terrain"_s);
    EXPECT_EQ(SharedPreferenceWrapper::getMapType(), MapType::Terrain);

    // Without a key Satellite is not offered, and asking for it changes nothing.
    TileMapController::setSettingsForTests(keyless);
    TileMapController keylessState;
    keylessState.initialize(10, 20, QVariant());
    EXPECT_EQ(keylessState.mapTypes(), (QStringList{u"Normal"_s, u"Terrain"_s}));
    keylessState.onMapTypeSelected(u"Satellite"_s);
    EXPECT_EQ(keylessState.selectedMapType(), u"Terrain"_s);
    EXPECT_EQ(SharedPreferenceWrapper::getMapType(), MapType::Terrain);
    TileMapController::setSettingsForTests(std::nullopt);

    // Satellite has a template only with the deployment's key.
    EXPECT_FALSE(tileTable(keyless).contains(u"Satellite"_s));
    EXPECT_TRUE(tileTable(keyed).value(u"Satellite"_s).toString().endsWith(u"&key=k3y"_s));
    EXPECT_TRUE(tileTable(keyless).value(u"Normal"_s).toString().contains(u"{z}/{x}/{y}"_s));
    // A table without any template (no configuration) offers nothing.
    EXPECT_TRUE(offeredMapTypes({}).isEmpty());
}

TEST(TileMapController, KeptZoomIsClampedAndMarkerFollowsTaps)
{
    TileMapController state;
    state.initialize(95, 190, QVariant()); // clamped and wrapped by the opener's rule
    EXPECT_EQ(state.markerLatitude(), 90);
    EXPECT_EQ(state.markerLongitude(), -170);
    EXPECT_FALSE(state.hasCurrentPosition());
    EXPECT_EQ(state.zoom(), 16);
    for (int i = 0; i < 6; ++i)
        state.zoomIn();
    EXPECT_EQ(state.zoom(), 20);
    for (int i = 0; i < 20; ++i)
        state.zoomOut();
    EXPECT_EQ(state.zoom(), 4);
    // Done without a tap returns the start; after a tap the tapped point.
    EXPECT_EQ(state.doneResult().toMap().value(u"latitude"_s).toDouble(), 90);
    state.onMapTap(1.5, 2.5);
    EXPECT_EQ(state.doneResult().toMap(), (QVariantMap{{u"latitude"_s, 1.5}, {u"longitude"_s, 2.5}}));
}

class TileMapPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        local_data::PreferenceStore::reload();
        // Binary bodies go to the server as a file.
        const QString tileFile = testRoot() + u"/tile.png"_s;
        QFile file(tileFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngTile(QColor(0x9C, 0xCC, 0x65)));
        file.close();
        fake::Route route = fake::Route::json(u"GET"_s, u"/tiles"_s, 200, QByteArray());
        route.headers = {{u"Content-Type"_s, u"image/png"_s}};
        route.bodyFile = tileFile;
        jira.setRoutes({route});
        location::LocationServiceSettings settings;
        settings.normalTileUrl = jira.httpUrl() + u"/tiles?z={z}&x={x}&y={y}"_s;
        TileMapController::setSettingsForTests(settings);
    }
    void TearDown() override { TileMapController::setSettingsForTests(std::nullopt); }

    fake::FakeJira jira;
    NavigatorHarness h{QSize(480, 720)};
};

TEST_F(TileMapPageTest, TilesRenderAndDoneReturnsTheTappedPoint)
{
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    const QVariantMap current{{u"latitude"_s, 48.1372}, {u"longitude"_s, 11.5756}};
    Pending<QVariant> result(h.navigator()->push(
        kTileMapPage, {{u"latitude"_s, 48.1372}, {u"longitude"_s, 11.5756}, {u"currentPosition"_s, current}}));
    ASSERT_TRUE(h.waitForItem(u"tileMap"_s));
    QQuickItem *map = h.item(u"tileMap"_s);
    ASSERT_TRUE(waitUntil([&] { return map->property("loadedTiles").toInt() >= 4; }, std::chrono::seconds(20)))
        << jira.requests().size() << " tile requests; template " << map->property("urlTemplate").toString().toStdString();
    h.waitIdle();
    // A tile pixel away from the marker, the circle and the buttons; its tile
    // may arrive after the first four.
    const QPoint corner = map->mapToScene(QPointF(20, map->height() - 90)).toPoint();
    const QRgb tileColour = QColor(0x9C, 0xCC, 0x65).rgb();
    EXPECT_TRUE(waitUntil([&] { return h.view->grabWindow().pixelColor(corner).rgb() == tileColour; },
                          std::chrono::seconds(20)));
    const QImage shot = h.save(u"tile_map_marker"_s);
    EXPECT_EQ(shot.pixelColor(corner).rgb(), tileColour);
    // Every tile request names the application.
    const auto requests = jira.requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(requests.front().header(u"user-agent"_s).value_or(QString()).startsWith(u"Orvane/"_s));

    // The kept zoom: a wheel zoom moves the view, "+" then jumps to 17 from 16.
    QWheelEvent wheel(QPointF(100, 100), map->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(map, &wheel);
    EXPECT_EQ(map->property("zoom").toDouble(), 17);
    h.click(h.item(u"zoomInButton"_s));
    EXPECT_EQ(map->property("zoom").toDouble(), 17);
    h.click(h.item(u"zoomInButton"_s));
    EXPECT_EQ(map->property("zoom").toDouble(), 18);

    // My location brings the view back to the position, at the kept zoom.
    QMetaObject::invokeMethod(map, "moveTo", Q_ARG(double, 10.0), Q_ARG(double, 20.0), Q_ARG(double, 12.0));
    ASSERT_NE(h.item(u"myLocationButton"_s), nullptr);
    h.click(h.item(u"myLocationButton"_s));
    EXPECT_NEAR(map->property("centerLatitude").toDouble(), 48.1372, 1e-9);
    EXPECT_NEAR(map->property("centerLongitude").toDouble(), 11.5756, 1e-9);
    EXPECT_EQ(map->property("zoom").toDouble(), 18);

    // A tap moves the marker there; Done returns it.
    const QPointF tapAt(map->width() / 4, map->height() / 3);
    QVariantMap expected;
    QMetaObject::invokeMethod(map, "pointAtPosition", Q_RETURN_ARG(QVariantMap, expected), Q_ARG(double, tapAt.x()),
                              Q_ARG(double, tapAt.y()));
    h.click(map, tapAt);
    // The click lands on a whole pixel: a few metres at this zoom.
    EXPECT_NEAR(map->property("markerLatitude").toDouble(), expected.value(u"latitude"_s).toDouble(), 1e-4);
    h.click(h.item(u"tileMapDone"_s));
    ASSERT_TRUE(waitUntil([&] { return result.done(); }));
    const QVariantMap marker = result.value().toMap();
    EXPECT_EQ(marker.value(u"latitude"_s).toDouble(), map->property("markerLatitude").toDouble());
    EXPECT_NEAR(marker.value(u"longitude"_s).toDouble(), expected.value(u"longitude"_s).toDouble(), 1e-4);
}

TEST_F(TileMapPageTest, DoneWithoutATapReturnsTheStartAndSatelliteNeedsAKey)
{
    // A stored Satellite choice without a key opens on the normal map.
    SharedPreferenceWrapper::setMapType(MapType::Hybrid);
    Pending<std::optional<location::LocationData>> picked(
        pickOnTileMap(location::LocationModelObject(33.5, 35.25), std::nullopt));
    ASSERT_TRUE(h.waitForItem(u"tileMapDone"_s));
    h.waitIdle();
    QQuickItem *map = h.item(u"tileMap"_s);
    EXPECT_TRUE(map->property("urlTemplate").toString().startsWith(jira.httpUrl() + u"/tiles"_s));
    ASSERT_TRUE(waitUntil([&] { return map->property("loadedTiles").toInt() >= 1; }, std::chrono::seconds(20)));
    // The sheet offers Normal and Terrain only.
    h.click(h.item(u"mapTypeButton"_s));
    ASSERT_TRUE(h.waitForItem(u"mapType_Normal"_s));
    h.waitIdle();
    h.save(u"tile_map_sheet_without_key"_s);
    EXPECT_NE(h.item(u"mapType_Terrain"_s), nullptr);
    EXPECT_EQ(h.item(u"mapType_Satellite"_s), nullptr);
    h.click(h.item(u"mapType_Normal"_s));
    EXPECT_EQ(SharedPreferenceWrapper::getMapType(), MapType::Normal);
    // Without a position there is no location of the user's to go to: no
    // my-location button (the zoom buttons stay).
    EXPECT_EQ(h.item(u"myLocationButton"_s), nullptr);
    EXPECT_NE(h.item(u"zoomInButton"_s), nullptr);
    h.click(h.item(u"tileMapDone"_s));
    ASSERT_TRUE(waitUntil([&] { return picked.done(); }));
    ASSERT_TRUE(picked.value());
    EXPECT_EQ(*picked.value(), (location::LocationData{33.5, 35.25}));
}

TEST_F(TileMapPageTest, WithAKeySatelliteIsOfferedAndDrawsItsTiles)
{
    location::LocationServiceSettings settings;
    settings.normalTileUrl = jira.httpUrl() + u"/tiles?z={z}&x={x}&y={y}"_s;
    settings.satelliteTileUrl = jira.httpUrl() + u"/tiles?layer=s&x={x}&y={y}&z={z}&key="_s;
    settings.apiKey = u"k3y"_s;
    TileMapController::setSettingsForTests(settings);
    Pending<QVariant> result(h.navigator()->push(kTileMapPage, {{u"latitude"_s, 10.0}, {u"longitude"_s, 20.0}}));
    ASSERT_TRUE(h.waitForItem(u"mapTypeButton"_s));
    h.waitIdle();
    h.click(h.item(u"mapTypeButton"_s));
    ASSERT_TRUE(h.waitForItem(u"mapType_Satellite"_s));
    h.click(h.item(u"mapType_Satellite"_s));
    QQuickItem *map = h.item(u"tileMap"_s);
    EXPECT_TRUE(map->property("urlTemplate").toString().endsWith(u"&key=k3y"_s));
    EXPECT_EQ(SharedPreferenceWrapper::getMapType(), MapType::Hybrid);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto requests = jira.requests();
            return std::any_of(requests.begin(), requests.end(),
                               [](const auto &r) { return r.query.contains(u"key=k3y"_s); });
        },
        std::chrono::seconds(20)))
        << "no satellite tile was asked for";
}

} // namespace tile_map_test
