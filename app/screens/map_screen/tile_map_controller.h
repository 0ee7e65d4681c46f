#pragma once

// The state of the location chooser page: the kept zoom the buttons step
// (gestures leave it alone), the marker, the selected map type and its tile
// template, the stored map-type preference, and Done's result.

#include "app/location_services_manager/location_data.h"
#include "app/location_services_manager/location_handler.h"
#include "app/location_services_manager/location_model_object.h"
#include "app/local_data/map_type.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::map_screen {

// The stored map type as the chooser names it: normal "Normal", hybrid
// "Satellite", any other "Terrain".
QString mapTypeName(local_data::MapType stored);
// What choosing a type stores: "Normal" normal, "Satellite" hybrid, "Terrain" terrain.
local_data::MapType storedMapType(const QString &name);
// The tile template of each type; Satellite only with a service key.
QVariantMap tileTable(const location::LocationServiceSettings &settings);
// The types the map-type sheet offers, in its order (Normal, Satellite,
// Terrain): those with a template in the table.
QStringList offeredMapTypes(const QVariantMap &table);
// The type the page draws for a stored choice: the choice when it has a
// template, else "Normal" (a choice that cannot be drawn, such as Satellite
// without a key, falls back to the normal map).
QString drawableMapType(const QString &chosen, const QVariantMap &table);

// Pushes the chooser with the marker at `start`; completes with the marker
// Done returned, or none when the page was left otherwise.
QCoro::Task<std::optional<location::LocationData>> pickOnTileMap(location::LocationModelObject start,
                                                                 std::optional<location::LocationData> current);

class TileMapController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(QString selectedMapType READ selectedMapType NOTIFY mapTypeChanged)
    // The selected type's template; empty when it has none (no tile layer).
    Q_PROPERTY(QString urlTemplate READ urlTemplate NOTIFY mapTypeChanged)
    // The rows of the map-type sheet.
    Q_PROPERTY(QStringList mapTypes READ mapTypes NOTIFY mapTypeChanged)
    Q_PROPERTY(bool hasMarker READ hasMarker NOTIFY markerChanged)
    Q_PROPERTY(double markerLatitude READ markerLatitude NOTIFY markerChanged)
    Q_PROPERTY(double markerLongitude READ markerLongitude NOTIFY markerChanged)
    Q_PROPERTY(bool hasCurrentPosition READ hasCurrentPosition NOTIFY positionChanged)
    Q_PROPERTY(double currentLatitude READ currentLatitude NOTIFY positionChanged)
    Q_PROPERTY(double currentLongitude READ currentLongitude NOTIFY positionChanged)

public:
    explicit TileMapController(QObject *parent = nullptr);

    // The page's start: the marker at the opener's point, the user's position
    // (`current`: {latitude, longitude} or nothing), the stored map type and
    // the tile table from the location configuration.
    Q_INVOKABLE void initialize(double latitude, double longitude, const QVariant &current);

    double zoom() const { return m_zoom; }
    QString selectedMapType() const { return m_selectedMapType; }
    QString urlTemplate() const { return m_tileTable.value(m_selectedMapType).toString(); }
    QStringList mapTypes() const { return offeredMapTypes(m_tileTable); }
    bool hasMarker() const { return m_marker.has_value(); }
    double markerLatitude() const { return m_marker ? m_marker->latitude : 0; }
    double markerLongitude() const { return m_marker ? m_marker->longitude : 0; }
    bool hasCurrentPosition() const { return m_current.has_value(); }
    double currentLatitude() const { return m_current ? m_current->latitude : 0; }
    double currentLongitude() const { return m_current ? m_current->longitude : 0; }

    // Raise / lower the kept zoom within 4..20; the view then moves to it.
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void onMapTap(double latitude, double longitude);
    // Sets the type and stores it; a type the sheet does not offer changes nothing.
    Q_INVOKABLE void onMapTypeSelected(const QString &name);
    // The marker for Done: {latitude, longitude}, or nothing without one.
    Q_INVOKABLE QVariant doneResult() const;

    // The location configuration to read instead of the shipped one (tests).
    static void setSettingsForTests(std::optional<location::LocationServiceSettings> settings);

Q_SIGNALS:
    void zoomChanged();
    void mapTypeChanged();
    void markerChanged();
    void positionChanged();

private:
    double m_zoom = 16;
    QString m_selectedMapType = QStringLiteral("Normal");
    QVariantMap m_tileTable;
    std::optional<location::LocationData> m_marker;
    std::optional<location::LocationData> m_current;
};

} // namespace orvane::map_screen
