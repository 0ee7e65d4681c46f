// The location fields of the create form on the Data Center demo site: with
// the site's two text fields configured as latitude and longitude, the form
// fills them from the position look-up (the site answers it), a tap on a
// location field opens the map chooser, whose map-type sheet offers only the
// types it can draw (no Satellite without a tile key, and a stored Satellite
// choice opens on the normal map), and the point tapped on the map comes back
// into both fields and into the created issue. Tiles come from the site too.
// Each field ends in the clear cross and its current-location and map buttons.

#include "app/local_data/shared_preference_wrapper.h"
#include "app/location_services_manager/location_handler.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/form_steps.h"
#include "tests/e2e/support/item_search.h"

#include <QCoreApplication>
#include <cmath>
#include <numbers>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

using local_data::MapType;
using local_data::SharedPreferenceWrapper;
using test::descendant;

const QString kLatitude = u"customfield_10500"_s;
const QString kLongitude = u"customfield_10501"_s;

QByteArray locationFieldsBody(const QString &file)
{
    QFile f(demoSiteFolder() + u"/datacenter/"_s + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

// The place (longitude, latitude) under a position of the map, by the Web
// Mercator projection of 256-pixel tiles the tile services draw, from the
// camera the map shows (its centre and zoom).
QPointF pointUnder(QQuickItem *map, QPointF at)
{
    const double pi = std::numbers::pi;
    const double size = 256.0 * std::pow(2.0, map->property("zoom").toDouble());
    const double sinLat = std::sin(map->property("centerLatitude").toDouble() * pi / 180.0);
    const double centreX = (map->property("centerLongitude").toDouble() + 180.0) / 360.0 * size;
    const double centreY = (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * pi)) * size;
    const double x = centreX + at.x() - map->width() / 2;
    const double y = centreY + at.y() - map->height() / 2;
    return QPointF(x / size * 360.0 - 180.0, std::atan(std::sinh(pi - 2 * pi * y / size)) * 180.0 / pi);
}

// A click at a point of the item (in its own coordinates), once the item has
// kept its place in the window for a few frames: a form updating its rows
// moves them for a moment.
void clickAt(E2eDriver &d, QQuickView *view, QQuickItem *item, QPointF at)
{
    ASSERT_NE(item, nullptr);
    const QPointer<QQuickItem> held(item);
    QPointF last(-1e9, -1e9);
    int still = 0;
    ASSERT_TRUE(d.waitUntil([&] {
        if (!held)
            return false;
        const QPointF now = held->mapToScene(QPointF(0, 0));
        still = now == last ? still + 1 : 0;
        last = now;
        return still >= 5;
    }, 5000)) << "the item went or kept moving";
    const QPoint point = held->mapToScene(at).toPoint();
    QTest::mouseMove(view, point);
    QTest::mouseClick(view, Qt::LeftButton, {}, point);
}

class LocationFieldsE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(u"localhost"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());

        // OPS's Task form: the summary and the two coordinates.
        auto order = fake::Route::json(u"GET"_s, u"/secure/QuickCreateIssue!default.jspa"_s, 200,
                                       locationFieldsBody(u"location_field_order.json"_s));
        order.queryMatch = {{u"pid"_s, u"10001"_s}};
        auto meta = fake::Route::json(u"GET"_s, u"/rest/api/2/issue/createmeta/OPS/issuetypes/10001"_s, 200,
                                      locationFieldsBody(u"location_create_meta.json"_s));
        site.jira().setRoutes(QList<fake::Route>{order, meta} + site.routes());

        // The location configuration of this deployment: the address look-up
        // and the tiles on the demo site, no satellite key.
        const QString origin = QUrl(site.url()).authority();
        const QJsonObject config{
            {u"google_maps_api_key"_s, u""_s},
            {u"ip_lookup_host"_s, origin},
            {u"ip_lookup_scheme"_s, u"http"_s},
            {u"normal_tile_url"_s, QString(site.url() + u"/map-tiles/normal.png?z={z}&x={x}&y={y}"_s)},
            {u"terrain_tile_url"_s, QString(site.url() + u"/map-tiles/terrain.png?z={z}&x={x}&y={y}"_s)},
            {u"satellite_tile_url"_s, QString(site.url() + u"/map-tiles/satellite.png?z={z}&x={x}&y={y}&key="_s)},
        };
        const QString configPath = profile.root() + u"/location_config_file.json"_s;
        QFile file(configPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(config).toJson());
        file.close();
        location::LocationHandler::setDefaultConfigPathForTests(configPath);

        // The site's two text fields hold a place; the last map choice was Satellite.
        SharedPreferenceWrapper::setLocationFields(QVariantList{QVariantMap{
            {u"latitudeFieldId"_s, kLatitude}, {u"longitudeFieldId"_s, kLongitude}, {u"isGpsEnabled"_s, true}}});
        SharedPreferenceWrapper::setMapType(MapType::Hybrid);
    }
    void TearDown() override { location::LocationHandler::setDefaultConfigPathForTests(QString()); }

    QString fieldText(E2eDriver &d, const QString &fieldId) const
    {
        QQuickItem *input = descendant(d.find(u"textInputField_"_s + fieldId), u"textInput"_s);
        return input ? input->property("text").toString() : QString();
    }
    // Home shell → create → OPS → Task, once the position look-up has filled both fields.
    void openOpsTaskForm(E2eDriver &d)
    {
        d.waitFor(u"railCreate"_s);
        d.click(u"railCreate"_s);
        d.waitFor(u"createScreenHome"_s);
        d.waitFor(u"selectField_project"_s, 20000);
        ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 1));
        // The form shows the project once its issue types have reached the selector.
        ASSERT_TRUE(d.waitUntil([&] { return d.shows(u"Operations"_s, u"selectField_project"_s); }, 20000));
        ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 0));
        d.waitFor(u"textInputField_"_s + kLongitude, 20000);
        ASSERT_TRUE(d.waitGone(u"createStackLoader"_s));
        ASSERT_TRUE(d.waitUntil([&] { return fieldText(d, kLatitude) == u"52.52"_s && fieldText(d, kLongitude) == u"13.405"_s; },
                                10000))
            << "latitude \"" << fieldText(d, kLatitude).toStdString() << "\", longitude \""
            << fieldText(d, kLongitude).toStdString() << "\"";
    }
    int requestsTo(const QString &path) const
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.path == path ? 1 : 0;
        return n;
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(LocationFieldsE2eTest, aTapOnTheMapFillsBothCoordinatesOfTheNewIssue)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1100, 820);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    // The looked-up position fills both fields without a tap.
    openOpsTaskForm(d);
    if (HasFatalFailure())
        return;
    EXPECT_GE(requestsTo(u"/json/"_s), 1) << "the position comes from the configured address service";
    d.saveScreenshot(u"form_with_position"_s);

    // A tap on the latitude field opens the chooser.
    QQuickItem *card = descendant(d.find(u"textInputField_"_s + kLatitude), u"textInputCard"_s);
    ASSERT_NE(card, nullptr);
    clickAt(d, app.view(), card, QPointF(card->width() / 2, card->height() / 2));
    QQuickItem *map = d.waitFor(u"tileMap"_s, 10000);
    EXPECT_EQ(d.text(u"tileMapTitle"_s), u"Choose Location"_s);
    EXPECT_DOUBLE_EQ(map->property("markerLatitude").toDouble(), 52.52);
    EXPECT_DOUBLE_EQ(map->property("markerLongitude").toDouble(), 13.405);
    EXPECT_DOUBLE_EQ(map->property("centerLatitude").toDouble(), 52.52) << "centred on the user's position";
    EXPECT_TRUE(map->property("hasCircle").toBool());

    // The stored Satellite cannot be drawn without a key: the normal map.
    EXPECT_TRUE(map->property("urlTemplate").toString().contains(u"/map-tiles/normal.png"_s));
    ASSERT_TRUE(d.waitUntil([&] { return map->property("loadedTiles").toInt() >= 6; }, 20000))
        << map->property("loadedTiles").toInt() << " tiles";
    EXPECT_GE(requestsTo(u"/map-tiles/normal.png"_s), 6);
    EXPECT_EQ(requestsTo(u"/map-tiles/satellite.png"_s), 0);
    d.waitUntil([&] { return map->property("loadedTiles").toInt() >= 20; }, 10000); // the whole window's tiles
    d.waitForScreen(u"tileMap"_s);

    // The map-type sheet offers Normal and Terrain, not Satellite.
    d.click(u"mapTypeButton"_s);
    d.waitFor(u"mapType_Normal"_s);
    EXPECT_TRUE(d.find(u"mapType_Terrain"_s));
    EXPECT_FALSE(d.find(u"mapType_Satellite"_s));
    d.saveScreenshot(u"map_type_sheet"_s);
    d.click(u"mapType_Terrain"_s);
    ASSERT_TRUE(d.waitGone(u"mapType_Normal"_s, 5000));
    EXPECT_EQ(SharedPreferenceWrapper::getMapType(), MapType::Terrain);
    ASSERT_TRUE(d.waitUntil([&] { return requestsTo(u"/map-tiles/terrain.png"_s) >= 6 &&
                                         map->property("loadedTiles").toInt() >= 6; }, 20000));

    // A tap on the map moves the marker there; Done brings it to the form.
    const QPointF tapAt(map->width() / 4, map->height() / 3);
    const QPointF expected = pointUnder(map, tapAt);
    clickAt(d, app.view(), map, tapAt);
    // The click lands on a whole pixel: a few metres at this zoom.
    ASSERT_TRUE(d.waitUntil([&] {
        return std::abs(map->property("markerLatitude").toDouble() - expected.y()) < 1e-4;
    }, 5000)) << map->property("markerLatitude").toDouble() << " for " << expected.y();
    const double latitude = map->property("markerLatitude").toDouble();
    const double longitude = map->property("markerLongitude").toDouble();
    EXPECT_NEAR(longitude, expected.x(), 1e-4);
    EXPECT_GT(latitude, 52.52) << "above the centre";
    EXPECT_LT(longitude, 13.405) << "left of the centre";
    d.saveScreenshot(u"map_terrain_with_tapped_marker"_s);
    d.click(u"tileMapDone"_s);
    ASSERT_TRUE(d.waitGone(u"tileMap"_s, 10000));
    d.waitFor(u"createScreenHome"_s);
    ASSERT_TRUE(d.waitUntil([&] { return !fieldText(d, kLatitude).isEmpty(); }, 5000));
    EXPECT_EQ(fieldText(d, kLatitude).toDouble(), latitude) << fieldText(d, kLatitude).toStdString();
    EXPECT_EQ(fieldText(d, kLongitude).toDouble(), longitude) << fieldText(d, kLongitude).toStdString();
    d.saveScreenshot(u"form_with_chosen_place"_s);

    // The created issue carries the chosen place.
    d.typeText(u"textInputField_summary"_s, u"Inspect the north gate"_s);
    d.click(u"appBarCreate"_s);
    d.waitForScreen(u"createSuccessDialog"_s, 20000);
    const auto bodies = postedBodies(site, u"/rest/api/2/issue"_s);
    ASSERT_EQ(bodies.size(), 1);
    const QJsonObject fields = bodies.first().value(u"fields"_s).toObject();
    EXPECT_EQ(fields.value(u"summary"_s).toString(), u"Inspect the north gate"_s);
    EXPECT_EQ(fields.value(kLatitude).toString().toDouble(), latitude);
    EXPECT_EQ(fields.value(kLongitude).toString().toDouble(), longitude);
    // The dialog names the new issue, and the site holds it with the place.
    const QString key =
        QRegularExpression(u"\\bOPS-\\d+"_s).match(d.text(u"createSuccessTitle"_s)).captured(0);
    ASSERT_FALSE(key.isEmpty()) << d.text(u"createSuccessTitle"_s).toStdString();
    const QJsonObject held = site.read(u"/rest/api/2/issue/"_s + key).object().value(u"fields"_s).toObject();
    EXPECT_EQ(held.value(u"summary"_s).toString(), u"Inspect the north gate"_s);
    EXPECT_EQ(held.value(kLatitude).toString().toDouble(), latitude);
    EXPECT_EQ(held.value(kLongitude).toString().toDouble(), longitude);
}

