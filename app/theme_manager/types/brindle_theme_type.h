#pragma once

// The theme of the brindle flavour.

#include "app/theme_manager/types/flavor_theme_type.h"

namespace orvane::theme {

class BrindleThemeType final : public FlavorThemeType
{
public:
    static const BrindleThemeType &instance();

private:
    BrindleThemeType();
};

} // namespace orvane::theme
