#include "app/enum/flavor_type.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

FlavorType flavorTypeFromFlavorText(const QString &flavorText)
{
    if (flavorText == u"pellor"_s)
        return FlavorType::pellor;
    if (flavorText == u"rdx"_s)
        return FlavorType::rdx;
    if (flavorText == u"desktop"_s)
        return FlavorType::desktop;
    if (flavorText == u"brindle"_s)
        return FlavorType::brindle;
    return FlavorType::vlm;
}

} // namespace orvane

#include "moc_flavor_type.cpp"