// Leaving the chooser with its back arrow changes neither field.
TEST_F(LocationFieldsE2eTest, backFromTheChooserKeepsTheFields)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1100, 820);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openOpsTaskForm(d);
    if (HasFatalFailure())
        return;

    QQuickItem *card = descendant(d.find(u"textInputField_"_s + kLongitude), u"textInputCard"_s);
    ASSERT_NE(card, nullptr);
    clickAt(d, app.view(), card, QPointF(card->width() / 2, card->height() / 2));
    QQuickItem *map = d.waitFor(u"tileMap"_s, 10000);
    clickAt(d, app.view(), map, QPointF(map->width() / 3, map->height() / 2));
    ASSERT_TRUE(d.waitUntil([&] { return map->property("markerLongitude").toDouble() < 13.405; }, 5000));
    // Escape closes the map-type sheet first and keeps the map.
    d.click(u"mapTypeButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"mapTypeSheet"_s) && d.find(u"mapTypeSheet"_s)->isVisible(); }, 5000));
    d.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(d.waitUntil([&] { return !d.find(u"mapTypeSheet"_s) || !d.find(u"mapTypeSheet"_s)->isVisible(); }, 5000));
    ASSERT_NE(d.find(u"tileMap"_s), nullptr) << "Escape on the sheet leaves the map open";
    d.click(u"tileMapBack"_s);
    ASSERT_TRUE(d.waitGone(u"tileMap"_s, 10000));
    // The form is shown again, with the fields as they were.
    d.waitForScreen(u"createScreenHome"_s);
    d.waitFor(u"textInputField_"_s + kLatitude);
    EXPECT_EQ(fieldText(d, kLatitude), u"52.52"_s);
    EXPECT_EQ(fieldText(d, kLongitude), u"13.405"_s);
}

