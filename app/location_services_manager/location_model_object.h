#pragma once

// The point the in-app map starts its marker at. Building it brings the
// latitude into [-90, 90] and the longitude into [-180, 180).

#include "app/location_services_manager/location_data.h"

namespace orvane::location {

class LocationModelObject
{
public:
    LocationModelObject(double latitude, double longitude);

    const LocationData &coordinate() const { return m_coordinate; }

    friend bool operator==(const LocationModelObject &, const LocationModelObject &) = default;

private:
    LocationData m_coordinate;
};

} // namespace orvane::location
