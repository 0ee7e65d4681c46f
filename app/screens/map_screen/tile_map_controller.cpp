/*
 * Keeps the state behind a page where the user picks a point on a tile map, and opens that page.
 * pickOnTileMap pushes the page and waits for it to close, then reads back the two keys that
 * doneResult writes. initialize has to come first: it fills the marker, the user's position and
 * the tile table, and until then no map type can be selected. The page knows map types by name
 * while the preference holds MapType values, with one function for each direction.
 */
#include "app/screens/map_screen/tile_map_controller.h"

#include "app/local_data/shared_preference_wrapper.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/screens/map_screen/tile_map_view.h"

#include <QFile>
#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcTileMap)

namespace orvane::map_screen {

using local_data::MapType;
using local_data::SharedPreferenceWrapper;

namespace {

// One override for the whole process; while it is empty, readSettings goes to the file.
std::optional<location::LocationServiceSettings> &settingsOverride()
{
    static std::optional<location::LocationServiceSettings> settings;
    return settings;
}

// A file that can't be opened or parsed yields default settings instead of an error, so initialize
// can still finish.
location::LocationServiceSettings readSettings()
{
    if (settingsOverride())
        return *settingsOverride();
    QFile file(location::LocationHandler::defaultConfigPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    auto parsed = location::LocationServiceSettings::fromJson(file.readAll());
    if (parsed.isLeft()) {
        qCWarning(lcTileMap).noquote() << parsed.leftValue().message;
        return {};
    }
    return parsed.rightValue();
}

} // namespace

QString mapTypeName(MapType stored)
{
    switch (stored) {
    case MapType::Normal:
        return u"Normal"_s;
    case MapType::Hybrid:
        return u"Satellite"_s;
    default:
        break;
    }
    return u"Terrain"_s;
}

// An unknown name becomes Normal, whereas mapTypeName turns an unlisted stored value into
// "Terrain".
MapType storedMapType(const QString &name)
{
    if (name == u"Satellite"_s)
        return MapType::Hybrid;
    if (name == u"Terrain"_s)
        return MapType::Terrain;
    return MapType::Normal;
}

QVariantMap tileTable(const location::LocationServiceSettings &settings)
{
    QVariantMap table{{u"Normal"_s, settings.normalTileUrl}, {u"Terrain"_s, settings.terrainTileUrl}};
    // The key is appended at the very end, so the satellite template must end where the key
    // belongs: one ending in "key=" with the key "abc" ends in "key=abc".
    if (!settings.apiKey.isEmpty() && !settings.satelliteTileUrl.isEmpty())
        table.insert(u"Satellite"_s, QString(settings.satelliteTileUrl + settings.apiKey));
    return table;
}

QStringList offeredMapTypes(const QVariantMap &table)
{
    QStringList types;
    for (const QString &name : {u"Normal"_s, u"Satellite"_s, u"Terrain"_s}) {
        // A missing entry and an empty template both read as an empty string, so one test drops
        // both.
        if (!table.value(name).toString().isEmpty())
            types << name;
    }
    return types;
}

QString drawableMapType(const QString &chosen, const QVariantMap &table)
{
    return table.value(chosen).toString().isEmpty() ? u"Normal"_s : chosen;
}

void TileMapController::setSettingsForTests(std::optional<location::LocationServiceSettings> settings)
{
    settingsOverride() = std::move(settings);
}

TileMapController::TileMapController(QObject *parent) : QObject(parent) {}

void TileMapController::initialize(double latitude, double longitude, const QVariant &current)
{
    m_marker = location::LocationModelObject(latitude, longitude).coordinate();
    // Anything that is not a map converts to an empty one, which clears the position below.
    const QVariantMap position = current.toMap();
    if (position.contains(u"latitude"_s) && position.contains(u"longitude"_s))
        m_current = location::LocationData{position.value(u"latitude"_s).toDouble(),
                                           position.value(u"longitude"_s).toDouble()};
    else
        m_current.reset();
    try {
        m_selectedMapType = mapTypeName(SharedPreferenceWrapper::getMapType());
    } catch (const std::exception &e) {
        qCInfo(lcTileMap).noquote() << QString::fromUtf8(e.what());
        m_selectedMapType = u"Terrain"_s;
    }
    // The table must be loaded before the type is checked against it. With Hybrid stored and no
    // service key, "Satellite" has no entry and "Normal" is shown.
    m_tileTable = tileTable(readSettings());
    // The stored choice stays as it is: it comes back once it can be drawn.
    m_selectedMapType = drawableMapType(m_selectedMapType, m_tileTable);
    // The signals come after every field is set, so a handler that reads several properties sees
    // the new values together.
    Q_EMIT markerChanged();
    Q_EMIT positionChanged();
    Q_EMIT mapTypeChanged();
}

void TileMapController::zoomIn()
{
    if (m_zoom < kMaxZoom)
        m_zoom += 1;
    // Emitted at the limit too: gestures don't change m_zoom, so the view may stand at another
    // zoom and can still be brought back to this one.
    Q_EMIT zoomChanged();
}

void TileMapController::zoomOut()
{
    if (m_zoom > kMinZoom)
        m_zoom -= 1;
    Q_EMIT zoomChanged();
}

void TileMapController::onMapTap(double latitude, double longitude)
{
    m_marker = location::LocationData{latitude, longitude};
    Q_EMIT markerChanged();
}

void TileMapController::onMapTypeSelected(const QString &name)
{
    // Before initialize the table is empty, so every name is turned away here.
    if (!mapTypes().contains(name))
        return;
    m_selectedMapType = mapTypeName(storedMapType(name));
    SharedPreferenceWrapper::setMapType(storedMapType(name));
    Q_EMIT mapTypeChanged();
}

QVariant TileMapController::doneResult() const
{
    // An invalid QVariant stands for no marker.
    if (!m_marker)
        return {};
    return QVariantMap{{u"latitude"_s, m_marker->latitude}, {u"longitude"_s, m_marker->longitude}};
}

// Both arguments are taken by value, so the coroutine holds its own copies while it waits.
QCoro::Task<std::optional<location::LocationData>> pickOnTileMap(location::LocationModelObject start,
                                                                 std::optional<location::LocationData> current)
{
    AppNavigator *navigator = AppNavigator::instance();
    QVariantMap properties{{u"latitude"_s, start.coordinate().latitude}, {u"longitude"_s, start.coordinate().longitude}};
    if (current)
        properties.insert(u"currentPosition"_s,
                          QVariantMap{{u"latitude"_s, current->latitude}, {u"longitude"_s, current->longitude}});
    const QUrl page(u"qrc:/Orvane/screens/map_screen/view/TileMapScreen.qml"_s);
    auto closed = navigator->push(page, properties);
    const QVariant result = co_await std::move(closed);
    const QVariantMap marker = result.toMap();
    // A page closed without a marker gives a map without these keys, which becomes nullopt rather
    // than the point 0, 0.
    if (!marker.contains(u"latitude"_s) || !marker.contains(u"longitude"_s))
        co_return std::nullopt;
    co_return location::LocationData{marker.value(u"latitude"_s).toDouble(), marker.value(u"longitude"_s).toDouble()};
}

} // namespace orvane::map_screen

#include "moc_tile_map_controller.cpp"
