#pragma once

namespace orvane::local_data {

// The map chooser's map types, stored by position.
enum class MapType { None, Normal, Satellite, Terrain, Hybrid };

} // namespace orvane::local_data
