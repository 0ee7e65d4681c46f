#pragma once

namespace orvane::local_data {

// The start-up state the first screen follows, in this order.
enum class LocalUserState { IsLoggedIn, MultiAccount, IsFirstTime, IsLoggedOut };

// The map chooser's map types, stored by position.
enum class MapType { None, Normal, Satellite, Terrain, Hybrid };

} // namespace orvane::local_data
