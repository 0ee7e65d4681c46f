#include "app/screens/map_screen/web_mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::map_screen {

namespace {
constexpr double kEarthCircumference = 40075016.686; // metres at the equator
double worldSize(double zoom) { return kTileSize * std::pow(2.0, zoom); }
} // namespace

QPointF worldPixel(const location::LocationData &point, double zoom)
{
    const double size = worldSize(zoom);
    const double latitude = std::clamp(point.latitude, -kMaxLatitude, kMaxLatitude);
    const double sinLat = std::sin(latitude * std::numbers::pi / 180.0);
    const double x = (point.longitude + 180.0) / 360.0 * size;
    const double y = (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * std::numbers::pi)) * size;
    return QPointF(x, y);
}

location::LocationData pointAt(const QPointF &pixel, double zoom)
{
    const double size = worldSize(zoom);
    double longitude = pixel.x() / size * 360.0 - 180.0;
    longitude = std::fmod(longitude + 180.0, 360.0);
    if (longitude < 0)
        longitude += 360.0;
    longitude -= 180.0;
    const double y = std::clamp(pixel.y(), 0.0, size);
    const double n = std::numbers::pi * (1 - 2 * y / size);
    const double latitude = 180.0 / std::numbers::pi * std::atan(std::sinh(n));
    return {latitude, longitude};
}

TileIndex tileFor(const location::LocationData &point, int zoom)
{
    const QPointF p = worldPixel(point, zoom);
    const int count = 1 << zoom;
    const int x = std::clamp(int(std::floor(p.x() / kTileSize)), 0, count - 1);
    const int y = std::clamp(int(std::floor(p.y() / kTileSize)), 0, count - 1);
    return {x, y, zoom};
}

double metersPerPixel(double latitude, double zoom)
{
    return kEarthCircumference * std::cos(latitude * std::numbers::pi / 180.0) / worldSize(zoom);
}

int wrapTileX(int x, int zoom)
{
    const int count = 1 << zoom;
    return ((x % count) + count) % count;
}

} // namespace orvane::map_screen
