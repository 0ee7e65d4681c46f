#pragma once

// Web-Mercator (EPSG:3857) arithmetic of the tile map: a point's position in
// the world's pixel plane at a zoom level, the tile that holds it, the point
// under a pixel, and the ground size of a pixel.

#include "app/location_services_manager/location_data.h"

#include <QPointF>

namespace orvane::map_screen {

inline constexpr double kTileSize = 256;
// The latitudes the projection reaches.
inline constexpr double kMaxLatitude = 85.05112878;

struct TileIndex {
    int x = 0;
    int y = 0;
    int z = 0;
    friend bool operator==(const TileIndex &, const TileIndex &) = default;
};

// The point's position in pixels from the world's top-left corner at `zoom`
// (which may be fractional); the latitude is clamped to the projection.
QPointF worldPixel(const location::LocationData &point, double zoom);
// The point under a world pixel; the longitude wraps into [-180, 180).
location::LocationData pointAt(const QPointF &pixel, double zoom);
// The tile that holds the point at a whole zoom level.
TileIndex tileFor(const location::LocationData &point, int zoom);
// Metres on the ground per pixel at the latitude and zoom.
double metersPerPixel(double latitude, double zoom);
// The column wrapped into [0, 2^zoom).
int wrapTileX(int x, int zoom);

} // namespace orvane::map_screen
