#include "app/location_services_manager/location_model_object.h"

#include <algorithm>
#include <cmath>

namespace orvane::location {

namespace {

double wrapLongitude(double longitude)
{
    if (longitude >= -180 && longitude < 180)
        return longitude;
    // A true modulo (never negative), so -190 becomes 170 like 530 does.
    double wrapped = std::fmod(longitude + 180, 360);
    if (wrapped < 0)
        wrapped += 360;
    return wrapped - 180;
}

} // namespace

LocationModelObject::LocationModelObject(double latitude, double longitude)
    : m_coordinate{std::clamp(latitude, -90.0, 90.0), wrapLongitude(longitude)}
{
}

} // namespace orvane::location
