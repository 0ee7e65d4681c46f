#pragma once

// The theme of the desktop flavour.

#include "app/theme_manager/types/flavor_theme_type.h"

namespace orvane::theme {

class DesktopThemeType final : public FlavorThemeType
{
public:
    static const DesktopThemeType &instance();

private:
    DesktopThemeType();
};

} // namespace orvane::theme
