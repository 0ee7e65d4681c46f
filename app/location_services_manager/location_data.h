#pragma once

// A geographic position in degrees.

namespace orvane::location {

struct LocationData {
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const LocationData &, const LocationData &) = default;
};

} // namespace orvane::location
