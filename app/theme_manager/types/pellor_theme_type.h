#pragma once

// The theme of the pellor flavour (the desktop colours).

#include "app/theme_manager/types/flavor_theme_type.h"

namespace orvane::theme {

class PELLORThemeType final : public FlavorThemeType
{
public:
    static const PELLORThemeType &instance();

private:
    PELLORThemeType();
};

} // namespace orvane::theme