// The two buttons at the end of each location field: the clear cross empties
// both fields, the current-location button fills both again from the site's
// position look-up, and the map button opens the chooser at that place.
TEST_F(LocationFieldsE2eTest, theFieldsButtonsClearFillAndOpenTheChooser)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1100, 820);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openOpsTaskForm(d);
    if (HasFatalFailure())
        return;

    // Each location row ends in the cross and the two buttons; the summary
    // row has no buttons. An update of the fields may rebuild the rows, so
    // every look-up below is fresh.
    const auto inRow = [&](const QString &fieldId, const QString &name) {
        return descendant(d.find(u"textInputField_"_s + fieldId), name);
    };
    for (const QString &id : {kLatitude, kLongitude}) {
        QQuickItem *row = d.find(u"textInputField_"_s + id);
        ASSERT_NE(row, nullptr);
        QQuickItem *buttons = descendant(row, u"locationButtons"_s);
        ASSERT_NE(buttons, nullptr);
        EXPECT_TRUE(descendant(row, u"textInputClear"_s));
        EXPECT_TRUE(descendant(row, u"locationCurrentButton"_s));
        EXPECT_TRUE(descendant(row, u"locationMapButton"_s));
    }
    EXPECT_FALSE(descendant(d.find(u"textInputField_summary"_s), u"locationButtons"_s));
    d.saveScreenshot(u"location_fields_with_buttons"_s);

    // The cross on the latitude row empties both fields.
    QQuickItem *clear = inRow(kLatitude, u"textInputClearTap"_s);
    ASSERT_NE(clear, nullptr);
    clickAt(d, app.view(), clear, QPointF(clear->width() / 2, clear->height() / 2));
    ASSERT_TRUE(d.waitUntil([&] { return fieldText(d, kLatitude).isEmpty() && fieldText(d, kLongitude).isEmpty(); },
                            5000))
        << "latitude \"" << fieldText(d, kLatitude).toStdString() << "\", longitude \""
        << fieldText(d, kLongitude).toStdString() << "\"";
    EXPECT_FALSE(inRow(kLatitude, u"textInputClear"_s));
    EXPECT_TRUE(inRow(kLatitude, u"locationButtons"_s)) << "the buttons stay";
    d.saveScreenshot(u"location_fields_cleared"_s);

    // The current-location button on the longitude row asks the site again
    // and fills both.
    const int lookUps = requestsTo(u"/json/"_s);
    QQuickItem *current = inRow(kLongitude, u"locationCurrentButton"_s);
    ASSERT_NE(current, nullptr);
    clickAt(d, app.view(), current, QPointF(current->width() / 2, current->height() / 2));
    ASSERT_TRUE(d.waitUntil([&] { return fieldText(d, kLatitude) == u"52.52"_s && fieldText(d, kLongitude) == u"13.405"_s; },
                            10000))
        << "latitude \"" << fieldText(d, kLatitude).toStdString() << "\", longitude \""
        << fieldText(d, kLongitude).toStdString() << "\"";
    EXPECT_GT(requestsTo(u"/json/"_s), lookUps) << "a fresh look-up";
    EXPECT_TRUE(d.find(u"createScreenHome"_s)) << "no chooser opened";
    EXPECT_FALSE(d.find(u"tileMap"_s));

    // The map button on the latitude row opens the chooser at that place;
    // its back arrow leaves both fields alone.
    QQuickItem *mapButton = inRow(kLatitude, u"locationMapButton"_s);
    ASSERT_NE(mapButton, nullptr);
    clickAt(d, app.view(), mapButton, QPointF(mapButton->width() / 2, mapButton->height() / 2));
    QQuickItem *map = d.waitFor(u"tileMap"_s, 10000);
    EXPECT_EQ(d.text(u"tileMapTitle"_s), u"Choose Location"_s);
    EXPECT_DOUBLE_EQ(map->property("markerLatitude").toDouble(), 52.52);
    EXPECT_DOUBLE_EQ(map->property("markerLongitude").toDouble(), 13.405);
    d.click(u"tileMapBack"_s);
    ASSERT_TRUE(d.waitGone(u"tileMap"_s, 10000));
    d.waitForScreen(u"createScreenHome"_s);
    d.waitFor(u"textInputField_"_s + kLatitude);
    EXPECT_EQ(fieldText(d, kLatitude), u"52.52"_s);
    EXPECT_EQ(fieldText(d, kLongitude), u"13.405"_s);
}
